// What the screen shows for each event of a duel: the turn cue, the wind, a hit archer's
// flinch and damage number, and a dead archer's fall.
#include <gtest/gtest.h>

#include "game/feedback/ArcherReaction.h"
#include "game/feedback/TurnCue.h"
#include "game/feedback/WindIndicator.h"
#include "game/scenery/StandOnGround.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/support/DuelFixture.h"

namespace fletch::test {
namespace {

GameObject& hud(TestEngine& t, const std::string& path) {
  GameObject* o = t.object("HUD").findChild(path);
  EXPECT_NE(o, nullptr) << path;
  return *o;
}

std::vector<std::string> popups(TestEngine& t) {
  std::vector<std::string> out;
  for (const auto& o : t.scene().objects())
    if (o->name() == "Popup" && !o->isGone()) out.push_back(o->need<TextLabel>().text());
  return out;
}

TEST(TurnCue, SaysWhoseTurnBeginsAtEveryRoundAndFades) {
  EXPECT_EQ(TurnCue::cueText(true), "Your turn");
  EXPECT_EQ(TurnCue::cueText(false), "Rival's turn");
  EXPECT_EQ(TurnCue::cueText(true, true), "Left archer's turn");
  EXPECT_EQ(TurnCue::cueText(false, true), "Right archer's turn");
  TestEngine t;
  startDuel(t);
  auto& cue = hud(t, "TurnCue").need<TurnCue>();
  auto& text = hud(t, "TurnCue/Text").need<TextLabel>();
  t.step();
  EXPECT_EQ(cue.shownRound(), 1);
  EXPECT_EQ(text.text(), "Your turn");
  EXPECT_GT(text.color().a, 0.9f);
  t.stepSeconds(2);
  EXPECT_FALSE(cue.showing());
  EXPECT_FLOAT_EQ(text.color().a, 0);
  // The player's throw misses: the rival's round begins and the cue says so.
  enemyArcher(t).changeTurns();
  t.step();
  EXPECT_EQ(cue.shownRound(), 2);
  EXPECT_EQ(text.text(), "Rival's turn");
  EXPECT_GT(text.color().a, 0.9f);
}

TEST(TurnCue, WaitsForTheOpeningPanToHandOver) {
  TestEngine t;
  loadWithMode(t, "Game", 1);
  t.stepSeconds(3);
  EXPECT_EQ(hud(t, "TurnCue").need<TurnCue>().shownRound(), 0);
  waitForStart(t);
  t.step();
  EXPECT_EQ(hud(t, "TurnCue/Text").need<TextLabel>().text(), "Your turn");
}

TEST(Wind, ShowsTheWayAndTheStrengthAndACalmAsZero) {
  struct Case {
    float wind;
    const char* text;
  } cases[] = {{0, "Wind 0"},
               {0.4f, "Wind 0"},
               {3, "Wind \u25b6 3"},
               {7, "Wind \u25b6\u25b6 7"},
               {19, "Wind \u25b6\u25b6\u25b6 19"},
               {-2, "Wind 2 \u25c0"}};
  for (const auto& c : cases) EXPECT_EQ(WindIndicator::windText(c.wind), c.text) << c.wind;
  TestEngine t;
  startDuel(t);
  EnemyController::fakeWindPower = 0;
  t.step();
  EXPECT_TRUE(hud(t, "Wind/Text").activeSelf());
  EXPECT_TRUE(hud(t, "Wind/Back").activeSelf());
  EXPECT_EQ(hud(t, "Wind/Text").need<TextLabel>().text(), "Wind 0");
  EnemyController::fakeWindPower = 12;
  t.step();
  EXPECT_TRUE(hud(t, "Wind/Text").activeSelf());
  EXPECT_EQ(hud(t, "Wind/Text").need<TextLabel>().text(), "Wind \u25b6\u25b6 12");
}

// Sends a projectile straight into a body part of an archer.
Ref<GameObject> strike(TestEngine& t, const std::string& weapon, int owner, GameObject& zone) {
  glm::vec3 target = zone.transform().position();
  float side = zone.transform().position().x > 5 ? -3.0f : 3.0f;
  GameObject& p = throwWeapon(t, weapon, owner, target + glm::vec3(side, 0.2f, 0), glm::vec3(0));
  p.need<Rigidbody>().setUseGravity(false);
  Ref<GameObject> ref = &p;
  t.step();
  p.need<Rigidbody>().setVelocity({side > 0 ? -15.0f : 15.0f, 0, 0});
  for (int i = 0; i < 60 && ref && !ref->need<MainLauncherController>().stopUpdate; ++i) t.step();
  return ref;
}

TEST(ArcherReaction, AHitArcherFlinchesFlashesAndShowsTheDamageThenStandsAgain) {
  struct Case {
    const char* archer;
    const char* weapon;
    int owner;
    const char* text;
    float leanSign;
  } cases[] = {{"Enemy", "arrow", 0, "-25", -1}, {"Player", "sword", 1, "-50", +1}};
  for (const auto& c : cases) {
    TestEngine t;
    startDuel(t, 20);
    GameObject& archer = t.object(c.archer);
    strike(t, c.weapon, c.owner, *archer.findChild("Body"));
    EXPECT_EQ(popups(t), std::vector<std::string>{c.text}) << c.archer;
    // Leaning away from the shot, and tinted red for a moment.
    t.stepSeconds(0.1);
    float lean = archer.transform().eulerAngles().z;
    if (lean > 180) lean -= 360;
    EXPECT_GT(lean * c.leanSign, 3.0f) << c.archer;
    EXPECT_LT(archer.findChild("Head")->need<SpriteRenderer>().material().color().g, 0.9f);
    t.stepSeconds(1.5);
    EXPECT_NEAR(archer.transform().eulerAngles().z, 0, 1e-3) << c.archer;
    EXPECT_FLOAT_EQ(archer.findChild("Head")->need<SpriteRenderer>().material().color().g, 1);
    EXPECT_TRUE(popups(t).empty()) << "the number goes after its second";
  }
}

TEST(ArcherReaction, ADeadArcherFallsOverBackwardsAlongTheGroundAndStaysDown) {
  struct Case {
    const char* archer;
    int owner;
    float headSide;  // where his head ends up from his feet: away from the other archer
  } cases[] = {{"Enemy", 0, +1}, {"Player", 1, -1}};
  for (const auto& c : cases) {
    TestEngine t;
    startDuel(t, 20);
    GameObject& archer = t.object(c.archer);
    if (auto* e = archer.getComponent<EnemyController>()) e->enemyCurrentHealth = 20;
    if (auto* p = archer.getComponent<PlayerController>()) p->playerCurrentHealth = 20;
    glm::vec3 feet = archer.transform().position();
    GameObject& body = *archer.findChild("Body");
    strike(t, "arrow", c.owner, body);
    EXPECT_EQ(popups(t), std::vector<std::string>{"-25"});
    EXPECT_TRUE(archer.need<ArcherReaction>().hasFallen()) << c.archer;
    Ref<GameObject> blood = t.scene().find("BloodFX");
    ASSERT_TRUE(blood) << c.archer;
    const float onBody = glm::distance(blood->transform().position(), body.transform().position());
    // Down in a little over half a second, with the thud of the landing; the blood splat on
    // him went down with him, no longer hanging where he stood.
    t.stepSeconds(0.6);
    ASSERT_TRUE(blood) << "the splat lasts longer than the fall";
    EXPECT_NEAR(glm::distance(blood->transform().position(), body.transform().position()), onBody,
                0.05f)
        << c.archer;
    EXPECT_TRUE(archer.findChild("Voice")->need<AudioSource>().isPlaying()) << c.archer;
    for (int check = 0; check < 2; ++check) {
      glm::vec3 head = archer.findChild("Head")->transform().position();
      EXPECT_GT((head.x - feet.x) * c.headSide, 2.0f) << c.archer;
      // Lying on the ground under him, whatever its slope: the head rests just above it.
      float ground = 0;
      ASSERT_TRUE(StandOnGround::groundHeightAt(head.x, head.z, ground));
      EXPECT_NEAR(head.y - ground, 0.35f, 0.3f) << c.archer;
      t.stepSeconds(2);
    }
  }
  // Health taken by the debug key brings him down as well.
  TestEngine t;
  t->setDebugKeys(true);
  startDuel(t, 20);
  for (int i = 0; i < 10; ++i) t.pressKey(Key::E);
  t.stepSeconds(1);
  EXPECT_TRUE(t.object("Enemy").need<ArcherReaction>().hasFallen());
}

}  // namespace
}  // namespace fletch::test
