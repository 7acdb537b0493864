// The camera director's follow, size bounds, height band and glides.
#include <gtest/gtest.h>

#include "platform/core/Maths.h"
#include "platform/render/Camera.h"
#include "tests/support/DuelFixture.h"

namespace fletch::test {
namespace {

TEST(CameraDirector, SmoothDampIsACriticallyDampedStepThatNeverOvershoots) {
  float v = 0;
  // From rest, 10 units to go, smooth time 0.1 s, a 1/60 s frame: omega 20, e about 0.72.
  float out = smoothDamp(0, 10, v, 0.1f, 1.0f / 60.0f);
  EXPECT_NEAR(out, 0.45f, 0.01f);
  EXPECT_NEAR(v, 48.0f, 0.5f);
  // Close to the target with speed to spare: it lands on it and stops.
  v = 100;
  EXPECT_FLOAT_EQ(smoothDamp(9.9f, 10, v, 0.1f, 1.0f / 60.0f), 10);
  EXPECT_FLOAT_EQ(v, 0);
}

TEST(CameraDirector, FollowsAThrownProjectileWithinTheHeightBandAndStopsWhenItGoes) {
  TestEngine t;
  startDuel(t, 40);
  auto& camera = cameraDirector(t);
  GameObject& cameraObject = t.object("Main Camera");
  t.stepSeconds(2);  // round 1 glides the camera to the player first
  // Far above the band, then far below it: the camera stays between 0 and 25.
  GameObject& high = throwWeapon(t, "arrow", 0, {10, 60, 0}, glm::vec3(0));
  high.need<Rigidbody>().setUseGravity(false);
  camera.targetToFollow = &high;
  t.stepSeconds(2);
  EXPECT_FLOAT_EQ(cameraObject.transform().position().y, 25);
  EXPECT_NEAR(cameraObject.transform().position().x, 10, 0.05);
  // The follow records where it put the camera, before the band holds it down.
  EXPECT_FLOAT_EQ(camera.cameraCurrentPos.x, cameraObject.transform().position().x);
  EXPECT_GT(camera.cameraCurrentPos.y, 25);
  high.transform().setPosition({12, -2.5f, 0});
  t.stepSeconds(2);
  EXPECT_FLOAT_EQ(cameraObject.transform().position().y, 0);
  // Gone: the camera stays where it was.
  t.scene().destroy(high);
  t.step();
  glm::vec3 rest = cameraObject.transform().position();
  t.stepSeconds(0.5);
  EXPECT_EQ(cameraObject.transform().position(), rest);
}

// Puts the class-wide size back however the test ends (a failed ASSERT skips the rest of it).
class CameraDirectorSize : public ::testing::Test {
 protected:
  void TearDown() override { CameraController::cps = saved_; }

 private:
  float saved_ = CameraController::cps;
};

TEST_F(CameraDirectorSize, IsKeptBetweenFiveAndSix) {
  struct Case {
    float cps, kept;
  } cases[] = {{6, 6}, {4, 5}, {7, 6}, {5.5f, 5.5f}};
  for (const auto& c : cases) {
    TestEngine t;
    startDuel(t);
    CameraController::cps = c.cps;
    t.step();
    EXPECT_FLOAT_EQ(CameraController::cps, c.kept);
    EXPECT_FLOAT_EQ(t.object("Main Camera").need<Camera>().orthographicSize(), c.kept);
  }
}

}  // namespace
}  // namespace fletch::test
