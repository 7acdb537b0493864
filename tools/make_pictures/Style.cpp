#include "tools/make_pictures/Style.h"

#include <algorithm>

namespace make_pictures {

using glm::vec2;

Paint verticalGradient(std::vector<Colour> stops, float top, float bottom) {
  return [stops = std::move(stops), top, bottom](vec2 p) {
    float x = std::clamp((p.y - top) / (bottom - top), 0.0f, 1.0f) * float(stops.size() - 1);
    // At the bottom x is the last index, so this cap keeps stops[i + 1] in range. It needs at
    // least two stops.
    size_t i = std::min(size_t(x), stops.size() - 2);
    return glm::mix(stops[i], stops[i + 1], x - float(i));
  };
}

Canvas centredCanvas(int width, int height, float scale) {
  Canvas c(width, height);
  c.place({{width / 2.0f, height / 2.0f}, scale});
  return c;
}

void shaded(Canvas& canvas, const Shape& shape, Colour colour, float depth) {
  canvas.fill(shape, colour);
  if (depth <= 0) return;
  // The copy moves up and left, leaving a lower right crescent; depth 4 shifts it by (-2.8, -4).
  canvas.fill(shape - moved(shape, vec2(-0.7f, -1.0f) * depth), shadowOf(colour));
  canvas.fill(shape - moved(shape, vec2(0.5f, 0.7f) * depth * 0.5f), lightOf(colour));
}

void figure(Canvas& canvas, const std::vector<Part>& parts, float outline) {
  // Needs at least one part; joining the first one again below changes nothing.
  Shape silhouette = parts.front().shape;
  for (const Part& p : parts) silhouette = silhouette | p.shape;
  canvas.fill(grown(silhouette, outline), palette::kInk);
  for (const Part& p : parts) {
    if (p.ownOutline) canvas.fill(grown(p.shape, outline), palette::kInk);
    shaded(canvas, p.shape, p.colour, p.depth);
  }
}

void outlined(Canvas& canvas, const Shape& shape, Colour colour, float outline, float depth) {
  figure(canvas, {{shape, colour, depth, false}}, outline);
}

void inkLine(Canvas& canvas, const Shape& shape) {
  canvas.fill(shape, palette::kInk);
}

void badge(Canvas& canvas, float radius, Colour colour) {
  Shape disc = circle({}, radius - 3);
  canvas.fill(circle({}, radius), palette::kInk);
  canvas.fill(disc, shadowOf(colour, 0.6f));
  canvas.fill(disc & circle({0, -radius * 0.12f}, radius * 0.92f), colour);
  canvas.fill(disc - grown(disc, -radius * 0.08f), withAlpha(lightOf(colour, 1.5f), 0.9f));
}

Canvas headIcon(Colour background, void (*drawFace)(Canvas&), const Canvas::Placement& face,
                int side) {
  const float s = float(side) / 128.0f;
  Canvas c = centredCanvas(side, side, s);
  badge(c, 60, background);
  c.clip(circle({}, 57));
  c.place({face.origin * s, face.scale * s, face.angle, face.mirror});
  drawFace(c);
  c.unclip();
  c.place({{side / 2.0f, side / 2.0f}, s});
  c.fill(circle({}, 60) - circle({}, 57), palette::kInk);
  return c;
}

void eye(Canvas& canvas, vec2 centre, vec2 radii, float look) {
  canvas.fill(ellipse(centre, radii), palette::kInk);
  canvas.fill(circle(centre + vec2(0.35f * look, -0.4f) * radii, radii.x * 0.42f), palette::kWhite);
}

}  // namespace make_pictures
