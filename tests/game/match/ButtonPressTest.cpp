// A button fires only when the press and the release are both on it: on the menu, on the
// results and for the pause button. A drag that ends over a button, or a press that slides off
// it, presses nothing.
#include <gtest/gtest.h>

#include <functional>

#include "game/match/PauseManager.h"
#include "tests/support/MatchFixture.h"

namespace fletch::test {
namespace {

struct Place {
  const char* what;
  const char* button;
  const char* other;  // another button of the same screen, or null
  std::function<void(TestEngine&)> setUp;
  std::function<bool(TestEngine&)> fired;
};

const Place kPlaces[] = {
    {"menu", "Button-01", "Button-02",
     [](TestEngine& t) {
       t.load("Menu");
       t.stepSeconds(0.2);
     },
     [](TestEngine& t) { return t->prefs().hasKey("GAMEMODE"); }},
    {"results", "Button-Retry", "Button-Menu",
     [](TestEngine& t) {
       loadWithMode(t, "Game", 1);
       waitForStart(t);
       playerArcher(t).playerCurrentHealth = 0;
       t.stepSeconds(2.2);
       ASSERT_TRUE(director(t).canTap);
     },
     [](TestEngine& t) { return !director(t).canTap; }},
    {"pause", "PauseBtn", nullptr, [](TestEngine& t) { loadWithMode(t, "Game", 1); },
     [](TestEngine&) { return PauseManager::isGamePaused; }},
};

enum class Gesture { OnAndOn, ElsewhereThenOn, OnThenElsewhere, OtherThenOn };

TEST(ButtonPress, FiresOnlyWhenPressAndReleaseAreBothOnTheButton) {
  const struct {
    Gesture gesture;
    const char* what;
    bool fires;
  } gestures[] = {{Gesture::OnAndOn, "press and release on it", true},
                  {Gesture::ElsewhereThenOn, "a drag from elsewhere released on it", false},
                  {Gesture::OnThenElsewhere, "a press that slides off it", false},
                  {Gesture::OtherThenOn, "a press on another button released on it", false}};
  for (const Place& place : kPlaces) {
    for (const auto& g : gestures) {
      if (g.gesture == Gesture::OtherThenOn && !place.other) continue;
      SCOPED_TRACE(std::string(place.what) + ": " + g.what);
      TestEngine t;
      place.setUp(t);
      glm::vec2 on = t.screenOf(t.object(place.button).transform().position());
      glm::vec2 elsewhere(t->screenSize().x * 0.5f, 40.0f);  // the ground, under everything
      glm::vec2 from = g.gesture == Gesture::OnAndOn || g.gesture == Gesture::OnThenElsewhere ? on
                       : g.gesture == Gesture::OtherThenOn
                           ? t.screenOf(t.object(place.other).transform().position())
                           : elsewhere;
      glm::vec2 to = g.gesture == Gesture::OnThenElsewhere ? elsewhere : on;
      t->input().pressMouse(from);
      t.step();
      t->input().moveMouse(to);
      t.step();
      EXPECT_FALSE(place.fired(t)) << "nothing fires before the release";
      t->input().releaseMouse(to);
      t.step();
      EXPECT_EQ(place.fired(t), g.fires);
    }
  }
}

TEST(ButtonPress, ATouchFollowsTheSameRule) {
  // The first touch drives the mouse: a finger that lands on the sky and lifts over the
  // menu's DUEL button starts nothing; one that lands and lifts on it does.
  for (bool startsOnIt : {false, true}) {
    SCOPED_TRACE(startsOnIt);
    TestEngine t;
    t.load("Menu");
    t.stepSeconds(0.2);
    glm::vec2 on = t.screenOf(t.object("Button-01").transform().position());
    glm::vec2 sky(20.0f, float(t->screenSize().y) - 20.0f);
    t->input().touch(0, startsOnIt ? on : sky, TouchPhase::Began);
    t.step();
    t->input().touch(0, on, TouchPhase::Moved);
    t.step();
    t->input().touch(0, on, TouchPhase::Ended);
    t.step();
    EXPECT_EQ(t->prefs().hasKey("GAMEMODE"), startsOnIt);
  }
}

}  // namespace
}  // namespace fletch::test
