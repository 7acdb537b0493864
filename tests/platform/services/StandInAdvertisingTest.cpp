// The stand-in advertising service: load delays on the unscaled clock by mode, the
// interstitial that takes all input and closes by its button, Escape or after 5 s, and the
// banner that takes the presses on its corner.
#include <gtest/gtest.h>

#include "platform/services/BannerArea.h"
#include "platform/services/StandInAdvertising.h"
#include "tests/platform/RenderFixtures.h"

namespace fletch::test {
namespace {

// An engine with the stand-in service and an empty scene (no main camera is needed here).
struct Stand {
  explicit Stand(AdsMode mode, double interstitialMinGap = 0) {
    auto service =
        std::make_unique<StandInAdvertising>(t.engine().systems(), mode, interstitialMinGap);
    ads = service.get();
    t->setAdvertising(std::move(service));
    t.loadJson("Empty", R"({"objects": []})");
  }
  // An interstitial asked for now and loaded (fast mode: 1 s later).
  std::shared_ptr<InterstitialAd> loadedInterstitial() {
    auto ad = ads->createInterstitial("unit");
    ad->loadAd(AdRequest::Builder().build());
    t.stepSeconds(1);
    EXPECT_TRUE(ad->isLoaded());
    return ad;
  }
  // Shows a loaded interstitial and runs the frame in which it takes the screen.
  std::shared_ptr<InterstitialAd> showInterstitial() {
    auto ad = loadedInterstitial();
    ad->show();
    t.step();
    EXPECT_TRUE(ads->interstitialShowing());
    return ad;
  }
  glm::vec2 centre(const ScreenRect& r) const { return (r.min + r.max) * 0.5f; }

