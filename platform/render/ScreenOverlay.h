// Something drawn over the scene after every camera (the advert placeholders). Overlays are
// registered with the engine and drawn in the order they were added.
#pragma once

#include <cstdint>

namespace fletch {

class OverlayCanvas;

class ScreenOverlay {
 public:
  virtual ~ScreenOverlay() = default;
  virtual void drawOverlay(OverlayCanvas& canvas) = 0;
  // A number that changes whenever what the overlay shows changes: the loop draws a frame
  // again only when something on screen changed, and an overlay changes on its own clock.
  virtual uint64_t overlayLook() const = 0;
};

}  // namespace fletch
