// The heads-up display at every screen shape from 3:2 tablets to 19.5:9 phones: every piece
// on the screen, none under the banner's corner, and the groups clear of one another; and
// every button of the menu, the pause screen, the armoury and the results big enough for a
// thumb, apart from its neighbours and clear of a phone's notch.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "game/feedback/TurnCue.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/ScreenAnchor.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"
#include "platform/services/BannerArea.h"
#include "tests/support/DuelFixture.h"
#include "tests/support/MatchFixture.h"
#include "tests/support/SpriteBounds.h"

namespace fletch::test {
namespace {

// 3:2, 16:10, 16:9 at two densities, 18:9, 19.5:9 at two densities.
const glm::ivec2 kScreens[] = {{900, 600},  {1280, 800}, {1280, 720}, {1920, 1080},
                               {1440, 720}, {1560, 720}, {2340, 1080}};

bool overlap(const ScreenRect& a, const ScreenRect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

std::string describe(const ScreenRect& r) {
  return testing::PrintToString(std::vector<float>{r.min.x, r.min.y, r.max.x, r.max.y});
}

// Shows everything the HUD can show at once (aim readout, distance box) and places it.
void showWholeHud(TestEngine& t) {
  for (const auto& o : t.scene().objects())
    if (o->layer() == t->settings().layerIndex("UI") || o->name() == "PauseBtn") o->setActive(true);
  for (const auto& o : t.scene().objects())
    if (auto* a = o->getComponent<ScreenAnchor>()) a->place();
}

struct Layout {
  const char* scene;
  int mode;
  // Groups of objects that belong together (a bar lies on its frame); no piece of one group
  // may overlap a piece of another.
  std::map<std::string, std::vector<std::string>> groups;
};

const Layout kLayouts[] = {
    {"Game",
     1,
     {{"pause", {"PauseBtn"}},
      {"player", {"PlayerIcon", "PlayerFrame", "PlayerBar"}},
      {"rival", {"EnemyIcon", "EnemyFrame", "EnemyBar"}},
      {"distance", {"EnemyPanel"}},
      {"aim", {"AimInfo"}},
      {"turn", {"TurnCue"}},
      {"wind", {"Wind"}},
      {"flight inset", {"InsetFrame"}}}},
    {"BirdHunt",
     2,
     {{"pause", {"PauseBtn"}},
      {"player", {"PlayerIcon"}},
      {"birds", {"Birds"}},
      {"clock", {"Timer"}},
      {"aim", {"AimInfo"}}}},
};

TEST(HudLayout, EveryPieceIsOnScreenClearOfTheBannerAndOfTheOthersAtEveryShape) {
  for (const Layout& layout : kLayouts) {
    for (glm::ivec2 screen : kScreens) {
      SCOPED_TRACE(testing::Message() << layout.scene << " at " << screen.x << " x " << screen.y);
      TestEngine t;
      t->setScreenSize(screen);
      loadWithMode(t, layout.scene, layout.mode);
      t.step();
      showWholeHud(t);
      const Camera& ui = t.object("UICamera").need<Camera>();
      const Camera& main = t.object("Main Camera").need<Camera>();
      const ScreenRect banner = bannerScreenRect(screen);
      const ScreenRect whole{glm::vec2(0), glm::vec2(screen)};
      std::map<std::string, std::vector<ScreenRect>> groupRects;
      for (const auto& [group, names] : layout.groups) {
        for (const std::string& name : names) {
          GameObject& o = t.object(name);
          ScreenRect r = spriteBounds(o, name == "PauseBtn" ? main : ui);
          ASSERT_LT(r.min.x, r.max.x) << name << " draws nothing";
          EXPECT_TRUE(whole.contains(r.min) && whole.contains(r.max))
              << name << " leaves the screen: " << describe(r);
          EXPECT_FALSE(overlap(r, banner)) << name << " is under the banner: " << describe(r);
          groupRects[group].push_back(r);
        }
      }
      for (auto a = groupRects.begin(); a != groupRects.end(); ++a)
        for (auto b = std::next(a); b != groupRects.end(); ++b)
          for (const ScreenRect& ra : a->second)
            for (const ScreenRect& rb : b->second)
              EXPECT_FALSE(overlap(ra, rb)) << a->first << " " << describe(ra) << " overlaps "
                                            << b->first << " " << describe(rb);
    }
  }
}

// A thumb's size at a phone's 844 x 390 CSS pixels (Android's 48 dp and Apple's 44 pt are
// about this), and the gap between two targets, as shares of the screen's height.
constexpr float kThumb = 44.0f / 390.0f;
constexpr float kGap = 8.0f / 390.0f;

struct Shape {
  glm::ivec2 pixels;
  Screen::Insets safe;
};

// The HUD's shapes, and phones held sideways with a notch each side and a home bar below.
std::vector<Shape> tapShapes() {
  std::vector<Shape> out;
  for (glm::ivec2 s : kScreens) out.push_back({s, {}});
  const Screen::Insets notch{47.0f / 844, 21.0f / 390, 47.0f / 844, 0};
  out.push_back({{1688, 780}, notch});
  out.push_back({{2532, 1170}, notch});
  out.push_back({{2400, 1080}, {0.04f, 0, 0, 0}});  // a punch hole on one side
  return out;
}

struct Target {
  std::string name;
  ScreenRect rect;
};

// The buttons a tap can reach now: active objects on the "Buttons" layer with a box collider,
// as the main camera (whose ray the taps cast) draws the box.
std::vector<Target> tapTargets(TestEngine& t) {
  const Camera* main = Camera::main(t.scene());
  EXPECT_NE(main, nullptr);
  std::vector<Target> out;
  if (!main) return out;
  const int buttons = t->settings().layerIndex("Buttons");
  for (const auto& o : t.scene().objects()) {
    auto* box = o->getComponent<BoxCollider>();
    if (o->layer() != buttons || !box || !box->enabled() || !o->activeInHierarchy()) continue;
    glm::vec3 half = box->size() * o->transform().lossyScale() * 0.5f;
    glm::vec3 c = o->transform().position() + box->center();
    glm::vec2 a = main->worldToScreenPoint(c - half), b = main->worldToScreenPoint(c + half);
    out.push_back({o->name(), {glm::min(a, b), glm::max(a, b)}});
  }
  return out;
}

struct Screenful {
  const char* what;
  void (*open)(TestEngine&);
  // The buttons it must show, at least.
  std::vector<std::string> expected;
};

const Screenful kScreenfuls[] = {
    {"the menu",
     [](TestEngine& t) { loadWithMode(t, "Menu", 0); },
     {"Easy", "Normal", "Hard", "Robinhood", "Button-01", "Button-02", "Button-Armoury",
      "MoreGames", "Button-03", "Button-Daily"}},
    {"the pause screen",
     [](TestEngine& t) {
       loadWithMode(t, "Game", 1);
       t.step();
       t.pressKey(Key::P);
       t.step(2);
     },
     {"ResumeBtn", "RestartBtn", "MenuBtn", "SoundBtn"}},
    {"the armoury",
     [](TestEngine& t) { loadWithMode(t, "Armoury", 0); },
     {"Button-Back", "Action"}},
    {"the results",
     [](TestEngine& t) {
       loadWithMode(t, "BirdHunt", 2);
       GameController::gameTimer = float(t->time().sinceSceneLoad() + 0.5);
       t.stepSeconds(4);
     },
     {"Button-Menu", "Button-Retry", "Button-Play"}},
};

TEST(HudLayout, EveryButtonIsThumbSizedApartFromItsNeighboursAndInsideTheSafeAreaAtEveryShape) {
  for (const Screenful& screenful : kScreenfuls) {
    for (const Shape& shape : tapShapes()) {
      SCOPED_TRACE(testing::Message()
                   << screenful.what << " at " << shape.pixels.x << " x " << shape.pixels.y
                   << (shape.safe == Screen::Insets{} ? "" : ", notched"));
      TestEngine t;
      t->setScreenSize(shape.pixels);
      t->setSafeInsets(shape.safe);
      screenful.open(t);
      t.step(2);
      const float h = float(shape.pixels.y);
      const glm::vec4 safe = t.scene().systems().screen.safeRect();
      std::vector<Target> targets = tapTargets(t);
      for (const std::string& name : screenful.expected)
        EXPECT_TRUE(std::any_of(targets.begin(), targets.end(),
                                [&](const Target& x) { return x.name == name; }))
            << name << " is not on the screen";
      for (const Target& x : targets) {
        glm::vec2 size = x.rect.max - x.rect.min;
        EXPECT_GE(size.y, kThumb * h - 0.5f) << x.name << " is " << size.y << " px high";
        EXPECT_GE(size.x, kThumb * h - 0.5f) << x.name << " is " << size.x << " px wide";
        EXPECT_TRUE(x.rect.min.x >= safe.x - 0.5f && x.rect.min.y >= safe.y - 0.5f &&
                    x.rect.max.x <= safe.z + 0.5f && x.rect.max.y <= safe.w + 0.5f)
            << x.name << " leaves the safe area: " << describe(x.rect);
      }
      for (size_t i = 0; i < targets.size(); ++i)
        for (size_t j = i + 1; j < targets.size(); ++j) {
          const ScreenRect &a = targets[i].rect, &b = targets[j].rect;
          float gap = std::max(
              {a.min.x - b.max.x, b.min.x - a.max.x, a.min.y - b.max.y, b.min.y - a.max.y});
          EXPECT_GE(gap, kGap * h - 0.5f)
              << targets[i].name << " " << describe(a) << " and " << targets[j].name << " "
              << describe(b) << " are " << gap << " px apart";
        }
    }
  }
}

TEST(HudLayout, AMissNeverCoversTheTurnBannerThatComesUpWithIt) {
  // The player's miss hands the turn over: "short by N m" rises over the landing while
  // "Rival's turn" comes up and the camera glides to the rival.
  for (glm::ivec2 screen : kScreens) {
    SCOPED_TRACE(testing::Message() << screen.x << " x " << screen.y);
    TestEngine t;
    t->setScreenSize(screen);
    startDuel(t, 20);
    Ref<GameObject> p = &throwWeapon(t, "arrow", 0, {8, -3, 0}, {0, -6, 0});
    GameController::isArrowInScene = true;
    const Camera& ui = t.object("UICamera").need<Camera>();
    const Camera& main = t.object("Main Camera").need<Camera>();
    const TurnCue& cue = t.object("TurnCue").need<TurnCue>();
    int seen = 0;
    for (int frame = 0; frame < 200; ++frame) {
      t.step();
      GameObject* popup = t.scene().find("Popup");
      if (!popup || !cue.showing()) continue;
      const auto& text = popup->need<TextLabel>();
      if (text.text().find(" by ") == std::string::npos) continue;
      ++seen;
      // The line's box: its height, and as wide as its letters at most.
      float ppu = main.pixelsPerUnit();
      glm::vec2 c = main.worldToScreenPoint(popup->transform().position());
      glm::vec2 half(0.35f * text.fontSize() * float(text.text().size()), 0.5f * text.fontSize());
      ScreenRect line{c - half * ppu, c + half * ppu};
      ScreenRect banner = spriteBounds(t.object("TurnCue"), ui, true);
      ASSERT_FALSE(overlap(line, banner)) << "frame " << frame << ": " << text.text() << " "
                                          << describe(line) << ", banner " << describe(banner);
    }
    EXPECT_GT(seen, 30) << "the miss and the banner were up together";
  }
}

TEST(HudLayout, TheDistanceBoxNeverCoversTheRival) {
  // The camera's opening pan passes over the rival while the box is shown: at no frame of it
  // may the box lie over him.
  for (glm::ivec2 screen : {glm::ivec2(900, 600), glm::ivec2(1560, 720)}) {
    SCOPED_TRACE(testing::Message() << screen.x << " x " << screen.y);
    TestEngine t;
    t->setScreenSize(screen);
    loadWithMode(t, "Game", 1);
    const Camera& ui = t.object("UICamera").need<Camera>();
    const Camera& main = t.object("Main Camera").need<Camera>();
    int checked = 0;
    while (!GameController::gameIsStarted && checked < 900) {
      t.step();
      ++checked;
      GameObject& box = t.object("Box");
      if (!box.activeInHierarchy()) continue;
      ScreenRect boxRect = spriteBounds(box, ui);
      ScreenRect rival = spriteBounds(t.object("Enemy"), main);
      ASSERT_FALSE(overlap(boxRect, rival))
          << "frame " << checked << ": box " << describe(boxRect) << ", rival " << describe(rival);
    }
    EXPECT_TRUE(GameController::gameIsStarted);
  }
}

TEST(HudLayout, TheHuntsHeadlineIsHeldInsideItsPanel) {
  // "Did you have a good hunt?" at the headline's size is wider than the panel: the label's
  // width limit (drawn smaller to fit, see the label tests) keeps it inside the frame.
  TestEngine t;
  loadWithMode(t, "BirdHunt", 2);
  GameController::gameTimer = float(t->time().sinceSceneLoad() + 0.5);
  t.stepSeconds(1.5);
  ASSERT_EQ(labelText(t, "Headline"), "Did you have a good hunt?");
  const TextLabel& headline = t.object("Headline").need<TextLabel>();
  float panel = t.object("GameOver").findChild("Panel")->need<SpriteRenderer>().size().x;
  EXPECT_GT(headline.maxWidth(), 0.0f);
  // Half a unit each side for the panel's wooden frame.
  EXPECT_LE(headline.maxWidth(), panel - 1.0f);
}

}  // namespace
}  // namespace fletch::test
