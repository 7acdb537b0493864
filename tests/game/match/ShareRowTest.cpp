// The results' share row: after a won duel CHALLENGE shows the link to the same duel and copies
// it, COPY copies again; a lost duel offers nothing to send; a daily's row holds its share line.
#include <gtest/gtest.h>

#include "game/match/ChallengeLink.h"
#include "game/match/ChosenDuel.h"
#include "game/match/ShareRow.h"
#include "platform/services/DesktopClipboard.h"
#include "tests/support/DuelFixture.h"

namespace fletch::test {
namespace {

const std::string& copied(TestEngine& t) {
  return dynamic_cast<DesktopClipboard&>(t->clipboard()).lastCopied();
}

// Ends the duel (won or lost) and waits for the results to come to rest.
void finish(TestEngine& t, bool won) {
  GameController::playerArrowShot = 3;
  if (won)
    enemyArcher(t).enemyCurrentHealth = 0;
  else
    playerArcher(t).playerCurrentHealth = 0;
  t.stepSeconds(2.5);
  ASSERT_TRUE(t.object("GameOver").activeSelf());
}

TEST(ShareRow, AWonDuelsChallengeShowsAndCopiesTheLinkAndCopyCopiesItAgain) {
  TestEngine t;
  ChosenDuel::linkPrefix = "fletch --duel ";
  startDuel(t, 27);
  finish(t, true);
  EXPECT_EQ(labelText(t, "Line"), "Dare a friend to beat 3 throws");
  EXPECT_FALSE(t.object("Button-Copy").activeSelf());
  ASSERT_TRUE(t.object("Button-Challenge").activeSelf());
  EXPECT_EQ(t.object("Button-Challenge").transform().localPosition().x, 0.0f) << "alone: centred";
  t.tap("Button-Challenge");
  const ShareRow& row = t.object("ShareRow").need<ShareRow>();
  std::optional<ChallengeDuel> duel = ChallengeLink::decode(row.challengeLink(), nullptr);
  ASSERT_TRUE(duel) << row.challengeLink();
  EXPECT_EQ(duel->throws, 3);
  EXPECT_EQ(duel->level, int(enemyArcher(t).enemySkill));
  EXPECT_EQ(labelText(t, "Line"), "fletch --duel " + row.challengeLink());
  EXPECT_EQ(copied(t), labelText(t, "Line"));
  EXPECT_EQ(labelText(t, "Status"), ShareRow::kCopiedText);
  EXPECT_FALSE(t.object("Button-Challenge").activeSelf());
  ASSERT_TRUE(t.object("Button-Copy").activeSelf());
  dynamic_cast<DesktopClipboard&>(t->clipboard()).copy("something else");
  t.tap("Button-Copy");
  EXPECT_EQ(copied(t), "fletch --duel " + row.challengeLink());
}

TEST(ShareRow, ALostDuelOffersNothingToSend) {
  TestEngine t;
  startDuel(t, 27);
  finish(t, false);
  EXPECT_EQ(labelText(t, "Line"), "");
  EXPECT_FALSE(t.object("Button-Copy").activeSelf());
  EXPECT_FALSE(t.object("Button-Challenge").activeSelf());
  EXPECT_TRUE(t.object("ShareRow").need<ShareRow>().challengeLink().empty());
}

TEST(ShareRow, ADailysRowHoldsItsShareLineAndCopyCopiesIt) {
  TestEngine t;
  ChosenDuel::setToday(CalendarDate::parse("2027-01-06"));
  ChosenDuel::chooseDaily();
  startDuel(t, 27);
  finish(t, false);
  EXPECT_EQ(labelText(t, "Line"), "Fletch daily 2027-01-06: lost after 3 throws, 0 hits");
  EXPECT_FALSE(t.object("Button-Challenge").activeSelf()) << "a lost daily dares no one";
  t.tap("Button-Copy");
  EXPECT_EQ(copied(t), "Fletch daily 2027-01-06: lost after 3 throws, 0 hits");
  ChosenDuel::chooseComputer();
  ChosenDuel::setToday(std::nullopt);
}

}  // namespace
}  // namespace fletch::test
