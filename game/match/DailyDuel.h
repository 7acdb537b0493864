// The daily duel: one duel a day, the same for every player on every build. Its seed and
// level come from the date alone (docs/daily-duel.md); the first try of a day that reaches its
// first throw counts, finished or not, and later tries that day are practice. The store keeps
// the counted try: "DailyDate" (yyyymmdd), "DailyResult" (0 lost, 1 won), "DailyThrows" and
// "DailyStreak" (days won in a row).
#pragma once

#include <cstdint>
#include <string>

#include "game/archers/EnemyController.h"
#include "platform/core/CalendarDate.h"

namespace fletch {

class Prefs;

class DailyDuel {
 public:
  using Level = EnemyController::enemySkillLevels;

  // The seed of the rival's numbers on `date`: SplitMix64 of yyyymmdd.
  static uint64_t seedFor(CalendarDate date);
  // The rival's level on `date`, by the day of the week: easy on Mondays and Tuesdays, normal
  // on Wednesdays and Thursdays, hard from Friday to Sunday.
  static Level levelFor(CalendarDate date);

  // Whether a try of `date` now would be practice: a try of that day (or a later one) counted
  // already.
  static bool isPractice(const Prefs& prefs, CalendarDate date);
  // A try of `date` has made its first throw: if it is the day's first, it counts from now
  // on, lost until it is won (and a streak that ended before yesterday is over). True when it
  // counts.
  static bool countTry(Prefs& prefs, CalendarDate date);
  // The counted try has made `throws` throws.
  static void noteThrows(Prefs& prefs, int throws);
  // The counted try of `date` ended, won or lost, after `throws` throws.
  static void finish(Prefs& prefs, CalendarDate date, bool won, int throws);

  // The line a player shares: "Fletch daily 2027-01-04: won in 3 throws, 2 hits (1 head)".
  static std::string shareLine(CalendarDate date, bool practice, bool won, int throws, int hits,
                               int heads);
};

}  // namespace fletch
