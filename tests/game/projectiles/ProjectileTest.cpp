// A projectile's flight and what its first contact does.
#include <gtest/gtest.h>

#include "platform/render/TextLabel.h"
#include "tests/support/DuelFixture.h"

namespace fletch::test {
namespace {

// A projectile held still in the air (no gravity) at `at`.
GameObject& hovering(TestEngine& t, const std::string& weaponName, glm::vec3 at, int owner = 0) {
  GameObject& p = throwWeapon(t, weaponName, owner, at, glm::vec3(0));
  p.need<Rigidbody>().setUseGravity(false);
  return p;
}

TEST(Flight, BirdHuntCleanUpIsStrictAtItsLimitsAndTheDuelKeepsItsProjectiles) {
  struct Case {
    glm::vec3 at;
    bool removed;
  } cases[] = {{{12.5f, 0, 0}, false}, {{12.6f, 0, 0}, true}, {{0, 8.5f, 0}, false},
               {{0, 8.6f, 0}, true},   {{0, -8, 0}, false},   {{0, -8.1f, 0}, true}};
  for (const auto& c : cases) {
    TestEngine t;
    loadWithMode(t, "BirdHunt", 2);
    GameController::isArrowInScene = true;
    Ref<GameObject> p = &hovering(t, "arrow", c.at);
    t.step(2);
    EXPECT_EQ(!p, c.removed) << c.at.x << ", " << c.at.y;
    if (c.at.y > -8) {
      EXPECT_EQ(GameController::isArrowInScene, !c.removed);
    }
  }
  // The two-second rule in the bird hunt, and none of it in the duel but the fall below -8.
  TestEngine hunt;
  loadWithMode(hunt, "BirdHunt", 2);
  GameController::isArrowInScene = true;
  Ref<GameObject> old = &hovering(hunt, "arrow", {0, 0, 0});
  hunt.stepSeconds(1.95);
  EXPECT_TRUE(old);
  hunt.stepSeconds(0.1);
  EXPECT_FALSE(old);
  EXPECT_FALSE(GameController::isArrowInScene);
  TestEngine duel;
  startDuel(duel);
  Ref<GameObject> kept = &hovering(duel, "arrow", {13, 9, 0});
  duel.stepSeconds(3);
  EXPECT_TRUE(kept);
}

TEST(Flight, ArrowsPointAlongTheirPathAxesSpinByTheSceneClockGrenadesAreLeftAlone) {
  TestEngine t;
  startDuel(t, 50);
  t.stepSeconds(3 - t->time().sinceSceneLoad() - 2 * TestEngine::kFrame);
  GameObject& axe = throwWeapon(t, "axe", 0, {2, 2, 0}, {10, 10, 0}, {0, 180, -45});
  GameObject& arrow = throwWeapon(t, "arrow", 0, {2, 4, 0}, {10, 10, 0}, {0, 180, -45});
  GameObject& grenade = throwWeapon(t, "grenade", 0, {2, 6, 0}, {10, 10, 0}, {0, 0, 33});
  t.step(2);
  // 3 s after the load: 3 x 500 = 1500 degrees, that is 60.
  EXPECT_NEAR(axe.transform().eulerAngles().z, 60, 1.0);
  EXPECT_NEAR(axe.transform().eulerAngles().y, 180, 1e-3);
  // The arrow's own -x points along its velocity.
  glm::vec3 v = arrow.need<Rigidbody>().velocity();
  glm::vec3 nose = arrow.transform().transformDirection({-1, 0, 0});
  EXPECT_NEAR(glm::dot(glm::normalize(v), nose), 1, 1e-4);
  EXPECT_NEAR(grenade.transform().eulerAngles().z, 33, 1.0);
  // A player's throw with no vector gets no impulse and drops where it was.
  GameObject& dud = throwWeapon(t, "arrow", 0, {-3, 3, 0}, glm::vec3(0));
  t.stepSeconds(0.2);
  EXPECT_NEAR(dud.transform().position().x, -3, 1e-3);
  EXPECT_LT(dud.transform().position().y, 3);
}

TEST(Flight, TheLastCreatedProjectileSetsTheDamageForAllAndProjectilesGoAfter45Seconds) {
  TestEngine t;
  startDuel(t);
  Ref<GameObject> sword = &hovering(t, "sword", {5, 3, 0});
  EXPECT_EQ(MainLauncherController::damage, 50);
  hovering(t, "arrow", {5, 5, 0});
  EXPECT_EQ(MainLauncherController::damage, 25);
  t.stepSeconds(44.9);
  EXPECT_TRUE(sword);
  t.stepSeconds(0.2);
  EXPECT_FALSE(sword);
}

// Throws `weaponName` from three units beside the target's zone straight into it, and runs
// until it has been handled.
Ref<GameObject> throwInto(TestEngine& t, const std::string& weaponName, int owner,
                          const std::string& zonePath, float speed = 12) {
  GameObject* zone = nullptr;
  for (const auto& o : t.scene().objects())
    if (o->name() == zonePath.substr(zonePath.find('/') + 1) && o->parent() &&
        o->parent()->name() == zonePath.substr(0, zonePath.find('/')))
      zone = o.get();
  EXPECT_NE(zone, nullptr) << zonePath;
  glm::vec3 target = zone->transform().position();
  glm::vec3 from = target + glm::vec3(-3, 0.2f, 0);
  GameObject& p = throwWeapon(t, weaponName, owner, from, glm::vec3(0));
  p.need<Rigidbody>().setUseGravity(false);
  Ref<GameObject> ref = &p;
  // After the launch (a computer throw aims itself at the player), send it at the zone.
  t.step();
  p.need<Rigidbody>().setVelocity({speed, 0, 0});
  t.stepSeconds(0.6);
  return ref;
}

struct Row {
  const char* weapon;
  int owner;
  const char* zone;  // "Archer/Part"
  int enemyLoss, playerLoss;
  const char* effect;    // "BloodFX", "Explosion" or ""
  const char* turnLine;  // the health line of whoever gets the turn, or ""
  bool pinned;           // stays, pinned where it struck; else it exploded and went
};

TEST(Hits, EveryRowOfTheDecisionTable) {
  Row rows[] = {
      {"arrow", 0, "Enemy/Body", 25, 0, "BloodFX", "enemyCurrentHealth: 75", true},
      {"axe", 0, "Enemy/Head", 30, 0, "BloodFX", "enemyCurrentHealth: 70", true},
      {"sword", 1, "Enemy/Legs", 50, 0, "BloodFX", "enemyCurrentHealth: 50", true},
      // A bomb goes off where it strikes: an archer it strikes takes its blast as well.
      {"bomb", 0, "Enemy/Body", 60, 0, "Explosion", "enemyCurrentHealth: 40", false},
      {"bomb", 1, "Enemy/Body", 20, 0, "Explosion", "enemyCurrentHealth: 80", false},
      {"grenade", 0, "Enemy/Body", 35, 0, "Explosion", "enemyCurrentHealth: 65", false},
      {"arrow", 1, "Player/Body", 0, 25, "BloodFX", "playerCurrentHealth: 75", true},
      {"bomb", 1, "Player/Head", 0, 60, "Explosion", "playerCurrentHealth: 40", false},
      // The player's own bomb stays stuck in the player, for a press to set off.
      {"bomb", 0, "Player/Body", 0, 20, "BloodFX", "playerCurrentHealth: 80", true},
      {"arrow", 0, "ground", 0, 0, "", "enemyCurrentHealth: 100", true},
      {"arrow", 1, "ground", 0, 0, "", "playerCurrentHealth: 100", true},
      {"arrow", 2, "ground", 0, 0, "", "", true},
      {"bomb", 0, "ground", 0, 0, "Explosion", "enemyCurrentHealth: 100", false},
      {"bomb", 1, "ground", 0, 0, "Explosion", "playerCurrentHealth: 100", false},
  };
  for (const auto& r : rows) {
    TestEngine t;
    startDuel(t, 20);
    t.log().clear();
    Ref<GameObject> p;
    if (std::string(r.zone) == "ground") {
      // Dropped onto the ground in front of the player, from above its highest point.
      GameObject& q = throwWeapon(t, r.weapon, r.owner, {6, -1, 0}, {0, -6, 0});
      p = &q;
      t.stepSeconds(0.6);
    } else {
      p = throwInto(t, r.weapon, r.owner, r.zone);
    }
    std::string what = std::string(r.weapon) + " by " + std::to_string(r.owner) + " into " + r.zone;
    EXPECT_EQ(enemyArcher(t).enemyCurrentHealth, 100 - r.enemyLoss) << what;
    EXPECT_EQ(playerArcher(t).playerCurrentHealth, 100 - r.playerLoss) << what;
    EXPECT_FALSE(GameController::isArrowInScene) << what;
    if (*r.effect) {
      EXPECT_NE(t.scene().find(r.effect), nullptr) << what;
    } else {
      EXPECT_EQ(t.scene().find("BloodFX"), nullptr) << what;
      EXPECT_EQ(t.scene().find("Explosion"), nullptr) << what;
    }
    if (*r.turnLine) {
      EXPECT_TRUE(t.log().contains(r.turnLine)) << what;
    } else {
      EXPECT_FALSE(t.log().contains("CurrentHealth")) << what;
    }
    if (!r.pinned) {
      EXPECT_FALSE(p) << what;  // removed 0.01 s after it went off
    } else {
      ASSERT_TRUE(p) << what << ": gone instead of pinned";
      EXPECT_TRUE(p->need<MainLauncherController>().stopUpdate) << what;
      EXPECT_TRUE(p->need<Rigidbody>().isKinematic()) << what;
      if (std::string(r.zone) != "ground") {
        EXPECT_EQ(p->parent()->name(),
                  std::string(r.zone).substr(std::string(r.zone).find('/') + 1));
      }
    }
  }
}

TEST(Hits, AnUnknownTagDoesNothingButAContactTooSoonIsRefusedWithALogLine) {
  TestEngine t;
  startDuel(t, 20);
  // Launched from inside reach of the rival's body: the contact comes within 0.1 s.
  glm::vec3 body = t.object("Enemy").findChild("Body")->transform().position();
  GameObject& fast = throwWeapon(t, "arrow", 0, body + glm::vec3(-0.8f, 0, 0), {20, 0, 0});
  fast.need<Rigidbody>().setUseGravity(false);
  t.stepSeconds(0.3);
  EXPECT_TRUE(t.log().contains("Can't check for collision at this moment!"));
  EXPECT_EQ(enemyArcher(t).enemyCurrentHealth, 100);
  // Retagged, a projectile bounces off without any effect.
  TestEngine u;
  startDuel(u, 20);
  GameObject& odd = throwWeapon(u, "arrow", 0, {6, -3, 0}, {0, -6, 0});
  odd.setTag("Untagged");
  u.stepSeconds(0.6);
  EXPECT_FALSE(odd.need<MainLauncherController>().stopUpdate);
  EXPECT_TRUE(GameController::isArrowInScene == false);
  EXPECT_FALSE(u.log().contains("CurrentHealth"));
}

TEST(Hits, ABombPressedNearTheRivalHurtsWithinThreeUnitsAndAlwaysPassesTheTurn) {
  struct Case {
    float distance;
    int loss;
  } cases[] = {{2.9f, 40}, {3.0f, 40}, {3.1f, 0}};
  for (const auto& c : cases) {
    TestEngine t;
    startDuel(t, 20);
    glm::vec3 enemy = t.object("Enemy").transform().position();
    GameController::isArrowInScene = true;
    // Up and in front of the rival: clear of the ground and of its body.
    Ref<GameObject> bomb =
        &hovering(t, "bomb", enemy + glm::vec3(-0.6f * c.distance, 0.8f * c.distance, 0));
    t.step();
    t.log().clear();
    t->input().pressMouse({10, 10});
    t.step();
    EXPECT_EQ(enemyArcher(t).enemyCurrentHealth, 100 - c.loss) << c.distance;
    EXPECT_TRUE(t.log().contains("Bomb - distanceToTarget: ")) << c.distance;
    EXPECT_TRUE(t.log().contains("enemyCurrentHealth: ")) << c.distance;
    EXPECT_NE(t.scene().find("Explosion"), nullptr);
    EXPECT_FALSE(GameController::isArrowInScene);
    t.step(2);
    EXPECT_FALSE(bomb);
  }
}

// One press sets off every bomb there is: each explodes and deals its blast, but the turn
// passes once.
TEST(Hits, OnePressSetsOffEveryBombAndPassesTheTurnOnce) {
  TestEngine t;
  startDuel(t, 20);
  glm::vec3 enemy = t.object("Enemy").transform().position();
  GameController::isArrowInScene = true;
  // Two within the blast's reach, one beyond it; all clear of the ground and of the rival.
  Ref<GameObject> bombs[] = {&hovering(t, "bomb", enemy + glm::vec3(-1.5f, 2.0f, 0)),
                             &hovering(t, "bomb", enemy + glm::vec3(1.5f, 2.0f, 0)),
                             &hovering(t, "bomb", enemy + glm::vec3(-4.0f, 4.0f, 0))};
  t.step();
  t.log().clear();
  t->input().pressMouse({10, 10});
  t.step();
  EXPECT_EQ(t.log().count("Bomb - distanceToTarget: "), 3);
  EXPECT_EQ(enemyArcher(t).enemyCurrentHealth, 100 - 2 * 40);
  EXPECT_EQ(t.log().count("enemyCurrentHealth: "), 1);
  EXPECT_EQ(t.log().count("Round: "), 1);
  int explosions = 0;
  for (const auto& o : t.scene().objects()) explosions += o->name() == "Explosion";
  EXPECT_EQ(explosions, 3);
  t.step(2);
  for (const auto& b : bombs) EXPECT_FALSE(b);
  // The next press is a new one: with no bomb left it passes nothing.
  t->input().releaseMouse({10, 10});
  t.step();
  t->input().pressMouse({10, 10});
  t.step();
  EXPECT_EQ(t.log().count("enemyCurrentHealth: "), 1);
}

// A bomb set off by a press just as it strikes the ground explodes and passes the turn once,
// whichever comes first by a frame.
TEST(Hits, ABombSetOffAsItStrikesPassesTheTurnOnce) {
  auto drop = [](TestEngine& t) -> Ref<GameObject> {
    startDuel(t, 30);
    GameController::isArrowInScene = true;
    t.log().clear();
    return &throwWeapon(t, "bomb", 0, {6, 0, 0}, {0, -9, 0});
  };
  // The frame in which it strikes when nobody presses.
  int strike = 0;
  {
    TestEngine t;
    Ref<GameObject> bomb = drop(t);
    while (!bomb->need<MainLauncherController>().stopUpdate && strike < 120) {
      t.step();
      ++strike;
    }
    ASSERT_LT(strike, 120);
    EXPECT_EQ(t.log().count("enemyCurrentHealth: "), 1);
  }
  for (int pressAt : {strike - 1, strike, strike + 1}) {
    TestEngine t;
    Ref<GameObject> bomb = drop(t);
    t.step(pressAt - 1);
    t->input().pressMouse({10, 10});
    t.step();
    t.step(30);
    EXPECT_FALSE(bomb) << pressAt - strike;
    EXPECT_EQ(t.log().count("Bomb - distanceToTarget: "), 1) << pressAt - strike;
    EXPECT_EQ(t.log().count("enemyCurrentHealth: "), 1) << pressAt - strike;
    EXPECT_EQ(t.log().count("Round: "), 1) << pressAt - strike;
  }
}

TEST(Flight, TheSceneKeepsItsProjectilesInTheOrderThrownUntilEachIsRemoved) {
  TestEngine t;
  startDuel(t, 20);
  auto listed = [&t] {
    std::vector<GameObject*> out;
    for (auto* l : t.scene().componentsOf<MainLauncherController>())
      out.push_back(&l->gameObject());
    return out;
  };
  EXPECT_TRUE(listed().empty());
  GameObject& first = throwWeapon(t, "arrow", 0, {2, 6, 0}, {1, 1, 0});
  GameObject& second = throwWeapon(t, "bomb", 1, {4, 6, 0}, {1, 1, 0});
  GameObject& third = throwWeapon(t, "axe", 0, {6, 6, 0}, {1, 1, 0});
  EXPECT_EQ(listed(), (std::vector<GameObject*>{&first, &second, &third}));
  t.scene().destroyNow(second);
  EXPECT_EQ(listed(), (std::vector<GameObject*>{&first, &third}));
  t.step();
  GameObject& fourth = throwWeapon(t, "arrow", 0, {8, 6, 0}, {1, 1, 0});
  EXPECT_EQ(listed(), (std::vector<GameObject*>{&first, &third, &fourth}));
  // A new scene starts with none.
  t.load("Game");
  EXPECT_TRUE(listed().empty());
}

// The rival's bomb goes off where it first strikes, at that contact: its blast reaches the
// player within three units, its log line gives the distance to the player, and it passes
// the turn once. Nothing of it waits for the player's press.
TEST(Hits, ARivalsBombGoesOffWhereItStrikesAndLeavesNothingForThePlayersPress) {
  struct Case {
    const char* what;
    glm::vec3 from;
    int loss;
    bool shelf;  // an untagged shelf in its way, high above the ground
  } cases[] = {{"on the ground beside the player", {2.2f, -2, 0}, 40, false},
               {"on the ground beyond the blast", {3.6f, -2, 0}, 0, false},
               {"on something of no kind", {-2.0f, 3, 0}, 0, true}};
  for (const auto& c : cases) {
    TestEngine t;
    startDuel(t, 20);
    GameController::isArrowInScene = true;
    t.log().clear();
    Ref<GameObject> bomb = &throwWeapon(t, "rival/bomb", 1, c.from, glm::vec3(0));
    if (c.shelf) {
      t.addFile("templates/shelf.json", R"({"object": {"name": "Shelf", "tag": "Untagged",
          "layer": "Terrain", "components": [{"type": "BoxCollider", "size": [2, 0.4, 4]}]}})");
      t->instantiate(weapon(t, "shelf"), c.from - glm::vec3(0, 1.5f, 0), glm::vec3(0));
    }
    // Launched by the rival's rule toward the player, then dropped straight down instead.
    t.step();
    bomb->need<Rigidbody>().setVelocity({0, -6, 0});
    for (int i = 0; i < 120 && bomb; ++i) t.step();
    EXPECT_FALSE(bomb) << c.what;
    GameObject* explosion = t.scene().find("Explosion");
    ASSERT_NE(explosion, nullptr) << c.what;
    EXPECT_EQ(explosion->transform().position().y > 0, c.shelf) << c.what;
    EXPECT_EQ(playerArcher(t).playerCurrentHealth, 100 - c.loss) << c.what;
    EXPECT_FALSE(GameController::isArrowInScene) << c.what;
    EXPECT_EQ(t.log().count("Bomb - distanceToTarget: "), 1) << c.what;
    EXPECT_EQ(t.log().count("playerCurrentHealth: "), 1) << c.what;
    EXPECT_EQ(t.log().count("Round: "), 1) << c.what;
    // The player's next press sets nothing off.
    t->input().pressMouse({10, 10});
    t.step();
    t->input().releaseMouse({10, 10});
    t.step();
    EXPECT_EQ(t.log().count("Bomb - distanceToTarget: "), 1) << c.what;
    EXPECT_EQ(t.log().count("Round: "), 1) << c.what;
  }
}

