/*
 * Keeps unowned pointers in the order they were added, refusing null and duplicates, so one
 * removal leaves no trace of an overlay.
 */
#include "platform/render/OverlayList.h"

#include <algorithm>

namespace fletch {

void OverlayList::add(ScreenOverlay* overlay) {
  if (overlay && std::find(overlays_.begin(), overlays_.end(), overlay) == overlays_.end())
    overlays_.push_back(overlay);
}

void OverlayList::remove(ScreenOverlay* overlay) {
  overlays_.erase(std::remove(overlays_.begin(), overlays_.end(), overlay), overlays_.end());
}

}  // namespace fletch
