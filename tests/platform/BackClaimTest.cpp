// Back (Escape, a phone's Back, a browser's Back) is claimed frame by frame by whatever would
// act on it; where nothing does, it leaves the app or the page.
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/input/InputFilter.h"
#include "tests/support/MatchFixture.h"

namespace fletch::test {
namespace {

class Cover : public InputFilter {
 public:
  bool beginFrame() override { return false; }
  bool swallow(const InputEvent&) override { return up; }
  bool takesBack() const override { return up; }
  bool up = false;
};

TEST(BackClaim, AClaimLastsOneFrameAndAFilterThatTakesBackClaimsItWhileItIsUp) {
  Input in;
  EXPECT_FALSE(in.backClaimed());
  in.claimBack();
  EXPECT_TRUE(in.backClaimed());  // asked between this frame and the next
  in.beginFrame();
  EXPECT_FALSE(in.backClaimed());
  Cover cover;
  in.setFilter(&cover);
  EXPECT_FALSE(in.backClaimed());
  cover.up = true;
  EXPECT_TRUE(in.backClaimed());
  in.setFilter(nullptr);
}

TEST(BackClaim, AMatchAndTheArmouryTakeBackAndTheMenuLeavesItToThePhone) {
  struct Case {
    const char* scene;
    int mode;
    bool taken;
  } cases[] = {{"Game", 1, true}, {"BirdHunt", 2, true}, {"Armoury", 0, true}, {"Menu", 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    TestEngine t;
    loadWithMode(t, c.scene, c.mode);
    t.step(3);
    EXPECT_EQ(t->input().backClaimed(), c.taken);
  }
}

}  // namespace
}  // namespace fletch::test
