// The text of a challenge link: what is written is read back the same, and a link that was
// cut, changed, made by a newer game or never made by one is refused with a message that
// quotes it.
#include <gtest/gtest.h>

#include "game/match/ChallengeLink.h"
#include "platform/core/Random.h"

namespace fletch {
namespace {

ChallengeDuel sample() {
  ChallengeDuel d;
  d.level = 2;
  d.startX = 37;
  d.wind = 2;
  d.throws = 4;
  d.turns = {{0, 0}, {Random::kFloatSteps, 5}, {8388608, 0}, {123456, 8}};
  return d;
}

TEST(ChallengeLink, WhatIsWrittenReadsBackTheSame) {
  ChallengeDuel none = sample();
  none.turns.clear();
  none.throws = 1;
  ChallengeDuel easy = sample();
  easy.level = 0;
  easy.wind = 19;
  easy.startX = 59;
  easy.throws = ChallengeLink::kMaxThrows;
  ChallengeDuel robin = sample();
  robin.level = 3;
  robin.wind = 0;
  robin.startX = 15;
  ChallengeDuel longest = sample();
  longest.turns.assign(ChallengeLink::kMaxTurns, {4242, 4});
  for (const ChallengeDuel& d : {sample(), none, easy, robin, longest}) {
    std::string text = ChallengeLink::encode(d);
    std::string error;
    std::optional<ChallengeDuel> back = ChallengeLink::decode(text, &error);
    ASSERT_TRUE(back) << text << ": " << error;
    EXPECT_EQ(*back, d) << text;
    EXPECT_TRUE(text.starts_with("1-")) << "the format number comes first";
    // Only what a web address's query carries as it is.
    EXPECT_EQ(text.find_first_not_of("0123456789abcdefghijklmnopqrstuvwxyz-"), std::string::npos)
        << text;
  }
  // Each throw in six characters: its aim step in base 36, then its step back.
  std::string text = ChallengeLink::encode(sample());
  EXPECT_EQ(text.substr(0, text.size() - 4), "1-2-37-2-4-0000009zlds54zsow002n9c8-");
  // More throws than a link holds: the first ones are kept.
  ChallengeDuel tooLong = sample();
  tooLong.turns.assign(ChallengeLink::kMaxTurns + 5, {7, 0});
  std::optional<ChallengeDuel> cut = ChallengeLink::decode(ChallengeLink::encode(tooLong), nullptr);
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->turns.size(), ChallengeLink::kMaxTurns);
  // The rival's own numbers after the link's throws are the link's: one seed per duel.
  EXPECT_EQ(ChallengeLink::seedOf(sample()), ChallengeLink::seedOf(sample()));
  EXPECT_NE(ChallengeLink::seedOf(sample()), ChallengeLink::seedOf(none));
}

TEST(ChallengeLink, BadLinksAreRefusedWithTheirTextQuoted) {
  std::string good = ChallengeLink::encode(sample());
  std::string changed = good;
  changed[14] = changed[14] == '0' ? '1' : '0';  // one character of the throws
  ChallengeDuel windy = sample();
  windy.level = 3;  // Robinhood never has wind
  ChallengeDuel near = sample();
  near.startX = 14;
  ChallengeDuel noThrows = sample();
  noThrows.throws = 0;
  ChallengeDuel odd = sample();
  odd.turns[1].stepBack = 3;  // a step back is 4 to 8 units
  ChallengeDuel wild = sample();
  wild.turns[0].aimStep = Random::kFloatSteps + 1;
  struct Case {
    std::string text;
    const char* says;
  } cases[] = {
      {"", "is not a Fletch challenge"},
      {"hello", "is not a Fletch challenge"},
      {"-1-2-3", "is not a Fletch challenge"},
      {"2-0-20-1-3--abcd", "is of format 2, which this version of Fletch cannot play"},
      {"17-anything at all", "is of format 17"},
      {good.substr(0, good.size() - 1), "is damaged"},
      {changed, "is damaged"},
      {good + "-x", "is incomplete or has extra parts"},
      {"1-2-37", "is incomplete or has extra parts"},
      {"1-2-37-2-4-000000-zzzz", "is damaged"},
      {ChallengeLink::encode(windy), "has a wind that the rival's level never blows"},
      {ChallengeLink::encode(near), "puts the rival where it never stands"},
      {ChallengeLink::encode(noThrows), "has no throws to beat"},
      {ChallengeLink::encode(odd), "has a throw of the rival that it never throws"},
      {ChallengeLink::encode(wild), "has a throw of the rival that it never throws"},
      {"1-\x1b[2J-\n", "is incomplete"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ChallengeLink::decode(c.text, &error)) << c.text;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_TRUE(error.starts_with("the challenge link \"")) << error;
    // Outside text is quoted: nothing in it reaches the terminal or starts a line.
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    EXPECT_EQ(error.find('\x1b'), std::string::npos) << error;
  }
  std::string error;
  ChallengeLink::decode(std::string(5000, '1'), &error);
  EXPECT_LT(error.size(), 200u) << "a huge link is cut short in the message";
}

}  // namespace
}  // namespace fletch
