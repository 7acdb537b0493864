// The house style every picture shares: one palette, a dark ink outline, and shapes lit from
// the top left in three tones (base, a cool shadow crescent, a warm light rim).
#pragma once

#include <vector>

#include "tools/make_pictures/Canvas.h"

namespace make_pictures {

namespace palette {
constexpr Colour kInk = hex(0x2B2233);
constexpr Colour kWhite = hex(0xFFFFFF);
constexpr Colour kSkin = hex(0xF6C9A0);
constexpr Colour kBlush = hex(0xF08A7E);
constexpr Colour kHood = hex(0x45A84B);
constexpr Colour kRival = hex(0xD93E30);
constexpr Colour kSteel = hex(0xB9C4CF);
constexpr Colour kGold = hex(0xF6C344);
constexpr Colour kWood = hex(0xC0834A);
constexpr Colour kLeather = hex(0x7D5030);
constexpr Colour kCloth = hex(0xBE8650);
constexpr Colour kPants = hex(0x55617A);
constexpr Colour kBoot = hex(0x5C3B27);
constexpr Colour kHair = hex(0x70452A);
constexpr Colour kBeard = hex(0x4B2F1F);
constexpr Colour kBowString = hex(0xF4EEDD);
constexpr Colour kFeatherRed = hex(0xE5483A);
}  // namespace palette

// Outline width of the sprites, whose detail is drawn at 128 pixels to the archer's head.
constexpr float kLine = 2.0f;

// One piece of an outlined figure. `depth` is the width of its shadow crescent in pixels
// (0: flat); `ownOutline` also rings it where it lies over earlier pieces.
struct Part {
  Shape shape;
  Colour colour;
  float depth = 4;
  bool ownOutline = true;
};

// Blends evenly spaced colour `stops` from y = top to y = bottom (drawing coordinates).
Paint verticalGradient(std::vector<Colour> stops, float top, float bottom);
// A transparent canvas whose drawing coordinates start at its middle, `scale` pixels a unit.
Canvas centredCanvas(int width, int height, float scale = 1);
// Base tone, then the shadow away from the light and a thin light rim towards it.
void shaded(Canvas& canvas, const Shape& shape, Colour colour, float depth);
// The pieces' joint silhouette in ink grown by `outline` pixels, then each piece in order.
void figure(Canvas& canvas, const std::vector<Part>& parts, float outline);
// A single outlined, shaded shape.
void outlined(Canvas& canvas, const Shape& shape, Colour colour, float outline, float depth = 4);
// An ink line drawn as a shape (eyebrows, mouths, cracks).
void inkLine(Canvas& canvas, const Shape& shape);
// A round badge of `radius` centred on the origin: ink ring, `colour` face, darker lower half.
void badge(Canvas& canvas, float radius, Colour colour);
// A round badge of `background` with a face drawn by `drawFace` at `face` (placed as on a
// 128x128 canvas), clipped to the badge; drawn `side` pixels square, every line as sharp.
Canvas headIcon(Colour background, void (*drawFace)(Canvas&), const Canvas::Placement& face,
                int side = 128);
// A dark oval eye with a white glint on the side it looks to (`look` +1: right, -1: left).
void eye(Canvas& canvas, glm::vec2 centre, glm::vec2 radii, float look = 1);

}  // namespace make_pictures
