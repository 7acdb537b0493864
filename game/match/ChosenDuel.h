// Which duel against the computer the player chose, for the match scene to set up: the
// ordinary duel (the menu's level, the equipped weapon, the run's shared random numbers), the
// daily duel of a date, or a friend's challenge. The daily and the challenge are thrown with
// the arrow at the level the date or the link gives, and their rival has numbers of its own.
// The choice is class-wide: it is kept across scene loads (RETRY plays the same duel again)
// until the menu or the command line makes another.
#pragma once

#include <optional>
#include <string>

#include "game/archers/EnemyController.h"
#include "game/match/ChallengeLink.h"
#include "platform/core/CalendarDate.h"

namespace fletch {

class RivalDraws;

class ChosenDuel {
 public:
  enum class Kind { computer, daily, challenge };
  using Level = EnemyController::enemySkillLevels;

  // The ordinary duel.
  static void chooseComputer();
  // Today's daily duel (today() as the choice is made: a duel played across midnight stays
  // the day it began).
  static void chooseDaily();
  static void chooseChallenge(const ChallengeDuel& duel);

  static Kind kind() { return kind_; }
  // The daily's date (daily only).
  static CalendarDate dailyDate() { return dailyDate_; }
  // The challenge (challenge only).
  static const ChallengeDuel& challenge() { return challenge_; }

  // The rival's level in this duel: the date's or the link's, else the one stored from the
  // menu (which a daily or a challenge leaves as it is); normal between two players.
  static Level level();
  // Both archers throw the arrow (a daily or a challenge against the computer).
  static bool arrowsOnly();
  // The rival's random numbers for this duel.
  static RivalDraws rivalDraws();

  // Today in UTC, or the date the command line gave (--date).
  static CalendarDate today();
  static void setToday(std::optional<CalendarDate> date) { todayOverride_ = date; }

  // What a challenge link is written as for a friend: the page's address with "?duel=" on the
  // web, the command line on the desktop; the link's text follows it.
  static inline std::string linkPrefix = "fletch --duel ";

  // A message for the menu to show once (a challenge link that could not be read).
  static inline std::string menuNotice;

 private:
  static inline Kind kind_ = Kind::computer;
  static inline CalendarDate dailyDate_;
  static inline ChallengeDuel challenge_;
  static inline std::optional<CalendarDate> todayOverride_;
};

}  // namespace fletch
