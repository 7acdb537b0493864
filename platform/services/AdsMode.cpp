/*
 * Maps each mode to its name and its load delay, and names back to modes.
 */
#include "platform/services/AdsMode.h"

namespace fletch {

namespace {

// Indexed by the enum's value, so both orders must match: "fail" is found at 2, which is
// AdsMode::Fail.
constexpr const char* kNames[] = {"fast", "slow", "fail", "off"};

}  // namespace

const char* adsModeName(AdsMode mode) {
  return kNames[int(mode)];
}

std::optional<AdsMode> parseAdsMode(std::string_view name) {
  for (int i = 0; i < 4; ++i)
    if (name == kNames[i]) return AdsMode(i);
  return std::nullopt;
}

std::optional<double> adsLoadDelay(AdsMode mode) {
  switch (mode) {
    case AdsMode::Fast:
      return 1.0;
    case AdsMode::Slow:
      return 20.0;
    case AdsMode::Fail:
    case AdsMode::Off:
      break;
  }
  return std::nullopt;
}

}  // namespace fletch
