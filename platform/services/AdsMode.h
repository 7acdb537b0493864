// How the stand-in advertising service behaves in a run (--ads): its adverts load 1 s
// (fast) or 20 s (slow) after they are asked to, never (fail), or there is no service (off).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace fletch {

enum class AdsMode { Fast, Slow, Fail, Off };

// "fast", "slow", "fail" or "off".
const char* adsModeName(AdsMode mode);
std::optional<AdsMode> parseAdsMode(std::string_view name);
// Seconds of unscaled game time from a load call to a loaded advert; none when it never loads.
std::optional<double> adsLoadDelay(AdsMode mode);

}  // namespace fletch
