// Days of the calendar: read from YYYY-MM-DD, kept as yyyymmdd, stepped across months, years
// and leap days, and their weekdays.
#include <gtest/gtest.h>

#include "platform/core/CalendarDate.h"

namespace fletch {
namespace {

TEST(CalendarDate, ReadsOnlyDaysThatExistWrittenInFull) {
  struct Case {
    const char* text;
    int number;  // 0: refused
  } cases[] = {{"2027-01-04", 20270104}, {"2024-02-29", 20240229},
               {"2000-02-29", 20000229}, {"0001-01-01", 10101},
               {"9999-12-31", 99991231}, {"2023-02-29", 0},
               {"1900-02-29", 0},        {"2027-13-01", 0},
               {"2027-00-10", 0},        {"2027-04-31", 0},
               {"2027-1-04", 0},         {"2027-01-04 ", 0},
               {"20270104", 0},          {"", 0},
               {"2027/01/04", 0},        {"+027-01-04", 0},
               {"0000-01-01", 0},        {"2027-01-0x", 0}};
  for (const auto& c : cases) {
    std::optional<CalendarDate> d = CalendarDate::parse(c.text);
    ASSERT_EQ(d.has_value(), c.number != 0) << c.text;
    if (!d) continue;
    EXPECT_EQ(d->number(), c.number) << c.text;
    EXPECT_EQ(d->text(), c.text);
    EXPECT_EQ(CalendarDate::fromNumber(c.number), d);
  }
  for (int bad : {0, -20270104, 20270230, 20271301, 99999999 + 1, 123})
    EXPECT_FALSE(CalendarDate::fromNumber(bad)) << bad;
}

TEST(CalendarDate, StepsAcrossMonthsYearsAndLeapDaysAndKnowsItsWeekday) {
  struct Case {
    const char* from;
    int days;
    const char* to;
  } cases[] = {{"2027-01-04", -1, "2027-01-03"}, {"2027-01-01", -1, "2026-12-31"},
               {"2024-02-28", 1, "2024-02-29"},  {"2023-02-28", 1, "2023-03-01"},
               {"1970-01-01", 0, "1970-01-01"},  {"2000-03-01", -1, "2000-02-29"},
               {"1969-12-31", 1, "1970-01-01"},  {"2027-01-04", 365, "2028-01-04"}};
  for (const auto& c : cases)
    EXPECT_EQ(CalendarDate::parse(c.from)->plusDays(c.days).text(), c.to) << c.from;
  EXPECT_EQ(CalendarDate().daysSinceEpoch(), 0);
  EXPECT_EQ(CalendarDate::parse("2027-01-04")->daysSinceEpoch(), 20822);
  // 2027-01-04 is a Monday, 1970-01-01 a Thursday, 2000-02-29 a Tuesday.
  EXPECT_EQ(CalendarDate::parse("2027-01-04")->weekday(), 0);
  EXPECT_EQ(CalendarDate().weekday(), 3);
  EXPECT_EQ(CalendarDate::parse("2000-02-29")->weekday(), 1);
  EXPECT_EQ(CalendarDate::parse("2027-01-10")->weekday(), 6);
  // Far out of range is held to the calendar's ends.
  EXPECT_EQ(CalendarDate::fromDaysSinceEpoch(int64_t(1) << 40).text(), "9999-12-31");
  EXPECT_EQ(CalendarDate::fromDaysSinceEpoch(-(int64_t(1) << 40)).text(), "0001-01-01");
  CalendarDate today = CalendarDate::todayUtc();
  EXPECT_GE(today.year(), 2024);
  EXPECT_EQ(CalendarDate::fromNumber(today.number()), today);
}

}  // namespace
}  // namespace fletch
