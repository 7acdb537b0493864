// Menu and heads-up display pieces. Buttons and panels carry no text: the game writes it.
#include <cmath>

#include "tools/make_pictures/Pictures.h"
#include "tools/make_pictures/Style.h"

namespace make_pictures {
namespace {

using glm::vec2;
using namespace palette;

constexpr Colour kBarDark = hex(0x3B3450);

// A raised face of `halfSize` on a darker lip `lip` pixels deep, with a gloss stripe.
void raised(Canvas& c, vec2 halfSize, float radius, float lip, Colour colour) {
  c.fill(roundRect({}, halfSize + 3.0f, radius + 3), kInk);
  c.fill(roundRect({}, halfSize, radius), shadowOf(colour));
  vec2 face(halfSize.x, halfSize.y - lip / 2);
  c.fill(roundRect({0, -lip / 2}, face, radius),
         verticalGradient({lightOf(colour, 1.3f), colour}, -face.y, face.y * 0.3f));
  c.fill(roundRect({0, -face.y * 0.55f}, {face.x - radius * 0.7f, face.y * 0.22f}, face.y * 0.22f),
         withAlpha(kWhite, 0.35f));
}

Canvas buttonOf(Colour colour) {
  Canvas c = centredCanvas(256, 96);
  raised(c, {121, 41}, 20, 8, colour);
  return c;
}

Canvas barFillOf(Colour colour) {
  // Inset to the frame's inner edge, so drawn over bar_frame.png at the same size it leaves
  // the frame's rim showing.
  Canvas c = centredCanvas(256, 32);
  raised(c, {118, 6}, 6, 3, colour);
  return c;
}

Canvas iconOf(const Shape& symbol) {
  Canvas c = centredCanvas(64, 64);
  badge(c, 29, kBarDark);
  c.fill(grown(symbol, 2), withAlpha(kInk, 0.5f), 2);
  c.fill(symbol, kWhite);
  return c;
}

}  // namespace

Canvas button() {
  return buttonOf(hex(0xF7931E));
}
Canvas buttonBlue() {
  return buttonOf(hex(0x3A8EE6));
}

// The chosen one of a row of choices (the menu's level): green like the armoury's equipped
// row, pressed in (a shallow lip) and inside a white ring, so that it never reads as one more
// orange action button.
Canvas buttonChosen() {
  Canvas c = centredCanvas(256, 96);
  c.fill(roundRect({}, {127, 47}, 26), kWhite);
  raised(c, {119, 39}, 18, 3, hex(0x3FA34D));
  return c;
}

namespace {
// A switch: a rounded track with a round knob at one end, green with the knob on the right
// when on, grey with it on the left when off.
Canvas switchOf(bool on) {
  Canvas c = centredCanvas(128, 64);
  const Colour track = on ? hex(0x4CBF56) : hex(0x9A9AA6);
  c.fill(roundRect({}, {61, 29}, 29), kInk);
  c.fill(roundRect({}, {58, 26}, 26), verticalGradient({shadowOf(track), track}, -26, 10));
  vec2 knob(on ? 32.0f : -32.0f, 0);
  c.fill(circle(knob + vec2(0, 3), 23), withAlpha(kInk, 0.35f));
  c.fill(circle(knob, 23), kInk);
  c.fill(circle(knob, 20), verticalGradient({kWhite, hex(0xDDDDE4)}, -20, 20));
  return c;
}
}  // namespace

Canvas switchOn() {
  return switchOf(true);
}
Canvas switchOff() {
  return switchOf(false);
}

Canvas panel() {
  Canvas c = centredCanvas(512, 384);
  const Colour border = hex(0x8A5A36), cream = hex(0xFBEFD5);
  Shape inner = roundRect({}, {232, 168}, 24);
  c.fill(roundRect({}, {252, 188}, 40), kInk);
  c.fill(roundRect({}, {249, 185}, 37),
         verticalGradient({lightOf(border), shadowOf(border, 0.5f)}, -185, 185));
  c.fill(grown(inner, 3), shadowOf(border));
  c.fill(inner, cream);
  c.fill(inner - moved(inner, {0, 8}), shadowOf(cream, 0.25f));
  return c;
}

Canvas barFrame() {
  Canvas c = centredCanvas(256, 32);
  c.fill(roundRect({}, {126, 14}, 14), kInk);
  c.fill(roundRect({}, {123, 11}, 11), kBarDark);
  Shape well = roundRect({}, {118, 6}, 6);
  c.fill(well, shadowOf(kBarDark, 0.8f));
  c.fill(well - moved(well, {0, 3}), shadowOf(kBarDark, 1.6f));
  return c;
}

Canvas barFillGreen() {
  return barFillOf(hex(0x5CCB4A));
}
Canvas barFillRed() {
  return barFillOf(hex(0xE8463B));
}

Canvas coin() {
  Canvas c = centredCanvas(64, 64);
  const Colour rim = hex(0xE0A21F);
  outlined(c, circle({}, 27), rim, 2, 4);
  Shape face = circle({}, 20);
  c.fill(face, kGold);
  c.fill(face - moved(face, {2, 3}), shadowOf(rim, 0.6f));
  Shape emblem = star({0, 1}, 12, 5.5f, 5);
  c.fill(moved(emblem, {1, 1.5f}), lightOf(kGold, 1.5f));
  c.fill(emblem, rim);
  c.fill(ellipse({-12, -14}, {5, 3}), withAlpha(kWhite, 0.8f), 2);
  return c;
}

Canvas pauseIcon() {
  return iconOf(roundRect({-8, 0}, {4.5f, 13}, 2.5f) | roundRect({8, 0}, {4.5f, 13}, 2.5f));
}

// The triangle's corners are rounded by growing a smaller one; its centroid sits mid-badge.
Canvas playIcon() {
  return iconOf(grown(polygon({{-7, -11}, {-7, 11}, {12, 0}}), 2.5f));
}

}  // namespace make_pictures

namespace make_pictures {

// The desktop icon: the hero's face on a sky tile, an arrow flying across it. Drawn at 256
// pixels and scaled as shapes, so every size is as sharp.
Canvas appIcon(int side, bool fullBleed) {
  const float s = float(side) / 256.0f;
  // A launcher's mask keeps a circle of 80% of the side: the picture shrinks into it.
  const float inner = fullBleed ? 0.8f : 1.0f;
  Canvas c = centredCanvas(side, side, s);
  Shape tile = fullBleed ? everywhere() : roundRect({}, {120, 120}, 44);
  if (!fullBleed) c.fill(roundRect({}, {124, 124}, 48), palette::kInk);
  c.fill(tile, verticalGradient({hex(0x7EC8F2), hex(0xD9F1FB)}, -128, 60));
  c.clip(tile);
  c.place({{side / 2.0f, side / 2.0f}, s * inner});
  c.fill(circle({-70, 190}, 150), hex(0x6DBE4B));
  c.fill(circle({110, 210}, 140), hex(0x4FA23E));
  c.unclip();
  const glm::vec2 middle(side / 2.0f);
  const float k = s * inner;
  c.draw(iconPlayer(int(std::lround(128 * 1.45f * k))), middle + glm::vec2(0, -16) * k, 1.0f);
  c.draw(arrow(0.82f * k), middle + glm::vec2(0, 68) * k, 1.0f);
  return c;
}

}  // namespace make_pictures
