#include "game/match/DailyDuel.h"

#include <fmt/format.h>

#include "game/match/GameNames.h"
#include "platform/prefs/Prefs.h"

namespace fletch {

namespace {
std::string count(int n, const char* one, const char* many) {
  return fmt::format("{} {}", n, n == 1 ? one : many);
}
}  // namespace

uint64_t DailyDuel::seedFor(CalendarDate date) {
  uint64_t z = uint64_t(date.number()) + 0x9e3779b97f4a7c15ull;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

DailyDuel::Level DailyDuel::levelFor(CalendarDate date) {
  static constexpr Level kByWeekday[] = {Level::easy, Level::easy, Level::normal, Level::normal,
                                         Level::hard, Level::hard, Level::hard};
  return kByWeekday[date.weekday()];
}

bool DailyDuel::isPractice(const Prefs& prefs, CalendarDate date) {
  return prefs.getInt(keys::DailyDate, 0) >= date.number();
}

bool DailyDuel::countTry(Prefs& prefs, CalendarDate date) {
  if (isPractice(prefs, date)) return false;
  // The streak goes on only from a win yesterday; any other day before breaks it.
  bool wonYesterday = prefs.getInt(keys::DailyDate, 0) == date.plusDays(-1).number() &&
                      prefs.getInt(keys::DailyResult, 0) == 1;
  if (!wonYesterday) prefs.setInt(keys::DailyStreak, 0);
  prefs.setInt(keys::DailyResult, 0);
  prefs.setInt(keys::DailyThrows, 0);
  prefs.setInt(keys::DailyDate, date.number());
  return true;
}

void DailyDuel::noteThrows(Prefs& prefs, int throws) {
  prefs.setInt(keys::DailyThrows, throws);
}

void DailyDuel::finish(Prefs& prefs, CalendarDate date, bool won, int throws) {
  if (prefs.getInt(keys::DailyDate, 0) != date.number()) return;
  prefs.setInt(keys::DailyThrows, throws);
  prefs.setInt(keys::DailyResult, won ? 1 : 0);
  prefs.setInt(keys::DailyStreak, won ? prefs.getInt(keys::DailyStreak, 0) + 1 : 0);
}

std::string DailyDuel::shareLine(CalendarDate date, bool practice, bool won, int throws, int hits,
                                 int heads) {
  std::string line = fmt::format("Fletch daily {}{}: {} {}, {}", date.text(),
                                 practice ? " (practice)" : "", won ? "won in" : "lost after",
                                 count(throws, "throw", "throws"), count(hits, "hit", "hits"));
  if (heads > 0) line += " (" + count(heads, "head", "heads") + ")";
  return line;
}

}  // namespace fletch