// A bomb that goes off on the archer it was thrown at is one hit of its strike and its blast:
// one figure over him, one cry.
TEST(Hits, ABombGoingOffOnItsTargetIsOneHitOfBoth) {
  struct Case {
    const char* weapon;
    int owner;
    const char* zone;
  } cases[] = {{"bomb", 0, "Enemy/Head"}, {"rival/bomb", 1, "Player/Body"}};
  for (const auto& c : cases) {
    TestEngine t;
    startDuel(t, 20);
    throwInto(t, c.weapon, c.owner, c.zone);
    std::vector<std::string> popups;
    for (const auto& o : t.scene().objects())
      if (o->name() == "Popup" && !o->isGone()) popups.push_back(o->need<TextLabel>().text());
    EXPECT_EQ(popups, std::vector<std::string>{"-60"}) << c.zone;
  }
}

// A press sets off only the player's own bombs: the rival's and the demo archer's fly on.
// The player's own bomb stuck in the player goes off at a press, measured to the rival, and
// passes no second turn; nor does it say that a later throw in the air has come down.
TEST(Hits, APressSetsOffOnlyThePlayersOwnBombsAndAStuckOneOnlyOnce) {
  {
    TestEngine t;
    startDuel(t, 20);
    Ref<GameObject> rivals = &hovering(t, "rival/bomb", {6, 4, 0}, 1);
    Ref<GameObject> demos = &hovering(t, "bomb", {8, 4, 0}, 2);
    t.step();
    rivals->need<Rigidbody>().setVelocity(glm::vec3(0));
    t.log().clear();
    t->input().pressMouse({10, 10});
    t.step(2);
    EXPECT_TRUE(rivals);
    EXPECT_TRUE(demos);
    EXPECT_FALSE(t.log().contains("Bomb - distanceToTarget: "));
    EXPECT_EQ(t.scene().find("Explosion"), nullptr);
  }
  TestEngine t;
  startDuel(t, 20);
  GameController::isArrowInScene = true;
  Ref<GameObject> mine = throwInto(t, "bomb", 0, "Player/Body");
  ASSERT_TRUE(mine);
  EXPECT_EQ(t.log().count("Round: "), 2);
  // A later throw is in the air when the press comes.
  GameController::isArrowInScene = true;
  t->input().pressMouse({10, 10});
  t.step(2);
  EXPECT_FALSE(mine);
  EXPECT_EQ(t.log().count("Bomb - distanceToTarget: "), 1);
  EXPECT_EQ(enemyArcher(t).enemyCurrentHealth, 100);
  EXPECT_EQ(t.log().count("Round: "), 2);
  EXPECT_TRUE(GameController::isArrowInScene);
}

