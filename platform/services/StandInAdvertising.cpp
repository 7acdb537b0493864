#include "platform/services/StandInAdvertising.h"

#include <fmt/format.h>

#include <cmath>

#include "platform/core/GameTime.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Systems.h"
#include "platform/input/Input.h"
#include "platform/render/OverlayCanvas.h"
#include "platform/render/OverlayList.h"
#include "platform/services/BannerArea.h"
#include "platform/services/StandInBanner.h"
#include "platform/services/StandInInterstitial.h"

namespace fletch {

namespace {

// Sums of 1/60 s frames do not land exactly on whole seconds.
constexpr double kClockSlack = 1e-9;

// The close button, pixels at a 720-pixel-high screen: a square this big, this far in from
// the top-right corner.
constexpr float kCloseSize = 64.0f;
constexpr float kCloseInset = 20.0f;

constexpr glm::vec4 kInk{0.30f, 0.22f, 0.10f, 1.0f};
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace

StandInAdvertising::StandInAdvertising(Systems& systems, AdsMode mode, double interstitialMinGap)
    : input_(systems.input),
      overlays_(systems.overlays),
      log_(systems.log),
      time_(systems.time),
      screen_(systems.screen),
      mode_(mode),
      interstitialMinGap_(interstitialMinGap),
      link_(std::make_shared<Link>(Link{this})) {
  input_.setFilter(this);
  overlays_.add(this);
}

StandInAdvertising::~StandInAdvertising() {
  // Another filter may have been set since, so the slot is emptied only while it still holds this
  // object.
  if (input_.filter() == this) input_.setFilter(nullptr);
  overlays_.remove(this);
}

void StandInAdvertising::initialise(const std::string&) {
  initialised_ = true;
}

std::shared_ptr<BannerView> StandInAdvertising::createBanner(const std::string&, AdSize,
                                                             AdPosition) {
  // The game may create a banner only once the service has started.
  if (!initialised_) log_.warning("advertising: a banner was created before initialise");
  // The list shares ownership, so a banner stays alive with the service even when the caller drops
  // its pointer.
  banners_.push_back(std::make_shared<StandInBanner>(link_));
  return banners_.back();
}

std::shared_ptr<InterstitialAd> StandInAdvertising::createInterstitial(const std::string&) {
  // Not kept here: the caller owns it, and present() adds a reference for as long as it is on
  // screen.
  return std::make_shared<StandInInterstitial>(link_);
}

double StandInAdvertising::now() const {
  return time_.unscaledClock();
}

std::optional<double> StandInAdvertising::loadsAt() const {
  auto delay = adsLoadDelay(mode_);
  if (!delay) return std::nullopt;
  return now() + *delay;
}

bool StandInAdvertising::hasLoaded(const std::optional<double>& at) const {
  // An empty `at` means the advert never loads. With the slack, a clock at 0.9999999999 has
  // reached a load time of 1.0.
  return at && now() >= *at - kClockSlack;
}

bool StandInAdvertising::outsideInterstitialGap() const {
  return !lastShownAt_ || now() >= *lastShownAt_ + interstitialMinGap_ - kClockSlack;
}

void StandInAdvertising::present(std::shared_ptr<StandInInterstitial> interstitial) {
  showing_ = std::move(interstitial);
  shownAt_ = now();
  lastShownAt_ = shownAt_;
  justShown_ = true;
}

void StandInAdvertising::close() {
  showing_.reset();
  justShown_ = false;
}

bool StandInAdvertising::bannerShowing() const {
  for (const auto& b : banners_)
    if (b->loaded()) return true;
  return false;
}

glm::vec2 StandInAdvertising::screen() const {
  return glm::vec2(screen_.size());
}

bool StandInAdvertising::onBanner(glm::vec2 p) const {
  // Until a banner has loaded, its corner still belongs to the game.
  return bannerShowing() && bannerScreenRect(screen_.size()).contains(p);
}

ScreenRect StandInAdvertising::closeButtonRect() const {
  glm::vec2 s = screen();
  // At 1280 x 720, k is 1 and the square spans x 1196..1260, y 636..700.
  float k = s.y / 720.0f;
  glm::vec2 max = s - glm::vec2(kCloseInset * k);
  return {max - glm::vec2(kCloseSize * k), max};
}

bool StandInAdvertising::beginFrame() {
  // Runs before the takeover test, so an advert whose time is already up is not reported as new.
  if (showing_ && now() - shownAt_ >= kInterstitialSeconds - kClockSlack) close();
  bool tookOver = justShown_ && showing_;
  justShown_ = false;
  return tookOver;
}

bool StandInAdvertising::swallow(const InputEvent& e) {
  // Read before any close() below, so the very event that closes the advert is still swallowed.
  const bool up = showing_ != nullptr;
  switch (e.kind) {
    case InputEvent::MouseDown:
      mouseCaptured_ = up || onBanner(e.pos);
      mouseOnClose_ = up && closeButtonRect().contains(e.pos);
      return mouseCaptured_;
    case InputEvent::MouseMove:
      return up || mouseCaptured_;
    case InputEvent::MouseUp: {
      // A captured press keeps its release even when the advert timed out in between.
      bool mine = up || mouseCaptured_;
      // A button acts when it is pressed and released on it.
      if (up && mouseCaptured_ && mouseOnClose_ && closeButtonRect().contains(e.pos)) close();
      mouseCaptured_ = mouseOnClose_ = false;
      return mine;
    }
    case InputEvent::KeyDown:
      // Escape is also the phone's Back.
      if (up && e.key == Key::Escape) close();
      return up;
    case InputEvent::KeyUp:
      return up;
    case InputEvent::TouchEvent:
      break;
  }
  // Touches are followed by id, since several fingers can be down at once, each begun on an advert
  // or in the game.
  if (e.phase == TouchPhase::Began) {
    if (!up && !onBanner(e.pos)) return false;
    touchesCaptured_.insert(e.id);
    if (up && closeButtonRect().contains(e.pos)) touchesOnClose_.insert(e.id);
    return true;
  }
  bool mine = up || touchesCaptured_.count(e.id) > 0;
  if (e.phase == TouchPhase::Ended) {
    if (up && touchesOnClose_.count(e.id) && closeButtonRect().contains(e.pos)) close();
    // A later touch may reuse the id and must start out uncaptured.
    touchesCaptured_.erase(e.id);
    touchesOnClose_.erase(e.id);
  }
  return mine;
}

// The banner on or off, the interstitial up or not, and its countdown's whole seconds.
uint64_t StandInAdvertising::overlayLook() const {
  uint64_t look = bannerShowing() ? 1 : 0;
  // Bit 0 is the banner; the bits above stay 0 without an interstitial and are at least 2 with
  // one. Banner on and 3.2 s left gives (2 + 4) << 1 | 1 = 13.
  if (showing_)
    look |= uint64_t(2 + std::max(0, int(std::ceil(kInterstitialSeconds - (now() - shownAt_)))))
            << 1;
  return look;
}

void StandInAdvertising::drawOverlay(OverlayCanvas& canvas) {
  glm::vec2 s = canvas.size();
  float k = s.y / 720.0f;
  // Drawn first, so that the interstitial's opaque fill covers it.
  if (bannerShowing()) {
    ScreenRect r = bannerScreenRect(glm::ivec2(s));
    canvas.fill(r, {0.55f, 0.42f, 0.18f, 1.0f});
    ScreenRect inner{r.min + glm::vec2(2 * k), r.max - glm::vec2(2 * k)};
    canvas.fill(inner, {1.0f, 0.94f, 0.72f, 1.0f});
    ScreenRect badge{inner.min, {inner.min.x + 34 * k, inner.max.y}};
    canvas.fill(badge, {0.95f, 0.66f, 0.18f, 1.0f});
    canvas.text("Ad", (badge.min + badge.max) * 0.5f, 18 * k, kWhite);
    canvas.text("Test banner advert",
                {(badge.max.x + inner.max.x) * 0.5f, (r.min.y + r.max.y) * 0.5f}, 20 * k, kInk);
  }
  if (showing_) {
    canvas.fill({{0, 0}, s}, {0.10f, 0.12f, 0.20f, 1.0f});
    glm::vec2 c = s * 0.5f;
    canvas.text("ADVERT", c + glm::vec2(0, 70 * k), 80 * k, kWhite);
    canvas.text("Test interstitial of the stand-in advertising service", c, 26 * k,
                {0.75f, 0.8f, 0.95f, 1.0f});
    // Taking off 1e-6 stops a clock just short of a whole second from showing one too many:
    // 3.0000001 s left reads 3, not 4. The lower bound keeps the text from saying 0 s.
    int left = std::max(1, int(std::ceil(kInterstitialSeconds - (now() - shownAt_) - 1e-6)));
    canvas.text(fmt::format("Closes in {} s  -  tap X or press Back / Escape", left),
                c - glm::vec2(0, 70 * k), 24 * k, {0.75f, 0.8f, 0.95f, 1.0f});
    ScreenRect x = closeButtonRect();
    canvas.fill(x, {0.86f, 0.87f, 0.92f, 1.0f});
    canvas.text("X", (x.min + x.max) * 0.5f, 44 * k, {0.10f, 0.12f, 0.20f, 1.0f});
  }
}

}  // namespace fletch
