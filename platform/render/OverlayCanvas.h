// What an overlay draws with: flat rectangles and single lines of text, in screen pixels from
// the bottom-left corner, drawn over everything the cameras drew.
#pragma once

#include <glm/glm.hpp>
#include <string_view>

#include "platform/core/ScreenRect.h"

namespace fletch {

class OverlayCanvas {
 public:
  virtual ~OverlayCanvas() = default;
  // The screen, pixels (1280 x 720 for the default window).
  virtual glm::vec2 size() const = 0;
  // A filled rectangle; colour is RGBA 0 to 1 (alpha blends).
  virtual void fill(const ScreenRect& rect, glm::vec4 colour) = 0;
  // One line of text centred on `centre`, `lineHeight` pixels high (24 reads well at 720).
  virtual void text(std::string_view text, glm::vec2 centre, float lineHeight,
                    glm::vec4 colour) = 0;
};

}  // namespace fletch
