// Something drawn over the scene after every camera (the advert placeholders). Overlays are
// registered with the engine and drawn in the order they were added.
#pragma once

namespace fletch {

class OverlayCanvas;

class ScreenOverlay {
 public:
  virtual ~ScreenOverlay() = default;
  virtual void drawOverlay(OverlayCanvas& canvas) = 0;
};

}  // namespace fletch
