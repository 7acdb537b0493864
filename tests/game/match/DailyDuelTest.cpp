// The daily duel's rules: a seed and a level per date, the day's first counted try and the
// practice after it, the result and the days won in a row as the store keeps them, and the
// line a player shares.
#include <gtest/gtest.h>

#include <set>

#include "game/match/DailyDuel.h"
#include "game/match/GameNames.h"
#include "tests/support/TestEngine.h"

namespace fletch::test {
namespace {

CalendarDate day(const char* text) {
  return *CalendarDate::parse(text);
}

TEST(DailyDuel, EachDateHasItsOwnSeedAndAWeekdayLevel) {
  std::set<uint64_t> seeds;
  CalendarDate d = day("2027-01-01");
  for (int i = 0; i < 400; ++i, d = d.plusDays(1)) seeds.insert(DailyDuel::seedFor(d));
  EXPECT_EQ(seeds.size(), 400u);
  EXPECT_EQ(DailyDuel::seedFor(day("2027-01-04")), DailyDuel::seedFor(day("2027-01-04")));
  using L = DailyDuel::Level;
  // Monday 2027-01-04 to Sunday 2027-01-10.
  L week[] = {L::easy, L::easy, L::normal, L::normal, L::hard, L::hard, L::hard};
  for (int i = 0; i < 7; ++i)
    EXPECT_EQ(DailyDuel::levelFor(day("2027-01-04").plusDays(i)), week[i]) << i;
}

TEST(DailyDuel, TheFirstTryOfADayCountsAndTheStreakCountsDaysWonInARow) {
  TestEngine t;
  Prefs& p = t->prefs();
  auto keys = [&p] {
    return std::vector<int>{p.getInt(keys::DailyDate), p.getInt(keys::DailyResult),
                            p.getInt(keys::DailyThrows), p.getInt(keys::DailyStreak)};
  };
  // Day by day: whether the try counts, and the store after it ends (won or lost).
  struct Try {
    const char* date;
    bool won;
    int throws;
    bool counts;
    std::vector<int> after;  // DailyDate, DailyResult, DailyThrows, DailyStreak
  } tries[] = {
      {"2027-01-04", true, 3, true, {20270104, 1, 3, 1}},
      {"2027-01-04", false, 9, false, {20270104, 1, 3, 1}},  // practice changes nothing
      {"2027-01-05", true, 5, true, {20270105, 1, 5, 2}},
      {"2027-01-06", true, 2, true, {20270106, 1, 2, 3}},
      {"2027-01-07", false, 6, true, {20270107, 0, 6, 0}},
      {"2027-01-08", true, 4, true, {20270108, 1, 4, 1}},
      {"2027-01-10", true, 4, true, {20270110, 1, 4, 1}},   // a day missed breaks the streak
      {"2027-01-09", true, 1, false, {20270110, 1, 4, 1}},  // an earlier day counts no more
  };
  for (const Try& c : tries) {
    CalendarDate d = day(c.date);
    EXPECT_EQ(DailyDuel::isPractice(p, d), !c.counts) << c.date;
    EXPECT_EQ(DailyDuel::countTry(p, d), c.counts) << c.date;
    if (c.counts) {
      // Counted from the first throw on: lost until it is won.
      EXPECT_EQ(p.getInt(keys::DailyDate), d.number());
      EXPECT_EQ(p.getInt(keys::DailyResult), 0);
      DailyDuel::noteThrows(p, 1);
      EXPECT_EQ(p.getInt(keys::DailyThrows), 1);
    }
    // Only the counted try is kept (a practice try is no try of the day's).
    if (c.counts) DailyDuel::finish(p, d, c.won, c.throws);
    EXPECT_EQ(keys(), c.after) << c.date;
  }
}

TEST(DailyDuel, AnUnfinishedTryStaysLostAndEndsTheStreakNextDay) {
  TestEngine t;
  Prefs& p = t->prefs();
  DailyDuel::countTry(p, day("2027-01-04"));
  DailyDuel::finish(p, day("2027-01-04"), true, 2);
  DailyDuel::countTry(p, day("2027-01-05"));  // left after its first throw
  DailyDuel::noteThrows(p, 2);
  EXPECT_EQ(p.getInt(keys::DailyResult), 0);
  EXPECT_EQ(p.getInt(keys::DailyStreak), 1) << "days won in a row up to yesterday";
  DailyDuel::countTry(p, day("2027-01-06"));
  EXPECT_EQ(p.getInt(keys::DailyStreak), 0);
}

TEST(DailyDuel, TheShareLineSaysTheDayTheResultTheThrowsAndTheHits) {
  struct Case {
    bool practice, won;
    int throws, hits, heads;
    const char* line;
  } cases[] = {
      {false, true, 3, 2, 1, "Fletch daily 2027-01-04: won in 3 throws, 2 hits (1 head)"},
      {false, true, 1, 1, 1, "Fletch daily 2027-01-04: won in 1 throw, 1 hit (1 head)"},
      {false, true, 4, 4, 2, "Fletch daily 2027-01-04: won in 4 throws, 4 hits (2 heads)"},
      {false, false, 6, 0, 0, "Fletch daily 2027-01-04: lost after 6 throws, 0 hits"},
      {true, true, 5, 3, 0, "Fletch daily 2027-01-04 (practice): won in 5 throws, 3 hits"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DailyDuel::shareLine(day("2027-01-04"), c.practice, c.won, c.throws, c.hits, c.heads),
              c.line);
}

}  // namespace
}  // namespace fletch::test
