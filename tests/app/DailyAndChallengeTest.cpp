// The daily duel and the challenge link, played whole by the computer player: the daily is the
// same duel for a date whatever the player does and another on another date, its counted try
// and streak are kept across runs and its results share a line that COPY puts on the
// clipboard; a won duel's challenge plays the same rival again with its throws to beat, and a
// link that cannot be read leads to the menu with one message and no duel.
#include <gtest/gtest.h>
#include <unistd.h>

#include <regex>
#include <sstream>

#include "app/App.h"
#include "app/bot/AutoPlayer.h"
#include "game/archers/EnemyController.h"
#include "game/match/ChallengeLink.h"
#include "game/match/ChosenDuel.h"
#include "game/match/GameController.h"
#include "game/match/GameNames.h"
#include "game/match/ShareRow.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/TextLabel.h"
#include "platform/services/DesktopClipboard.h"

namespace fletch {
namespace {

struct Played {
  int exitCode = 0;
  std::vector<std::string> log;
  std::vector<std::string> warnings;
  std::string scene;
  ChallengeDuel rival;  // the rival's set-up and throws as it drew them
  float wind = 0;
  std::string link;     // the challenge link the results offer (empty for none)
  std::string rowText;  // what the results' share row says
  std::string copied;   // what COPY put on the clipboard
  std::string banner;   // the banner over the opening pan
  std::string level;    // the HUD's level line
  std::map<std::string, int> store;
};

std::filesystem::path folder(const std::string& name) {
  return std::filesystem::temp_directory_path() /
         ("fletch-daily-" + std::to_string(::getpid()) + "-" + name);
}

// The object at `path` ("Root/Child/..."), or null.
GameObject* at(Engine& e, const std::string& path) {
  size_t slash = path.find('/');
  GameObject* root = e.scene().find(path.substr(0, slash));
  if (!root || slash == std::string::npos) return root;
  return root->findChild(path.substr(slash + 1));
}

std::string text(Engine& e, const std::string& path) {
  GameObject* o = at(e, path);
  return o && o->getComponent<TextLabel>() ? o->getComponent<TextLabel>()->text() : "";
}

// Plays one run headless and fast with the computer player to the end of the first match; taps
// COPY on the results when `tapCopy`.
Played play(AppOptions o, bool tapCopy = false) {
  o.headless = true;
  o.fast = true;
  o.autoplay = true;
  o.oneMatch = true;
  o.seconds = 600;
  o.ads = AdsMode::Off;
  std::ostringstream errors;
  App app(o, errors);
  app.setEchoLog(false);
  AutoPlayer bot(o.seed, true);
  Played p;
  double finishedAt = -1;
  bool tapped = false, pressed = false;
  app.setDriver([&](Engine& e) {
    if (p.banner.empty() && e.scene().name() == scenes::Game)
      p.banner = text(e, "HUD/DuelBanner/Text");
    if (GameController::gameIsFinished && e.scene().name() == scenes::Game) {
      if (finishedAt < 0) finishedAt = e.time().clock();
      GameObject* copy = at(e, "GameOver/Share/Button-Copy");
      if (tapCopy && !tapped && e.time().clock() - finishedAt > 2.5 && copy &&
          copy->activeInHierarchy()) {
        glm::vec2 at = Camera::main(e.scene())->worldToScreenPoint(copy->transform().position());
        if (!pressed) {
          e.input().pressMouse(at);
          pressed = true;
        } else {
          e.input().releaseMouse(at);
          tapped = true;
        }
        return true;
      }
    }
    return bot.beforeFrame(e);
  });
  p.exitCode = app.run();
  Engine& e = *app.engine();
  p.log = e.log().infoLines();
  for (const auto& l : e.log().lines())
    if (l.level == LogLevel::Warning) p.warnings.push_back(l.text);
  p.scene = e.scene().name();
  if (GameObject* rival = e.scene().findWithTag(tags::enemy)) {
    p.rival = rival->need<EnemyController>().draws().given();
    p.wind = EnemyController::fakeWindPower;
  }
  if (GameObject* row = e.scene().find("ShareRow")) p.link = row->need<ShareRow>().challengeLink();
  p.rowText = text(e, "GameOver/Share/Line");
  p.level = text(e, "HUD/Level");
  if (auto* clip = dynamic_cast<DesktopClipboard*>(&e.clipboard())) p.copied = clip->lastCopied();
  for (const char* k : {keys::DailyDate, keys::DailyResult, keys::DailyThrows, keys::DailyStreak,
                        keys::PlayerCoins, keys::EnemySkill})
    p.store[k] = e.prefs().getInt(k, -1);
  ChosenDuel::chooseComputer();
  ChosenDuel::setToday(std::nullopt);
  return p;
}

AppOptions daily(const char* date, uint64_t seed, const std::filesystem::path& data) {
  AppOptions o;
  o.daily = true;
  o.date = CalendarDate::parse(date);
  o.seed = seed;
  o.dataDir = data;
  return o;
}

std::vector<std::string> lines(const Played& p, const std::string& prefix) {
  std::vector<std::string> out;
  for (const auto& l : p.log)
    if (l.starts_with(prefix)) out.push_back(l);
  return out;
}

bool won(const Played& p) {
  return std::find(p.log.begin(), p.log.end(), "Enemy is dead...") != p.log.end();
}

// Whether the rival of `b` made the same throws as that of `a`, as far as both went (at least
// one each).
void expectSameRivalThrows(const Played& a, const Played& b) {
  std::vector<std::string> ra = lines(a, "Final enemy shoot angle: ");
  std::vector<std::string> rb = lines(b, "Final enemy shoot angle: ");
  size_t both = std::min(ra.size(), rb.size());
  ASSERT_GE(both, 1u);
  EXPECT_EQ(std::vector(ra.begin(), ra.begin() + long(both)),
            std::vector(rb.begin(), rb.begin() + long(both)));
}

int throws(const Played& p) {
  return int(lines(p, "shootPower: ").size());
}

TEST(DailyDuel, RepeatsForADateWhateverThePlayerDoesAndDiffersBetweenDates) {
  auto dir = folder("repeat");
  std::filesystem::remove_all(dir);
  Played a = play(daily("2027-01-04", 1, dir / "a"));
  Played again = play(daily("2027-01-04", 1, dir / "b"));
  EXPECT_EQ(a.log, again.log) << "the same date and the same play: the same duel, line for line";
  ASSERT_TRUE(a.log.size() > 10 && lines(a, "Game Is Finished").size() == 1);
  EXPECT_EQ(a.banner, "Daily duel 2027-01-04");
  EXPECT_EQ(a.level, "DAILY \u00b7 EASY") << "a Monday";

  // Another player (another seed: other throws, other sounds) meets the same rival: where it
  // stands, its wind and every throw it made in both duels.
  Played other = play(daily("2027-01-04", 5, dir / "c"));
  EXPECT_NE(lines(a, "shootPower: "), lines(other, "shootPower: ")) << "the players differ";
  EXPECT_EQ(other.rival.startX, a.rival.startX);
  EXPECT_EQ(other.wind, a.wind);
  expectSameRivalThrows(a, other);
  std::vector<std::string> ra = lines(a, "Final enemy shoot angle: ");

  // Other days, other rivals.
  int differ = 0;
  for (const char* date : {"2027-01-05", "2027-01-06", "2027-02-11"}) {
    Played d = play(daily(date, 1, dir / date));
    differ += d.rival.startX != a.rival.startX ||
              lines(d, "Final enemy shoot angle: ").front() != ra.front();
  }
  EXPECT_EQ(differ, 3);
  std::filesystem::remove_all(dir);
}

TEST(DailyDuel, TheCountedTryAndTheStreakAreKeptAcrossRunsAndTheResultsShareALine) {
  auto dir = folder("streak");
  std::filesystem::remove_all(dir);
  Played first = play(daily("2027-01-04", 1, dir), true);
  ASSERT_EQ(first.exitCode, 0);
  EXPECT_EQ(first.store[keys::DailyDate], 20270104);
  EXPECT_EQ(first.store[keys::DailyResult], won(first) ? 1 : 0);
  EXPECT_EQ(first.store[keys::DailyThrows], throws(first));
  EXPECT_EQ(first.store[keys::DailyStreak], won(first) ? 1 : 0);
  EXPECT_EQ(first.store[keys::EnemySkill], -1) << "the daily leaves the menu's level alone";
  EXPECT_GT(first.store[keys::PlayerCoins], 0) << "paid as any duel";
  // The results share the day's line, and COPY puts it on the clipboard.
  std::regex share(
      won(first) ? R"(Fletch daily 2027-01-04: won in \d+ throws?, \d+ hits?( \(\d+ heads?\))?)"
                 : R"(Fletch daily 2027-01-04: lost after \d+ throws?, \d+ hits?.*)");
  EXPECT_TRUE(std::regex_match(first.rowText, share)) << first.rowText;
  EXPECT_NE(first.rowText.find(std::to_string(throws(first)) + " throw"), std::string::npos);
  EXPECT_EQ(first.copied, first.rowText);

  // A second try the same day is practice: it says so and the store keeps the first.
  Played practice = play(daily("2027-01-04", 2, dir));
  EXPECT_EQ(practice.banner, "Daily 2027-01-04: practice");
  EXPECT_EQ(practice.level, "PRACTICE \u00b7 EASY");
  EXPECT_TRUE(practice.rowText.starts_with("Fletch daily 2027-01-04 (practice): "))
      << practice.rowText;
  for (const char* k : {keys::DailyDate, keys::DailyResult, keys::DailyThrows, keys::DailyStreak})
    EXPECT_EQ(practice.store[k], first.store[k]) << k;

  // The next day counts again, and the streak goes on from a win.
  Played next = play(daily("2027-01-05", 1, dir));
  EXPECT_EQ(next.store[keys::DailyDate], 20270105);
  EXPECT_EQ(next.store[keys::DailyResult], won(next) ? 1 : 0);
  EXPECT_EQ(next.store[keys::DailyStreak], won(next) ? first.store[keys::DailyStreak] + 1 : 0);
  // A day missed: the streak starts again.
  Played later = play(daily("2027-01-09", 1, dir));
  EXPECT_EQ(later.store[keys::DailyStreak], won(later) ? 1 : 0);
  std::filesystem::remove_all(dir);
}

TEST(ChallengeLink, AWonDuelsLinkPlaysTheSameRivalWithItsThrowsToBeat) {
  auto dir = folder("challenge");
  std::filesystem::remove_all(dir);
  // A duel against the computer, won: the results offer its challenge.
  Played original;
  for (uint64_t seed = 1; seed < 6 && !won(original); ++seed) {
    AppOptions o;
    o.scene = scenes::Game;
    o.seed = seed;
    o.dataDir = dir / ("won" + std::to_string(seed));
    original = play(o);
  }
  ASSERT_TRUE(won(original));
  ASSERT_FALSE(original.link.empty());
  std::optional<ChallengeDuel> duel = ChallengeLink::decode(original.link, nullptr);
  ASSERT_TRUE(duel);
  EXPECT_EQ(duel->throws, throws(original));
  EXPECT_EQ(duel->startX, original.rival.startX);
  EXPECT_EQ(float(duel->wind), original.wind);
  EXPECT_EQ(duel->turns.size(), lines(original, "Final enemy shoot angle: ").size());

  // The friend (another seed) meets it: the same place, wind and throws of the rival.
  AppOptions friendRun;
  friendRun.duel = original.link;
  friendRun.seed = 7;
  friendRun.dataDir = dir / "friend";
  Played f = play(friendRun);
  ASSERT_EQ(f.exitCode, 0);
  EXPECT_EQ(f.scene, scenes::Game);
  EXPECT_EQ(f.banner,
            "Beat " + std::to_string(duel->throws) + (duel->throws == 1 ? " throw" : " throws"));
  EXPECT_EQ(f.rival.startX, original.rival.startX);
  EXPECT_EQ(f.wind, original.wind);
  expectSameRivalThrows(original, f);
  // The results say how it went against the throws to beat.
  int n = duel->throws;
  std::string beat = std::to_string(n) + (n == 1 ? " throw" : " throws");
  std::string verdict = !won(f)          ? beat + " not beaten"
                        : throws(f) < n  ? "You beat " + beat + "!"
                        : throws(f) == n ? "You tied " + beat
                                         : beat + " not beaten";
  EXPECT_EQ(f.rowText, verdict);
  std::filesystem::remove_all(dir);
}

TEST(ChallengeLink, ALinkThatCannotBeReadLeadsToTheMenuWithOneMessage) {
  auto dir = folder("bad");
  ChallengeDuel future;
  future.level = 1;
  future.startX = 20;
  future.throws = 3;
  std::string newer = ChallengeLink::encode(future);
  newer[0] = '2';
  for (std::string link : {std::string("hello\x1b[31m"), newer, std::string("1-1-20-0-3--0000")}) {
    AppOptions o;
    o.duel = link;
    o.dataDir = dir;
    o.autoplay = true;
    o.seconds = 1;  // the bot would start a duel from the menu: stop before
    o.headless = true;
    o.fast = true;
    std::ostringstream errors;
    App app(o, errors);
    app.setEchoLog(false);
    ASSERT_EQ(app.run(), 0) << link;
    Engine& e = *app.engine();
    EXPECT_EQ(e.scene().name(), scenes::Menu) << link;
    int told = 0;
    for (const auto& l : e.log().lines())
      told += l.level == LogLevel::Warning && l.text.starts_with("the challenge link \"");
    EXPECT_EQ(told, 1) << link;
    GameObject* notice = e.scene().find("Notice");
    ASSERT_TRUE(notice && notice->activeSelf());
    std::string shown = text(e, "Notice/Text");
    EXPECT_TRUE(shown.starts_with("Cannot play this challenge:\nthe challenge link \"")) << shown;
    EXPECT_EQ(shown.find('\x1b'), std::string::npos);
    EXPECT_EQ(e.log().count("Round: "), 0) << "no duel is played instead";
    ChosenDuel::chooseComputer();
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace fletch
