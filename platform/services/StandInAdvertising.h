// The advertising service of the desktop and the tests: no network, placeholder adverts.
// Adverts load a fixed delay of unscaled game time after their load call (AdsMode), so
// headless runs are the same every time. A loaded banner is drawn in the top-right corner;
// a shown interstitial covers the screen with a close button and takes all input until it
// closes by that button, Escape (the phone's Back), or by itself after 5 s. Like a real
// network it caps how often interstitials show: for a set gap after one was shown, none
// reports loaded.
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "platform/core/ScreenRect.h"
#include "platform/input/InputFilter.h"
#include "platform/render/ScreenOverlay.h"
#include "platform/services/AdsMode.h"
#include "platform/services/AdvertisingService.h"

namespace fletch {

class GameTime;
class Input;
class Log;
class OverlayList;
class Screen;
struct Systems;
class StandInBanner;
class StandInInterstitial;

class StandInAdvertising : public AdvertisingService, public InputFilter, public ScreenOverlay {
 public:
  // Seconds an interstitial stays up unless closed before.
  static constexpr double kInterstitialSeconds = 5.0;

  // Draws and takes input through the engine's `systems` until it goes (they outlive it).
  // `mode` is fast, slow or fail. `interstitialMinGap`: unscaled seconds after an
  // interstitial was shown during which no other reports loaded (project.json's
  // adverts.interstitialMinGapSeconds, 180; 0 for no gap).
  StandInAdvertising(Systems& systems, AdsMode mode, double interstitialMinGap = 0);
  ~StandInAdvertising() override;
  StandInAdvertising(const StandInAdvertising&) = delete;
  StandInAdvertising& operator=(const StandInAdvertising&) = delete;

  // --- The service ---
  void initialise(const std::string& appId) override;
  std::shared_ptr<BannerView> createBanner(const std::string& unitId, AdSize size,
                                           AdPosition position) override;
  std::shared_ptr<InterstitialAd> createInterstitial(const std::string& unitId) override;

  // --- What the placeholders need ---
  // Unscaled seconds since the run began: the clock of every delay here.
  double now() const;
  // When an advert asked for now will have loaded; none for a mode that never loads.
  std::optional<double> loadsAt() const;
  // Whether an advert due to load at `loadsAt` has loaded by now.
  bool hasLoaded(const std::optional<double>& loadsAt) const;
  // Whether an interstitial may show now: none was shown yet, or the gap since has passed.
  bool outsideInterstitialGap() const;
  // Puts an interstitial on the screen (one at a time; a new one takes the place of the old).
  void present(std::shared_ptr<StandInInterstitial> interstitial);

  // --- What tests and the bot look at ---
  AdsMode mode() const { return mode_; }
  bool initialised() const { return initialised_; }
  int bannersCreated() const { return int(banners_.size()); }
  // A banner has loaded and is drawn.
  bool bannerShowing() const;
  bool interstitialShowing() const { return showing_ != nullptr; }
  // The interstitial's close button on the current screen, pixels from the bottom-left.
  ScreenRect closeButtonRect() const;

  // --- Input and drawing ---
  bool beginFrame() override;
  bool swallow(const InputEvent& event) override;
  bool takesBack() const override { return showing_ != nullptr; }
  void drawOverlay(OverlayCanvas& canvas) override;
  uint64_t overlayLook() const override;

  // Adverts made by this service test it through this: it expires with the service.
  struct Link {
    StandInAdvertising* service;
  };

 private:
  void close();
  glm::vec2 screen() const;
  bool onBanner(glm::vec2 p) const;

  Input& input_;
  OverlayList& overlays_;
  Log& log_;
  const GameTime& time_;
  const Screen& screen_;
  AdsMode mode_;
  double interstitialMinGap_;
  std::optional<double> lastShownAt_;  // when the last interstitial was shown
  bool initialised_ = false;
  std::shared_ptr<Link> link_;
  std::vector<std::shared_ptr<StandInBanner>> banners_;  // banners stay for the run
  std::shared_ptr<StandInInterstitial> showing_;
  double shownAt_ = 0;
  bool justShown_ = false;
  // A press or touch that began on an advert belongs to it until it ends, also after the
  // advert has closed, so the game never sees half a gesture.
  bool mouseCaptured_ = false;
  bool mouseOnClose_ = false;
  std::set<int> touchesCaptured_;
  std::set<int> touchesOnClose_;
};

}  // namespace fletch