// A throw that strikes nothing and falls out of the world passes the turn once, to the other
// archer; the demo archer's passes none.
TEST(Hits, AThrowThatFallsOutOfTheWorldPassesTheTurnOnce) {
  struct Case {
    int owner;
    const char* turnLine;
  } cases[] = {{0, "enemyCurrentHealth: 100"}, {1, "playerCurrentHealth: 100"}, {2, ""}};
  for (const auto& c : cases) {
    TestEngine t;
    startDuel(t, 20);
    GameController::isArrowInScene = true;
    t.log().clear();
    // Beyond the end of the ground, falling.
    Ref<GameObject> p = &throwWeapon(t, "arrow", c.owner, {-90, 0, 0}, glm::vec3(0));
    t.step();
    p->need<Rigidbody>().setVelocity({0, -10, 0});
    for (int i = 0; i < 180 && p; ++i) t.step();
    EXPECT_FALSE(p) << c.owner;
    if (*c.turnLine) {
      EXPECT_EQ(t.log().count(c.turnLine), 1) << c.owner;
      EXPECT_EQ(t.log().count("Round: "), 1) << c.owner;
      EXPECT_FALSE(GameController::isArrowInScene) << c.owner;
    } else {
      EXPECT_EQ(t.log().count("Round: "), 0) << c.owner;
    }
  }
}

}  // namespace
}  // namespace fletch::test
