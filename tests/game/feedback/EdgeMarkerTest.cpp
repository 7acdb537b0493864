// The pin of the player's last miss, when the camera does not show it: a marker at the edge of
// the screen points to it and says how far it lies from him.
#include <gtest/gtest.h>

#include "game/feedback/EdgeMarker.h"
#include "platform/render/Camera.h"
#include "tests/support/DuelFixture.h"

namespace fletch::test {
namespace {

TEST(EdgeMarker, StandsOnTheBorderTowardsThePointOrOnThePointInside) {
  struct Case {
    glm::vec2 point, at;
  } cases[] = {{{500, 50}, {100, 50}},
               {{-300, 50}, {0, 50}},
               {{50, 250}, {50, 100}},
               {{250, 250}, {100, 100}},
               {{60, 40}, {60, 40}}};
  for (const auto& c : cases) {
    glm::vec2 got = EdgeMarker::edgePoint(c.point, {0, 0}, {100, 100});
    EXPECT_NEAR(got.x, c.at.x, 1e-3) << c.point.x << ", " << c.point.y;
    EXPECT_NEAR(got.y, c.at.y, 1e-3) << c.point.x << ", " << c.point.y;
  }
  EXPECT_EQ(EdgeMarker::distanceText(23.8f), "23 m");
  EXPECT_EQ(EdgeMarker::distanceText(-7.2f), "7 m");
}

TEST(EdgeMarker, PointsToTheLandingPinWhileTheCameraShowsTheArcherInstead) {
  for (glm::ivec2 screen : {glm::ivec2(900, 600), glm::ivec2(1560, 720)}) {
    SCOPED_TRACE(testing::Message() << screen.x << " x " << screen.y);
    TestEngine t;
    t->setScreenSize(screen);
    startDuel(t, 45);
    GameObject& pin = t.object("LandingMarker");
    auto& edge = t.object("PinEdgeMarker").need<EdgeMarker>();
    GameObject& marker = t.object("PinMarker");
    // A miss far from the player's archer, on whom the camera stands.
    pin.setActive(true);
    pin.transform().setPosition({38, -3.5f, 0});
    t.step();
    ASSERT_TRUE(edge.showing());
    const Camera& ui = t.object("UICamera").need<Camera>();
    glm::vec2 at = ui.worldToScreenPoint(marker.transform().position());
    EXPECT_GT(at.x, screen.x * 0.8f) << "at the right-hand edge";
    EXPECT_LT(at.x, float(screen.x));
    EXPECT_LT(at.y, screen.y * 0.5f) << "low, where the ground is";
    EXPECT_EQ(t.object("PinMarker").findChild("Distance")->need<TextLabel>().text(), "38 m");
    // Pointing right, along the way to the pin.
    float turn = t.object("Pointer").transform().localEulerAngles().z;
    EXPECT_GT(std::cos(glm::radians(turn)), 0.9f) << turn;
    // Brought into view, the marker goes; so it does while a shot is in the air.
    t.object("Main Camera").transform().setPosition({38, 0, -10});
    t.step();
    EXPECT_FALSE(edge.showing());
    EXPECT_FALSE(marker.activeSelf());
    t.object("Main Camera").transform().setPosition({0, 0, -10});
    GameController::isArrowInScene = true;
    t.step();
    EXPECT_FALSE(edge.showing());
    GameController::isArrowInScene = false;
    t.step();
    EXPECT_TRUE(edge.showing());
    pin.setActive(false);
    t.step();
    EXPECT_FALSE(marker.activeSelf());
  }
}

}  // namespace
}  // namespace fletch::test
