#include "game/match/ChallengeLink.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

#include "game/archers/EnemyController.h"
#include "platform/core/JsonErrors.h"
#include "platform/core/Random.h"

namespace fletch {

namespace {

constexpr std::string_view kDigits36 = "0123456789abcdefghijklmnopqrstuvwxyz";
constexpr int kTurnChars = 6;
constexpr int kAimChars = 5;
constexpr int kCheckChars = 4;

std::string base36(uint64_t v, int width) {
  std::string out(size_t(width), '0');
  for (int i = width - 1; i >= 0; --i, v /= 36) out[size_t(i)] = kDigits36[v % 36];
  return out;
}

std::optional<uint64_t> fromBase36(std::string_view text) {
  uint64_t v = 0;
  for (char c : text) {
    size_t d = kDigits36.find(c);
    if (c == '\0' || d == std::string_view::npos) return std::nullopt;
    v = v * 36 + d;
  }
  return v;
}

// A plain decimal number without sign or leading zeros (but "0" itself), at most `max`.
std::optional<int> decimal(std::string_view text, int max) {
  if (text.empty() || text.size() > 9 || (text.size() > 1 && text[0] == '0')) return std::nullopt;
  int v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || v < 0 || v > max)
    return std::nullopt;
  return v;
}

uint64_t fnv1a(std::string_view text) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : text) h = (h ^ c) * 0x100000001b3ull;
  return h;
}

std::string checkOf(std::string_view body) {
  return base36(fnv1a(body) % (36ull * 36 * 36 * 36), kCheckChars);
}

std::string bodyOf(const ChallengeDuel& d) {
  std::string turns;
  size_t n = std::min(d.turns.size(), ChallengeLink::kMaxTurns);
  for (size_t i = 0; i < n; ++i)
    turns += base36(d.turns[i].aimStep, kAimChars) + char('0' + d.turns[i].stepBack);
  return fmt::format("{}-{}-{}-{}-{}-{}", ChallengeLink::kFormat, d.level, d.startX, d.wind,
                     d.throws, turns);
}

}  // namespace

std::string ChallengeLink::encode(const ChallengeDuel& duel) {
  std::string body = bodyOf(duel);
  return body + "-" + checkOf(body);
}

uint64_t ChallengeLink::seedOf(const ChallengeDuel& duel) {
  return fnv1a(bodyOf(duel));
}

std::optional<ChallengeDuel> ChallengeLink::decode(std::string_view text, std::string* error) {
  auto refuse = [&](const std::string& why) {
    if (error) *error = "the challenge link " + shortQuote(text) + " " + why;
    return std::nullopt;
  };
  std::vector<std::string_view> fields;
  for (size_t from = 0;;) {
    size_t dash = text.find('-', from);
    fields.push_back(text.substr(from, dash == std::string_view::npos ? dash : dash - from));
    if (dash == std::string_view::npos) break;
    from = dash + 1;
  }
  // The format first: a newer game's link is told apart from a broken one.
  std::optional<int> format = decimal(fields[0], 999999);
  if (!format) return refuse("is not a Fletch challenge (it should begin with its format number)");
  if (*format != kFormat)
    return refuse(
        fmt::format("is of format {}, which this version of Fletch cannot play (it plays "
                    "format {}): a newer version made it",
                    *format, kFormat));
  if (fields.size() != 7) return refuse("is incomplete or has extra parts");
  size_t bodyEnd = text.size() - fields[6].size() - 1;
  if (fields[6].size() != size_t(kCheckChars) || checkOf(text.substr(0, bodyEnd)) != fields[6])
    return refuse("is damaged (its check does not match: a character was changed or lost)");

  ChallengeDuel d;
  std::optional<int> level = decimal(fields[1], 3);
  if (!level) return refuse("names no rival level");
  d.level = *level;
  auto skill = EnemyController::enemySkillLevels(d.level);
  std::optional<int> x = decimal(fields[2], 59);
  // The wind is drawn below the level's limit; a level without wind has none.
  std::optional<int> wind = decimal(fields[3], std::max(0, EnemyController::windLimit(skill) - 1));
  std::optional<int> throws = decimal(fields[4], kMaxThrows);
  if (!x || *x < 15) return refuse("puts the rival where it never stands");
  if (!wind) return refuse("has a wind that the rival's level never blows");
  if (!throws || *throws < 1) return refuse("has no throws to beat");
  d.startX = *x;
  d.wind = *wind;
  d.throws = *throws;
  std::string_view turns = fields[5];
  if (turns.size() % kTurnChars != 0 || turns.size() / kTurnChars > kMaxTurns)
    return refuse("has throws of the rival cut short");
  for (size_t i = 0; i < turns.size(); i += kTurnChars) {
    std::optional<uint64_t> step = fromBase36(turns.substr(i, kAimChars));
    char back = turns[i + kAimChars];
    bool stepBack = back == '0' || (back >= '4' && back <= '8');
    if (!step || *step > Random::kFloatSteps || !stepBack)
      return refuse("has a throw of the rival that it never throws");
    d.turns.push_back({uint32_t(*step), back - '0'});
  }
  return d;
}

}  // namespace fletch
