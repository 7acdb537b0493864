// A won duel ends with a fanfare and a burst of confetti as the results come to rest; a lost
// one does not.
#include <gtest/gtest.h>

#include "game/feedback/WinCelebration.h"
#include "platform/audio/AudioSource.h"
#include "tests/support/MatchFixture.h"

namespace fletch::test {
namespace {

int confettiPieces(TestEngine& t) {
  int n = 0;
  for (const auto& o : t.scene().objects()) n += o->name() == "Confetti" && !o->isGone();
  return n;
}

TEST(WinCelebration, TheBurstSpreadsUpAndOutToBothSides) {
  const int count = 28;
  int left = 0, right = 0;
  for (int i = 0; i < count; ++i) {
    glm::vec3 v = WinCelebration::pieceVelocity(i, count, 7);
    EXPECT_GT(v.y, 0) << i;
    EXPECT_LE(glm::length(v), 7.0f + 1e-4f);
    (v.x < 0 ? left : right) += 1;
  }
  EXPECT_EQ(left, count / 2);
  EXPECT_EQ(right, count / 2);
}

TEST(WinCelebration, AWinCelebratesOnceAsTheResultsComeToRestALossDoesNot) {
  for (bool won : {true, false}) {
    SCOPED_TRACE(won ? "won" : "lost");
    TestEngine t;
    loadWithMode(t, "Game", 1);
    waitForStart(t);
    if (won) {
      enemyArcher(t).enemyCurrentHealth = 0;
    } else {
      playerArcher(t).playerCurrentHealth = 0;
    }
    auto& party = t.object("WinCelebration").need<WinCelebration>();
    t.stepSeconds(1.5);  // the panel is still sliding in
    ASSERT_TRUE(t.object("GameOver").activeSelf());
    EXPECT_FALSE(party.celebrated());
    t.stepSeconds(0.6);
    EXPECT_EQ(party.celebrated(), won);
    EXPECT_EQ(confettiPieces(t), won ? party.pieces : 0);
    auto& voice = t.object("WinCelebration").need<AudioSource>();
    EXPECT_EQ(voice.isPlaying(), won);
    if (won) {
      EXPECT_EQ(voice.clip(), party.winSfx);
    }
    // The pieces fall away and the burst does not come again.
    t.stepSeconds(3);
    EXPECT_EQ(confettiPieces(t), 0);
  }
}

}  // namespace
}  // namespace fletch::test