  TestEngine t;
  StandInAdvertising* ads = nullptr;
};

TEST(StandInAdverts, LoadAfterTheirModesDelayOnTheUnscaledClock) {
  struct Case {
    AdsMode mode;
    double delay;  // < 0: never
  } cases[] = {{AdsMode::Fast, 1}, {AdsMode::Slow, 20}, {AdsMode::Fail, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(adsModeName(c.mode));
    Stand s(c.mode);
    s.t.stepSeconds(0.5);
    // A paused game: the delays go on all the same.
    s.t->time().setTimeScale(0);
    s.ads->initialise("app");
    auto banner = s.ads->createBanner("banner", AdSize::Banner(), AdPosition::TopRight);
    auto interstitial = s.ads->createInterstitial("interstitial");
    banner->loadAd(AdRequest::Builder().build());
    interstitial->loadAd(AdRequest::Builder().build());
    double wait = c.delay < 0 ? 60 : c.delay;
    s.t.stepSeconds(wait - 2 * TestEngine::kFrame);
    EXPECT_FALSE(s.ads->bannerShowing());
    EXPECT_FALSE(interstitial->isLoaded());
    s.t.stepSeconds(2 * TestEngine::kFrame);
    EXPECT_EQ(s.ads->bannerShowing(), c.delay >= 0);
    EXPECT_EQ(interstitial->isLoaded(), c.delay >= 0);
  }
}

TEST(StandInAdverts, AnInterstitialShowsOnlyOnceLoadedAndOnlyOnce) {
  Stand s(AdsMode::Fast);
  auto ad = s.ads->createInterstitial("unit");
  ad->show();  // not even asked to load
  ad->loadAd(AdRequest::Builder().build());
  ad->show();  // still loading
  EXPECT_FALSE(s.ads->interstitialShowing());
  s.t.stepSeconds(1);
  ad->show();
  EXPECT_TRUE(s.ads->interstitialShowing());
  EXPECT_FALSE(ad->isLoaded());  // spent
  s.t.pressKey(Key::Escape);
  EXPECT_FALSE(s.ads->interstitialShowing());
  ad->show();
  EXPECT_FALSE(s.ads->interstitialShowing());
}

TEST(StandInAdverts, AfterOneShowsNoneReportsLoadedUntilTheGapHasPassedInRealTime) {
  for (double gap : {0.0, 30.0}) {
    SCOPED_TRACE(testing::Message() << "gap " << gap);
    Stand s(AdsMode::Fast, gap);
    // The first of a run shows as soon as it has loaded.
    auto first = s.loadedInterstitial();
    const double shownAt = s.t->time().unscaledClock();
    first->show();
    ASSERT_TRUE(s.ads->interstitialShowing());
    s.t.pressKey(Key::Escape);
    auto next = s.ads->createInterstitial("unit");
    next->loadAd(AdRequest::Builder().build());
    s.t.stepSeconds(1);
    // Loaded by the network, but inside the gap it is "not loaded" and a show shows nothing.
    // A paused game (time scale 0) waits out the gap all the same.
    s.t->time().setTimeScale(0);
    EXPECT_EQ(next->isLoaded(), gap == 0);
    if (gap > 0) {
      s.t.stepSeconds(shownAt + gap - s.t->time().unscaledClock() - 2 * TestEngine::kFrame);
      EXPECT_FALSE(next->isLoaded());
      next->show();
      EXPECT_FALSE(s.ads->interstitialShowing());
      s.t.stepSeconds(2 * TestEngine::kFrame);
    }
    EXPECT_TRUE(next->isLoaded());
    next->show();
    EXPECT_TRUE(s.ads->interstitialShowing());
  }
}

TEST(StandInAdverts, NothingReachesTheGameWhileTheInterstitialShows) {
  Stand s(AdsMode::Fast);
  s.showInterstitial();
  Input& in = s.t->input();
  in.pressMouse({300, 300});
  in.keyDown(Key::P);
  in.touch(4, {500, 200}, TouchPhase::Began);
  s.t.step();
  EXPECT_FALSE(in.getMouseButtonDown(0));
  EXPECT_FALSE(in.getMouseButton(0));
  EXPECT_FALSE(in.getKeyDown(Key::P));
  EXPECT_EQ(in.touchCount(), 0);
  in.moveMouse({310, 300});
  in.releaseMouse({310, 300});
  in.keyUp(Key::P);
  in.touch(4, {500, 200}, TouchPhase::Ended);
  s.t.step();
  EXPECT_FALSE(in.getMouseButtonUp(0));
  EXPECT_FALSE(in.getKeyUp(Key::P));
  EXPECT_EQ(in.touchCount(), 0);
  EXPECT_TRUE(s.ads->interstitialShowing());  // none of that was on its close button
  // Once it has gone, input reaches the game again.
  s.t->input().keyDown(Key::Escape);
  s.t.step();
  s.t->input().keyUp(Key::Escape);
  s.t.step();
  in.pressMouse({300, 300});
  s.t.step();
  EXPECT_TRUE(in.getMouseButtonDown(0));
}

TEST(StandInAdverts, TheInterstitialClosesByItsButtonEscapeOrAfterFiveSeconds) {
  struct Case {
    const char* how;
    std::function<void(Stand&)> act;
    bool closes;
  } cases[] = {
      {"a tap on X",
       [](Stand& s) {
         glm::vec2 x = s.centre(s.ads->closeButtonRect());
         s.t->input().pressMouse(x);
         s.t.step();
         EXPECT_TRUE(s.ads->interstitialShowing());  // a button acts on its release
         s.t->input().releaseMouse(x);
         s.t.step();
       },
       true},
      {"a touch on X",
       [](Stand& s) {
         glm::vec2 x = s.centre(s.ads->closeButtonRect());
         s.t->input().touch(0, x, TouchPhase::Began);
         s.t.step();
         s.t->input().touch(0, x, TouchPhase::Ended);
         s.t.step();
       },
       true},
      {"Escape (the phone's Back)", [](Stand& s) { s.t.pressKey(Key::Escape); }, true},
      {"five seconds, at time scale 0",
       [](Stand& s) {
         s.t->time().setTimeScale(0);
         s.t.stepSeconds(StandInAdvertising::kInterstitialSeconds - 0.1);
         EXPECT_TRUE(s.ads->interstitialShowing());
         s.t.stepSeconds(0.1);
       },
       true},
      {"a press on X released beside it",
       [](Stand& s) {
         ScreenRect x = s.ads->closeButtonRect();
         s.t->input().pressMouse(s.centre(x));
         s.t.step();
         s.t->input().releaseMouse(x.min - glm::vec2(40, 40));
         s.t.step();
       },
       false},
      {"a tap beside X",
       [](Stand& s) {
         glm::vec2 p = s.ads->closeButtonRect().min - glm::vec2(10, 10);
         s.t->input().pressMouse(p);
         s.t.step();
         s.t->input().releaseMouse(p);
         s.t.step();
       },
       false},
      {"the key P", [](Stand& s) { s.t.pressKey(Key::P); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    Stand s(AdsMode::Fast);
    s.showInterstitial();
    c.act(s);
    EXPECT_EQ(s.ads->interstitialShowing(), !c.closes);
  }
}

TEST(StandInAdverts, AGestureThatBeganOnTheAdvertStaysItsOwnAfterItCloses) {
  Stand s(AdsMode::Fast);
  s.showInterstitial();
  Input& in = s.t->input();
  in.touch(2, {600, 300}, TouchPhase::Began);
  in.keyDown(Key::Escape);  // closes it
  s.t.step();
  EXPECT_FALSE(s.ads->interstitialShowing());
  // Escape's release would toggle the pause screen; the touch's end would be a tap.
  in.keyUp(Key::Escape);
  in.touch(2, {620, 300}, TouchPhase::Moved);
  s.t.step();
  in.touch(2, {620, 300}, TouchPhase::Ended);
  s.t.step();
  EXPECT_FALSE(in.getKeyUp(Key::Escape));
  EXPECT_FALSE(in.getMouseButtonUp(0));
  EXPECT_EQ(in.touchCount(), 0);
}

TEST(StandInAdverts, WhatTheGameHeldEndsWithoutAReleaseWhenTheInterstitialShows) {
  Stand s(AdsMode::Fast);
  auto ad = s.loadedInterstitial();
  Input& in = s.t->input();
  in.pressMouse({300, 300});
  in.keyDown(Key::D);
  s.t.step();
  ASSERT_TRUE(in.getMouseButton(0));
  ad->show();
  s.t.step();
  EXPECT_FALSE(in.getMouseButton(0));
  EXPECT_FALSE(in.getMouseButtonUp(0));
  EXPECT_FALSE(in.getKey(Key::D));
  EXPECT_FALSE(in.getKeyUp(Key::D));
  s.t.pressKey(Key::Escape);
  in.releaseMouse({300, 300});
  s.t.step();
  EXPECT_FALSE(in.getMouseButtonUp(0));  // that press was cancelled
  in.pressMouse({300, 300});
  s.t.step();
  EXPECT_TRUE(in.getMouseButtonDown(0));  // and a new one counts
}

TEST(StandInAdverts, ALoadedBannerTakesThePressesOnItsCorner) {
  Stand s(AdsMode::Fast);
  s.ads->initialise("app");
  s.ads->createBanner("unit", AdSize::Banner(), AdPosition::TopRight)
      ->loadAd(AdRequest::Builder().build());
  Input& in = s.t->input();
  glm::vec2 corner = s.centre(bannerScreenRect(s.t->screenSize()));
  auto pressReaches = [&](glm::vec2 p) {
    in.pressMouse(p);
    s.t.step();
    bool reached = in.getMouseButtonDown(0);
    in.releaseMouse(p);
    s.t.step();
    return reached;
  };
  EXPECT_TRUE(pressReaches(corner));  // still loading: nothing is there yet
  s.t.stepSeconds(1);
  ASSERT_TRUE(s.ads->bannerShowing());
  EXPECT_FALSE(pressReaches(corner));
  EXPECT_TRUE(pressReaches({200, 200}));
}

TEST(StandInAdverts, DrawsTheBannerInItsCornerAndTheInterstitialOverEverything) {
  TestEngine t;
  useHeadless(t, 640, 360);
  auto service = std::make_unique<StandInAdvertising>(t.engine().systems(), AdsMode::Fast);
  StandInAdvertising* ads = service.get();
  t->setAdvertising(std::move(service));
  t.loadJson("Green",
             sceneWith(spriteObject("Field", 0, 0, 0, "[0,1,0,1]", R"(, "size": [40, 40])")));
  ads->initialise("app");
  ads->createBanner("unit", AdSize::Banner(), AdPosition::TopRight)
      ->loadAd(AdRequest::Builder().build());
  auto interstitial = ads->createInterstitial("unit");
  interstitial->loadAd(AdRequest::Builder().build());
  Shot before = shoot(t);
  EXPECT_EQ(before.at(630, 350), kGreen);  // nothing has loaded yet
  t.stepSeconds(1);
  Shot banner = shoot(t);
  // At 360 pixels high the banner is 160 x 25: x 480..640, y 335..360. Its edges are not
  // the field's green, and just outside it the field shows.
  ScreenRect r = bannerScreenRect({640, 360});
  EXPECT_FLOAT_EQ(r.min.x, 480);
  EXPECT_NE(banner.at(600, 340), kGreen);
  EXPECT_NE(banner.at(482, 358), kGreen);
  EXPECT_EQ(banner.at(476, 340), kGreen);
  EXPECT_EQ(banner.at(600, 330), kGreen);
  interstitial->show();
  Shot covered = shoot(t);
  EXPECT_NE(covered.at(20, 20), kGreen);
  EXPECT_NE(covered.at(320, 180), kGreen);
  EXPECT_NE(covered.at(600, 340), banner.at(600, 340));  // the banner is under it too
}

}  // namespace
}  // namespace fletch::test
