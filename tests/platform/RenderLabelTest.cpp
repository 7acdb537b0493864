// Text labels: glyphs made again only when needed, placed by their alignment, and made at the
// pixel size they are shown at.
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/TextLabel.h"
#include "tests/platform/RenderFixtures.h"

namespace fletch::test {
namespace {

std::string labelObject(const std::string& fields, const std::string& extra = "") {
  return R"({"name": "L")" + extra + R"(, "components": [{"type": "TextLabel")" + fields + "}]}";
}

TEST(RenderLabel, GlyphsAreMadeAgainOnlyWhenTheTextOrItsSizeChanges) {
  TestEngine t;
  useHeadless(t);
  t.loadJson("Label", sceneWith(labelObject(R"(, "text": "12")")));
  TextLabel& label = t.object("L").need<TextLabel>();
  EXPECT_EQ(label.renderCount(), 1);
  t.step(5);
  label.setText("12");
  label.setColor({1, 0, 0, 1});
  t.step(3);
  EXPECT_EQ(label.renderCount(), 1) << "same text, only a new colour";
  label.setText("13");
  EXPECT_EQ(label.renderCount(), 1) << "nothing is made before it is drawn";
  t.step(3);
  EXPECT_EQ(label.renderCount(), 2);
  label.setFontSize(2);
  t.step();
  EXPECT_EQ(label.renderCount(), 3);
  t.object("L").setActive(false);
  t.step(2);
  t.object("L").setActive(true);
  t.step();
  EXPECT_EQ(label.renderCount(), 3) << "switching the object off and on keeps the glyphs";
  // A zoom shows the text at another pixel size: it is made again at that size.
  t.object("Main Camera").need<Camera>().setOrthographicSize(2.5f);
  t.step(2);
  EXPECT_EQ(label.renderCount(), 4);
}

// The duel's flight inset shows some of the main camera's labels at another size in the same
// frame: each size keeps glyphs of its own, from frame to frame.
TEST(RenderLabel, TwoCamerasShowingOneLabelAtTwoSizesKeepBothGlyphs) {
  TestEngine t;
  useHeadless(t);
  // The inset sees 10 units in 90 pixels (9 a unit), the main camera 18 a unit.
  std::string inset =
      R"({"name": "Inset", "position": [0, 0, -10], "components": [{"type": "Camera", )"
      R"("depth": 0.5, "orthographicSize": 5, "viewport": [0.5, 0, 0.5, 0.5]}]})";
  t.loadJson("TwoSizes", sceneWith(inset + ", " +
                                   labelObject(R"(, "text": "HH")", R"(, "position": [0, 2, 0])")));
  ASSERT_EQ(t->lastLoadError(), "");
  const TextLabel& label = t.object("L").need<TextLabel>();
  for (int frame = 0; frame < 3; ++frame) {
    SCOPED_TRACE(frame);
    Shot shot = shoot(t);
    EXPECT_TRUE(shot.anyBright(140, 115, 180, 137)) << "the main camera's view of it";
    EXPECT_TRUE(shot.anyBright(225, 55, 255, 71)) << "the inset's";
    EXPECT_EQ(label.renderCount(), 2) << "one texture a size, kept";
  }
  for (const auto& l : t.log().lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
}

TEST(RenderLabel, TextLongerThanItsMaximumWidthIsDrawnSmallerToFit) {
  // 18 pixels per unit: a limit of 4 units is 72 pixels, centred on x = 160.
  struct Case {
    const char* text;
    const char* maxWidth;
    bool spills;
  };
  const Case cases[] = {{"HHHHHHHHHHHH", "0", true},
                        {"HHHHHHHHHHHH", "4", false},
                        {"Did you have a good hunt?", "4", false},
                        {"HH", "4", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " within " + c.maxWidth);
    TestEngine t;
    useHeadless(t);
    t.loadJson("Fit", sceneWith(labelObject(R"(, "text": ")" + std::string(c.text) +
                                            R"(", "fontSize": 1, "maxWidth": )" + c.maxWidth)));
    ASSERT_EQ(t->lastLoadError(), "");
    Shot shot = shoot(t);
    EXPECT_TRUE(shot.anyBright(140, 60, 180, 120)) << "the text is drawn";
    bool outside = shot.anyBright(0, 0, 123, 180) || shot.anyBright(198, 0, 320, 180);
    EXPECT_EQ(outside, c.spills);
  }
  // A short text keeps its size: the limit only ever shrinks.
  TestEngine t;
  useHeadless(t);
  t.loadJson("Short", sceneWith(labelObject(R"(, "text": "HH", "fontSize": 1, "maxWidth": 4)")));
  auto rows = shoot(t).brightRows();
  TestEngine u;
  useHeadless(u);
  u.loadJson("Free", sceneWith(labelObject(R"(, "text": "HH", "fontSize": 1)")));
  EXPECT_EQ(shoot(u).brightRows(), rows);
}

TEST(RenderLabel, AlignmentPlacesTheTextAroundItsObject) {
  struct Case {
    const char* align;
    bool leftOfAnchor, rightOfAnchor;
  };
  const Case cases[] = {{"left", false, true}, {"center", true, true}, {"right", true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.align);
    TestEngine t;
    useHeadless(t);
    t.loadJson("Align", sceneWith(labelObject(R"(, "text": "HHHH", "align": ")" +
                                              std::string(c.align) + "\"")));
    ASSERT_EQ(t->lastLoadError(), "");
    Shot shot = shoot(t);
    EXPECT_EQ(shot.anyBright(100, 80, 158, 100), c.leftOfAnchor);
    EXPECT_EQ(shot.anyBright(162, 80, 220, 100), c.rightOfAnchor);
  }
}

TEST(RenderLabel, TextIsDrawnAtTheSizeItIsShown) {
  // One world unit of line height is 18 pixels at size 5 and 36 at size 2.5; capitals fill
  // about 0.63 of a DejaVu line, and the glyph texture is made anew, not stretched.
  for (float size : {5.0f, 2.5f}) {
    SCOPED_TRACE(size);
    TestEngine t;
    useHeadless(t);
    t.loadJson("Size",
               sceneWith(labelObject(R"(, "text": "HIH", "color": [1, 1, 1, 1])"), 0, 0, size));
    Shot shot = shoot(t);
    auto [lo, hi] = shot.brightRows();
    float line = 180 / (2 * size);
    EXPECT_NEAR(hi + 1 - lo, 0.63f * line, 0.1f * line + 1);
    EXPECT_NEAR((lo + hi + 1) * 0.5f, 90, 0.2f * line) << "vertically centred";
    EXPECT_EQ(t.object("L").need<TextLabel>().renderCount(), 1);
  }
}

TEST(RenderLabel, TurnedLabelRunsAlongItsObject) {
  TestEngine t;
  useHeadless(t);
  t.loadJson("Turned",
             sceneWith(labelObject(R"(, "text": "HHHHHH")", R"(, "rotation": [0, 0, 90])")));
  Shot shot = shoot(t);
  auto [lo, hi] = shot.brightRows();
  EXPECT_GT(hi - lo, 50) << "six letters now stand upright";
  EXPECT_FALSE(shot.anyBright(0, 0, 140, 180));
  EXPECT_FALSE(shot.anyBright(180, 0, 320, 180));
}

TEST(RenderLabel, ColourTintsAndLayersApply) {
  TestEngine t;
  useHeadless(t);
  t.loadJson(
      "Tint",
      sceneWith(labelObject(R"(, "text": "HHHH", "color": [0, 1, 0, 1], "fontSize": 2)") + ", " +
                labelObject(R"(, "text": "HHHH", "fontSize": 2)",
                            R"(, "layer": "UI", "position": [0, 3, 0])")));
  Shot shot = shoot(t);
  bool green = false;
  for (int x = 130; x < 190; ++x) green = green || shot.at(x, 90) == kGreen;
  EXPECT_TRUE(green);
  EXPECT_FALSE(shot.anyBright(0, 90 + 40, 320, 180)) << "the UI label is not the main camera's";
}

TEST(RenderLabel, BadFieldsAreRefused) {
  TestEngine t;
  t.loadJson("BadAlign", sceneWith(labelObject(R"(, "align": "middle")")));
  EXPECT_NE(t->lastLoadError().find("TextLabel.align: expected one of left, center, right"),
            std::string::npos)
      << t->lastLoadError();
  t.loadJson("BadText", sceneWith(labelObject(R"(, "text": 5)")));
  EXPECT_NE(t->lastLoadError().find("TextLabel.text: expected a string"), std::string::npos)
      << t->lastLoadError();
}

TEST(RenderLabel, ATextTooLargeToDrawGivesOneShortErrorWithItsReason) {
  TestEngine t;
  useHeadless(t);
  t.loadJson("Huge", sceneWith(labelObject(R"(, "text": "short")")));
  t.object("L").need<TextLabel>().setText(std::string(1000000, 'W'));
  shoot(t);
  t.step(3);
  std::vector<std::string> errors;
  for (const auto& l : t.log().lines())
    if (l.level == LogLevel::Error) errors.push_back(l.text);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_LT(errors[0].size(), 300u) << errors[0].substr(0, 300);
  EXPECT_NE(errors[0].find("\"WWWWWWWWWW"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("(1000000 bytes)"), std::string::npos) << errors[0];
  // The reason is there: the line does not end at the colon.
  EXPECT_GT(errors[0].size(), errors[0].rfind(": ") + 2) << errors[0];
}

}  // namespace
}  // namespace fletch::test
