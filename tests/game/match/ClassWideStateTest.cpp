// The class-wide variables of the game, one case each: set to a value no match leaves behind,
// then a duel is loaded, and each is back at its start value, or, for the few that a match load
// leaves alone on purpose, still holds what it held. A missing reset fails the one case named
// after its variable. A last case reads the game's headers, so that a new class-wide variable
// without a row here fails too.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/adverts/InterstitialAdCls.h"
#include "game/frontend/MenuController.h"
#include "game/match/ChosenDuel.h"
#include "game/match/PauseManager.h"
#include "game/projectiles/MainLauncherController.h"
#include "tests/support/MatchFixture.h"

namespace fletch::test {
namespace {

struct Variable {
  const char* name;  // Class::variable, as the header spells it
  // Saves the value, sets a dirty one, and gives back what puts the saved value back.
  std::function<std::function<void()>()> dirty;
  // Checks the value after the duel's first frame.
  std::function<void(TestEngine&)> expectAfterLoad;
};

void PrintTo(const Variable& v, std::ostream* os) {
  *os << v.name;
}

// Sets `var` to `dirtyValue` and returns the undo.
template <class T>
std::function<std::function<void()>()> setTo(T& var, T dirtyValue) {
  return [&var, dirtyValue] {
    T saved = var;
    var = dirtyValue;
    return std::function<void()>([&var, saved] { var = saved; });
  };
}

template <class T>
std::function<void(TestEngine&)> is(const T& var, T expected) {
  return [&var, expected](TestEngine&) { EXPECT_EQ(var, expected); };
}

// A match load does not touch it: it still holds the dirty value.
template <class T>
std::function<void(TestEngine&)> kept(const T& var, T dirtyValue) {
  return is(var, dirtyValue);
}

using GC = GameController;

const std::vector<Variable>& variables() {
  static const std::vector<Variable> rows = {
      {"GameController::gameMode", setTo(GC::gameMode, GameMode::birdHunt),
       is(GC::gameMode, GameMode::duel)},
      {"GameController::isArrowInScene", setTo(GC::isArrowInScene, true),
       is(GC::isArrowInScene, false)},
      {"GameController::gameIsStarted", setTo(GC::gameIsStarted, true),
       is(GC::gameIsStarted, false)},
      {"GameController::gameIsFinished", setTo(GC::gameIsFinished, true),
       is(GC::gameIsFinished, false)},
      {"GameController::noMoreShooting", setTo(GC::noMoreShooting, true),
       is(GC::noMoreShooting, false)},
      // Reset to 0, then the first round counts itself before the first frame.
      {"GameController::round", setTo(GC::round, 7), is(GC::round, 1)},
      // Not reset: the first round overwrites the turn.
      {"GameController::playersTurn", setTo(GC::playersTurn, false), is(GC::playersTurn, true)},
      {"GameController::enemysTurn", setTo(GC::enemysTurn, true), is(GC::enemysTurn, false)},
      {"GameController::whosTurn", setTo(GC::whosTurn, std::string("Enemy")),
       is(GC::whosTurn, std::string("Player"))},
      {"GameController::playerCoins", setTo(GC::playerCoins, 450), is(GC::playerCoins, 0)},
      {"GameController::playerArrowShot", setTo(GC::playerArrowShot, 9),
       is(GC::playerArrowShot, 0)},
      {"GameController::birdsHit", setTo(GC::birdsHit, 12), is(GC::birdsHit, 0)},
      {"GameController::bonusTime", setTo(GC::bonusTime, 8), kept(GC::bonusTime, 8)},
      {"GameController::gameTimer", setTo(GC::gameTimer, 1.5f),
       [](TestEngine& t) { EXPECT_EQ(GC::gameTimer, float(director(t).availableTime)); }},
      {"PauseManager::isGamePaused", setTo(PauseManager::isGamePaused, true),
       is(PauseManager::isGamePaused, false)},
      {"PauseManager::enableInput", setTo(PauseManager::enableInput, false),
       is(PauseManager::enableInput, true)},
      {"PlayerController::isPlayerDead", setTo(PlayerController::isPlayerDead, true),
       is(PlayerController::isPlayerDead, false)},
      {"EnemyController::isEnemyDead", setTo(EnemyController::isEnemyDead, true),
       is(EnemyController::isEnemyDead, false)},
      // Drawn again by the skill level: a whole number, so never the dirty half.
      {"EnemyController::fakeWindPower", setTo(EnemyController::fakeWindPower, 0.5f),
       [](TestEngine&) {
         EXPECT_EQ(EnemyController::fakeWindPower, std::floor(EnemyController::fakeWindPower));
         EXPECT_GE(EnemyController::fakeWindPower, 0.0f);
       }},
      // Written only when a projectile is made: the last one made decides.
      {"MainLauncherController::damage", setTo(MainLauncherController::damage, 77),
       kept(MainLauncherController::damage, 77)},
      // Clamped once the match has started, never reset.
      {"CameraController::cps", setTo(CameraController::cps, 5.5f),
       kept(CameraController::cps, 5.5f)},
      // The menu's own choice; the match reads the stored mode instead.
      {"MenuController::gameMode", setTo(MenuController::gameMode, GameMode::birdHunt),
       kept(MenuController::gameMode, GameMode::birdHunt)},
      // The duel the menu or the command line chose: a match load (RETRY) plays it again.
      {"ChosenDuel::kind_",
       [] {
         ChosenDuel::chooseDaily();
         return std::function<void()>([] { ChosenDuel::chooseComputer(); });
       },
       [](TestEngine&) { EXPECT_EQ(ChosenDuel::kind(), ChosenDuel::Kind::daily); }},
      {"ChosenDuel::dailyDate_",
       [] {
         ChosenDuel::setToday(CalendarDate::parse("2031-05-06"));
         ChosenDuel::chooseDaily();
         return std::function<void()>([] {
           ChosenDuel::setToday(std::nullopt);
           ChosenDuel::chooseComputer();
         });
       },
       [](TestEngine&) { EXPECT_EQ(ChosenDuel::dailyDate().number(), 20310506); }},
      {"ChosenDuel::challenge_",
       [] {
         ChallengeDuel d;
         d.level = 1;
         d.startX = 33;
         d.throws = 5;
         ChosenDuel::chooseChallenge(d);
         return std::function<void()>([] { ChosenDuel::chooseComputer(); });
       },
       [](TestEngine& t) {
         EXPECT_EQ(ChosenDuel::challenge().startX, 33);
         EXPECT_EQ(enemyArcher(t).transform().position().x, 33.0f) << "the rival stands there";
       }},
      {"ChosenDuel::todayOverride_",
       [] {
         ChosenDuel::setToday(CalendarDate::parse("2031-05-06"));
         return std::function<void()>([] { ChosenDuel::setToday(std::nullopt); });
       },
       [](TestEngine&) { EXPECT_EQ(ChosenDuel::today().number(), 20310506); }},
      {"ChosenDuel::linkPrefix", setTo(ChosenDuel::linkPrefix, std::string("https://x/?duel=")),
       kept(ChosenDuel::linkPrefix, std::string("https://x/?duel="))},
      // Left for the menu, which shows it once and clears it; a match leaves it.
      {"ChosenDuel::menuNotice", setTo(ChosenDuel::menuNotice, std::string("note")),
       kept(ChosenDuel::menuNotice, std::string("note"))},
      // Each match scene makes its own interstitial, which is the newest from then on.
      {"InterstitialAdCls::Instance", setTo(InterstitialAdCls::Instance, {}),
       [](TestEngine& t) {
         InterstitialAdCls* made = nullptr;
         for (const auto& o : t.scene().objects())
           if (auto* c = o->getComponent<InterstitialAdCls>()) made = c;
         ASSERT_NE(made, nullptr);
         EXPECT_EQ(InterstitialAdCls::Instance.get(), made);
       }},
  };
  return rows;
}

class ClassWide : public ::testing::TestWithParam<Variable> {};

TEST_P(ClassWide, IsAtItsStartValueOnceADuelIsLoaded) {
  const Variable& v = GetParam();
  std::function<void()> undo = v.dirty();
  {
    TestEngine t;
    loadWithMode(t, "Game", 1);
    SCOPED_TRACE(v.name);
    v.expectAfterLoad(t);
  }
  undo();  // the rest of a single-process run sees the value from before
}

std::string caseName(const ::testing::TestParamInfo<Variable>& info) {
  std::string s = info.param.name;
  return std::regex_replace(s, std::regex("::"), "_");
}

INSTANTIATE_TEST_SUITE_P(EveryVariable, ClassWide, ::testing::ValuesIn(variables()), caseName);

// The class-wide variables the game's headers declare (one class per header, named after it),
// apart from the weapon values, which are constants.
std::set<std::string> declaredInHeaders() {
  std::set<std::string> out;
  const std::regex decl(R"(static inline (?!const\b)[^=;(]*?\b(\w+)\s*(=|;))");
  for (const auto& entry : std::filesystem::recursive_directory_iterator("game")) {
    if (entry.path().extension() != ".h") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    const std::string body = text.str();
    for (std::sregex_iterator m(body.begin(), body.end(), decl), end; m != end; ++m)
      out.insert(entry.path().stem().string() + "::" + (*m)[1].str());
  }
  return out;
}

TEST(ClassWideList, HasARowForEveryClassWideVariableOfTheGame) {
  std::set<std::string> listed;
  for (const Variable& v : variables()) listed.insert(v.name);
  const std::set<std::string> declared = declaredInHeaders();
  ASSERT_FALSE(declared.empty()) << "no game headers found from "
                                 << std::filesystem::current_path();
  for (const std::string& name : declared)
    EXPECT_TRUE(listed.count(name)) << name << " has no row in the table above";
  for (const std::string& name : listed)
    EXPECT_TRUE(declared.count(name)) << name << " is in the table but no header declares it";
}

}  // namespace
}  // namespace fletch::test
