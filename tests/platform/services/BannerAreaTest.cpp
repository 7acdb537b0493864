// The banner's corner: 320 x 50 pixels at 720 pixels of screen height, in the top-right corner,
// scaled with the height at every phone ratio.
#include <gtest/gtest.h>

#include "platform/services/BannerArea.h"

namespace fletch {
namespace {

TEST(BannerArea, SitsInTheTopRightCornerScaledWithTheScreenHeight) {
  struct Case {
    glm::ivec2 screen;
    glm::vec2 min, max;
  } cases[] = {
      {{1280, 720}, {960, 670}, {1280, 720}},      // 16:9 reference
      {{1080, 720}, {760, 670}, {1080, 720}},      // 3:2
      {{2340, 1080}, {1860, 1005}, {2340, 1080}},  // 19.5:9 phone
      {{640, 360}, {480, 335}, {640, 360}},        // half size
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.x << " x " << c.screen.y);
    ScreenRect r = bannerScreenRect(c.screen);
    EXPECT_FLOAT_EQ(r.min.x, c.min.x);
    EXPECT_FLOAT_EQ(r.min.y, c.min.y);
    EXPECT_FLOAT_EQ(r.max.x, c.max.x);
    EXPECT_FLOAT_EQ(r.max.y, c.max.y);
    EXPECT_FLOAT_EQ(r.size().x / r.size().y, 320.0f / 50.0f);
  }
}

TEST(BannerArea, ContainsItsEdgesAndNothingOutside) {
  ScreenRect r = bannerScreenRect({1280, 720});
  EXPECT_TRUE(r.contains({960, 670}));
  EXPECT_TRUE(r.contains({1280, 720}));
  EXPECT_TRUE(r.contains({1100, 700}));
  EXPECT_FALSE(r.contains({959, 700}));
  EXPECT_FALSE(r.contains({1100, 669}));
}

}  // namespace
}  // namespace fletch
