// The overlays drawn over the scene after every camera, in the order they were added. The
// engine owns the list; the advertising stand-in adds its placeholders, the renderer draws them.
#pragma once

#include <vector>

namespace fletch {

class ScreenOverlay;

class OverlayList {
 public:
  // Adds `overlay` at the end (once; null is ignored). It removes itself before it goes.
  void add(ScreenOverlay* overlay);
  void remove(ScreenOverlay* overlay);
  const std::vector<ScreenOverlay*>& all() const { return overlays_; }

 private:
  std::vector<ScreenOverlay*> overlays_;
};

}  // namespace fletch
