// Where the banner advert sits: the service's standard banner (320 x 50 at a 720-pixel-high
// screen) in the top-right corner, scaled with the screen height. The HUD keeps this corner
// free, so nothing the player needs is ever under the banner.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/ScreenRect.h"

namespace fletch {

// The standard banner size at the reference screen height, pixels.
inline constexpr glm::vec2 kBannerSize{320.0f, 50.0f};
inline constexpr float kBannerReferenceHeight = 720.0f;

// The banner's rectangle on a screen of `screenPixels` (e.g. 1280 x 720 gives x 960..1280,
// y 670..720; 2340 x 1080 gives x 1860..2340, y 1005..1080).
ScreenRect bannerScreenRect(glm::ivec2 screenPixels);

}  // namespace fletch
