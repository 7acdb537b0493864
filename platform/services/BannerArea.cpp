/*
 * Scales the banner by screen height alone, so its shape ignores the width.
 */
#include "platform/services/BannerArea.h"

namespace fletch {

ScreenRect bannerScreenRect(glm::ivec2 screenPixels) {
  glm::vec2 screen(screenPixels);
  glm::vec2 size = kBannerSize * (screen.y / kBannerReferenceHeight);
  return {screen - size, screen};
}

}  // namespace fletch
