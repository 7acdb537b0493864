// The line under DAILY on the menu: today's rival before the day's try, how it went after, and
// the days won in a row.
#pragma once

#include <string>

#include "platform/core/Behaviour.h"

namespace fletch {

class Prefs;
class CalendarDate;

class DailyHint : public Behaviour {
  FLETCH_COMPONENT(DailyHint)
 public:
  void awake() override;

  // "HARD rival today", "won today in 3 throws", "lost today", with " · 2 in a row" after a
  // streak of two or more.
  static std::string hintText(const Prefs& prefs, CalendarDate today);
};

}  // namespace fletch
