// A picture being drawn: float RGBA pixels that shapes are composited onto, written out as a
// PNG through SDL_image.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tools/make_pictures/Colour.h"
#include "tools/make_pictures/Shape.h"

namespace make_pictures {

// A colour for each point, in the drawing's own coordinates.
using Paint = std::function<Colour(glm::vec2)>;

class Canvas {
 public:
  // Where drawing coordinates land on the canvas: turn, mirror, scale, then move to `origin`.
  struct Placement {
    glm::vec2 origin{0};
    float scale = 1;
    float angle = 0;  // radians, clockwise on screen
    bool mirror = false;
    glm::vec2 toCanvas(glm::vec2 p) const;
    glm::vec2 toLocal(glm::vec2 p) const;
  };

  Canvas(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }

  // Coordinates of the fills that follow; the default is canvas pixels from the top left.
  void place(const Placement& placement) { placement_ = placement; }
  const Placement& placement() const { return placement_; }
  // Fills that follow only show inside `shape` (given in the current coordinates).
  void clip(const Shape& shape);
  void unclip() { clip_.reset(); }
  // Shapes repeat every canvas width, so the picture tiles left to right.
  void wrapX(bool on) { wrapX_ = on; }

  // Composites `shape` over the picture. `soft` is the width of the edge ramp in canvas
  // pixels: 1 for a crisp anti-aliased edge, more for a glow.
  void fill(const Shape& shape, Colour colour, float soft = 1);
  void fill(const Shape& shape, const Paint& paint, float soft = 1);

  // Composites `other` with its top left at canvas pixel `at` (no placement, no clip).
  void draw(const Canvas& other, glm::ivec2 at);
  // Composites `other` resized by `scale` (bilinear) with its middle at canvas point `centre`.
  void draw(const Canvas& other, glm::vec2 centre, float scale);
  // Straight RGBA of one pixel.
  Colour at(int x, int y) const;
  // Smallest rectangle holding every visibly covered pixel: x0, y0, x1, y1 inclusive.
  glm::ivec4 contentBounds() const;
  // A copy moved by whole pixels so that its content sits in the middle.
  Canvas centred() const;

  // Writes a PNG; false (with `error` set) on failure. Transparent pixels take the colour of
  // their nearest visible neighbours, so filtered edges do not fringe dark.
  bool save(const std::filesystem::path& file, std::string* error) const;

 private:
  // Canvas-space version of a shape given in the current coordinates.
  Shape toCanvas(const Shape& shape) const;

  int width_, height_;
  std::vector<Colour> pixels_;  // premultiplied
  Placement placement_;
  std::optional<Shape> clip_;
  bool wrapX_ = false;
};

}  // namespace make_pictures
