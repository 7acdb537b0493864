// Transforms: Euler angles in and out, hierarchy, moving along own axes, re-parenting.
#include <gtest/gtest.h>

#include "tests/support/TestEngine.h"

namespace fletch::test {
namespace {

void expectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Transform, EulerAnglesComeBackInZeroTo360) {
  struct Case {
    glm::vec3 in, out;
  } cases[] = {
      {{0, 0, 0}, {0, 0, 0}},         {{0, 0, -45}, {0, 0, 315}}, {{0, 0, 1500}, {0, 0, 60}},
      {{0, 180, -30}, {0, 180, 330}}, {{-90, 0, 0}, {270, 0, 0}}, {{10, 20, 30}, {10, 20, 30}},
  };
  TestEngine t;
  GameObject& o = t.scene().createObject("o");
  for (const auto& c : cases) {
    o.transform().setEulerAngles(c.in);
    expectNear(o.transform().eulerAngles(), c.out, 2e-3f);
  }
}

TEST(Transform, RotationsTurnAboutZThenXThenY) {
  TestEngine t;
  GameObject& o = t.scene().createObject("o");
  // (0, 180, -theta): the object's own -x axis points up and to the right at theta.
  o.transform().setEulerAngles({0, 180, -30});
  glm::vec3 minusX = o.transform().transformDirection({-1, 0, 0});
  expectNear(minusX, {std::cos(glm::radians(30.0f)), std::sin(glm::radians(30.0f)), 0});
  // A positive z angle turns counter-clockwise as the camera sees it.
  o.transform().setEulerAngles({0, 0, 90});
  expectNear(o.transform().transformDirection({1, 0, 0}), {0, 1, 0});
}

TEST(Transform, HierarchyMovingAndReparenting) {
  TestEngine t;
  GameObject& parent = t.scene().createObject("parent");
  GameObject& child = t.scene().createObject("child", &parent);
  parent.transform().setPosition({10, 0, 0});
  parent.transform().setEulerAngles({0, 0, 90});
  parent.transform().setLocalScale({2, 2, 2});
  child.transform().setLocalPosition({1, 0, 0});
  expectNear(child.transform().position(), {10, 2, 0});
  expectNear(child.transform().lossyScale(), {2, 2, 2});
  // Moving along own axes applies the rotation but not the scale.
  child.transform().translate({1, 0, 0});
  expectNear(child.transform().position(), {10, 3, 0});
  // Re-parenting keeps the world placement.
  GameObject& other = t.scene().createObject("other");
  other.transform().setPosition({-4, 1, 0});
  glm::vec3 before = child.transform().position();
  child.setParent(&other);
  expectNear(child.transform().position(), before);
  expectNear(child.transform().lossyScale(), {2, 2, 2});
  EXPECT_TRUE(parent.children().empty());
  EXPECT_THROW(other.setParent(&child), ScriptError);
}

}  // namespace
}  // namespace fletch::test
