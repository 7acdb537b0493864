#include "platform/core/CalendarDate.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <chrono>

namespace fletch {

namespace {

// Days from 1970-01-01 to y-m-d, and back: the civil-calendar conversions that count years
// from March, so the leap day falls at the end of the counted year (H. Hinnant's algorithms).
int64_t daysFromCivil(int64_t y, int m, int d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void civilFromDays(int64_t z, int64_t& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = int(doy - (153 * mp + 2) / 5 + 1);
  m = int(mp < 10 ? mp + 3 : mp - 9);
  y = yoe + era * 400 + (m <= 2);
}

bool digitsAt(std::string_view text, size_t from, size_t count, int& out) {
  std::string_view part = text.substr(from, count);
  if (part.size() != count ||
      !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  std::from_chars(part.data(), part.data() + part.size(), out);
  return true;
}

}  // namespace

bool CalendarDate::exists(int y, int m, int d) {
  if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1) return false;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return d <= kDays[m - 1] + (m == 2 && leap);
}

std::optional<CalendarDate> CalendarDate::parse(std::string_view text) {
  int y = 0, m = 0, d = 0;
  if (text.size() != 10 || text[4] != '-' || text[7] != '-' || !digitsAt(text, 0, 4, y) ||
      !digitsAt(text, 5, 2, m) || !digitsAt(text, 8, 2, d) || !exists(y, m, d))
    return std::nullopt;
  return CalendarDate(y, m, d);
}

std::optional<CalendarDate> CalendarDate::fromNumber(int32_t n) {
  int y = n / 10000, m = n / 100 % 100, d = n % 100;
  if (n <= 0 || !exists(y, m, d)) return std::nullopt;
  return CalendarDate(y, m, d);
}

CalendarDate CalendarDate::fromDaysSinceEpoch(int64_t days) {
  days = std::clamp<int64_t>(days, daysFromCivil(1, 1, 1), daysFromCivil(9999, 12, 31));
  int64_t y = 0;
  int m = 0, d = 0;
  civilFromDays(days, y, m, d);
  return CalendarDate(int(y), m, d);
}

CalendarDate CalendarDate::todayUtc() {
  // The system clock counts Unix time, which has no leap seconds: whole days divide evenly.
  auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count();
  int64_t days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
  return fromDaysSinceEpoch(days);
}

std::string CalendarDate::text() const {
  return fmt::format("{:04}-{:02}-{:02}", year_, month_, day_);
}

int64_t CalendarDate::daysSinceEpoch() const {
  return daysFromCivil(year_, month_, day_);
}

int CalendarDate::weekday() const {
  // 1970-01-01 was a Thursday (3 counted from Monday).
  int64_t w = (daysSinceEpoch() + 3) % 7;
  return int(w < 0 ? w + 7 : w);
}

}  // namespace fletch
