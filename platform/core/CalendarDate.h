// A day of the Gregorian calendar (proleptic, years 1 to 9999), as the daily duel counts them:
// read from "YYYY-MM-DD", kept in the store as the whole number yyyymmdd, and stepped a day at
// a time for streaks. Today is taken in UTC, so a player's day turns with everyone else's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fletch {

class CalendarDate {
 public:
  // 1970-01-01.
  CalendarDate() = default;

  // The date of "YYYY-MM-DD" (exactly ten characters, a day that exists); nothing otherwise.
  static std::optional<CalendarDate> parse(std::string_view text);
  // The date of yyyymmdd (20270104 is 2027-01-04); nothing for a number that is no date.
  static std::optional<CalendarDate> fromNumber(int32_t yyyymmdd);
  // The date of the day `days` after 1970-01-01 (negative before it), clamped to years 1-9999.
  static CalendarDate fromDaysSinceEpoch(int64_t days);
  // Today's date in UTC, from the system clock.
  static CalendarDate todayUtc();

  int year() const { return year_; }
  int month() const { return month_; }  // 1 to 12
  int day() const { return day_; }      // 1 to 31
  // yyyymmdd, as the store keeps it.
  int32_t number() const { return year_ * 10000 + month_ * 100 + day_; }
  // "YYYY-MM-DD".
  std::string text() const;
  // Days since 1970-01-01.
  int64_t daysSinceEpoch() const;
  // The date `days` later (earlier when negative).
  CalendarDate plusDays(int64_t days) const { return fromDaysSinceEpoch(daysSinceEpoch() + days); }
  // 0 Monday to 6 Sunday.
  int weekday() const;

  bool operator==(const CalendarDate&) const = default;

 private:
  CalendarDate(int y, int m, int d) : year_(y), month_(m), day_(d) {}
  static bool exists(int y, int m, int d);

  int year_ = 1970;
  int month_ = 1;
  int day_ = 1;
};

}  // namespace fletch
