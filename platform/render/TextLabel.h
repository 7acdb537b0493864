// A line (or lines, split at '\n') of text in the scene, in DejaVu Sans. The glyphs are drawn
// into a texture at the pixel size the camera shows them at, so they stay crisp on dense
// screens; that texture is made again only when the text or its pixel size changes.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/VisibleChanges.h"

namespace fletch {

enum class TextAlign { Left, Center, Right };

class TextLabel : public Component {
  FLETCH_COMPONENT(TextLabel)

 public:
  TextLabel();
  // Fields: "text", "fontSize", "color" [r,g,b,a], "align" ("left", "center", "right"), "order",
  // "maxWidth".
  void declareFields(Fields& f) override;

  const std::string& text() const { return text_; }
  // UTF-8; setting the same string again costs nothing.
  void setText(std::string text);
  // Height of one line in world units (0.5 to 1 for the game's labels).
  float fontSize() const { return fontSize_; }
  void setFontSize(float worldUnits);
  // [r, g, b, a] in 0..1; a change needs no new glyphs (the colour tints them).
  glm::vec4 color() const { return color_; }
  void setColor(glm::vec4 rgba) {
    if (rgba != color_) VisibleChanges::mark();
    color_ = rgba;
  }
  // Where the object's position sits on the text: its left end, centre or right end
  // (vertically always the centre).
  TextAlign align() const { return align_; }
  void setAlign(TextAlign align);
  // The widest the text may be drawn, in world units before the object's scale (0: no limit).
  // Longer text is drawn smaller to fit, so a headline never spills out of its panel.
  float maxWidth() const { return maxWidth_; }
  void setMaxWidth(float worldUnits);
  // Tie-break among things at the same depth, as for sprites.
  int order() const { return order_; }
  void setOrder(int order) {
    if (order != order_) VisibleChanges::mark();
    order_ = order;
  }

  // --- The renderer's side ---
  // A number unique to this label for the run (keys the renderer's glyph cache).
  uint64_t id() const { return id_; }
  // Changes whenever the glyphs must be made again (text, size, alignment, width limit).
  uint64_t version() const { return version_; }
  // How many times the glyph texture has been made; tests read it.
  int renderCount() const { return renderCount_; }
  void countRender() { ++renderCount_; }

 private:
  std::string text_;
  float fontSize_ = 1.0f;
  glm::vec4 color_{1.0f};
  TextAlign align_ = TextAlign::Center;
  float maxWidth_ = 0.0f;
  int order_ = 0;
  uint64_t id_;
  uint64_t version_ = 0;
  int renderCount_ = 0;
};

}  // namespace fletch
