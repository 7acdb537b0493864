// The thrown weapons. Each points left: the game flies a projectile along its own -x.
#include <cmath>

#include "tools/make_pictures/Pictures.h"
#include "tools/make_pictures/Style.h"

namespace make_pictures {
namespace {

using glm::vec2;
using namespace palette;

}  // namespace

Canvas arrow(float scale) {
  Canvas c = centredCanvas(int(256 * scale), int(32 * scale), scale);
  Shape shaft = capsule({-100, 0}, {104, 0}, 2.6f);
  Shape head = polygon({{-124, 0}, {-94, -9}, {-99, 0}, {-94, 9}});
  Shape upperVane = polygon({{74, -2}, {110, -2}, {118, -12}, {92, -12}});
  Shape lowerVane = polygon({{74, 2}, {110, 2}, {118, 12}, {92, 12}});
  figure(c,
         {{shaft, kWood, 2},
          {upperVane | lowerVane, kFeatherRed, 3},
          {head, kSteel, 3},
          {roundRect({-92, 0}, {5, 3.6f}, 1.5f), shadowOf(kSteel, 0.5f), 0},
          {roundRect({104, 0}, {4, 3.6f}, 1.5f), shadowOf(kWood, 0.6f), 0}},
         kLine);
  // A white band across the vanes, the fletcher's mark.
  c.fill((upperVane | lowerVane) & polygon({{96, -14}, {102, -14}, {102, 14}, {96, 14}}), kWhite);
  return c;
}

Canvas grenade() {
  Canvas c = centredCanvas(64, 64);
  const Colour olive = hex(0x6E9440);
  Shape body = circle({-2, 5}, 19);
  Shape neck = roundRect({-2, -15}, {7, 5}, 2);
  Shape lever = stroke(bezier({2, -19}, {14, -22}, {19, -12}, {17, 2}), 2.6f, 2.2f);
  Shape ring = circle({-16, -19}, 6) - circle({-16, -19}, 3.4f);
  // The ring goes first, so the neck drawn later hides the inner end of its pin at (-6, -15).
  figure(c,
         {{ring | capsule({-11, -17}, {-6, -15}, 1.2f), kGold, 0},
          {body, olive, 6},
          {neck, kSteel, 2},
          {lever, kSteel, 0}},
         kLine);
  // The segment grooves of the casing.
  for (float y : {-3.0f, 11.0f})
    c.fill(body & capsule({-30, y}, {30, y}, 0.9f), shadowOf(olive, 1.3f));
  // These lie 7 pixels either side of the body's centre at x = -2; the intersection trims each
  // line to the round casing.
  for (float x : {-9.0f, 5.0f})
    c.fill(body & capsule({x, -20}, {x, 30}, 0.9f), shadowOf(olive, 1.3f));
  c.fill(ellipse({-9, -4}, {5, 3}), withAlpha(kWhite, 0.45f), 2);
  return c;
}

Canvas sword() {
  Canvas c = centredCanvas(256, 64);
  Shape blade = polygon({{-122, 0}, {-100, -9}, {50, -9}, {50, 9}, {-100, 9}});
  Shape guard = roundRect({55, 0}, {6, 24}, 4);
  Shape grip = roundRect({83, 0}, {22, 6}, 3);
  Shape pommel = circle({112, 0}, 9);
  // Guard and pommel follow blade and grip to hide the joints: the blade stops at x = 50, inside
  // the guard's span of 49 to 61.
  figure(c, {{blade, kSteel, 5}, {grip, kLeather, 3}, {guard, kGold, 3}, {pommel, kGold, 3}},
         kLine);
  c.fill(capsule({-98, 0}, {44, 0}, 1.6f), lightOf(kSteel, 1.6f));
  // Five bindings, at x = 68, 75, 82, 89 and 96, each leaning 4 pixels to the right on its way
  // down and cut off at the grip's edge.
  for (float x = 68; x < 102; x += 7) c.fill(grip & capsule({x, -7}, {x + 4, 7}, 0.9f), kInk);
  outlined(c, circle({112, 0}, 3.8f), kFeatherRed, 1.2f, 1.5f);
  return c;
}

Canvas axe() {
  Canvas c = centredCanvas(128, 128);
  // Handle upright, the head on top with its cutting edge facing left.
  Shape handle = stroke({{8, -46}, {6, 0}, {10, 52}}, 6, 7);
  // Angles near pi face left, so the edge bulges to x = 10 - 46 = -36. The arc runs from its lower
  // end, near (-29, -10), to its upper end, near (-29, -58).
  std::vector<vec2> head = arc({10, -34}, 46, 2.6f, 3.68f, 20);
  // Appended from top to bottom to carry on from the arc's upper end; the reverse order would make
  // the outline cross itself.
  for (vec2 p : std::vector<vec2>{{-6, -46}, {20, -46}, {20, -24}, {-6, -24}}) head.push_back(p);
  Shape blade = polygon(head);
  figure(c, {{handle, kWood, 3}, {blade, kSteel, 6}}, kLine);
  // The honed edge, a bright band along the curve.
  c.fill(blade - moved(blade, {7, 0}), lightOf(kSteel, 1.8f));
  // Cutting the band out of the handle makes it follow the handle's slant and changing width.
  Shape wrap = handle & roundRect({8, 38}, {10, 11}, 0);
  outlined(c, wrap, kLeather, kLine * 0.75f, 2);
  for (float y : {31.0f, 38.0f, 45.0f}) c.fill(wrap & capsule({0, y + 3}, {16, y - 3}, 0.8f), kInk);
  return c;
}

Canvas bomb() {
  Canvas c = centredCanvas(64, 64);
  const Colour iron = hex(0x3A3F55);
  Shape body = circle({-4, 6}, 21);
  // The pivot is the cap's own centre, so it tilts about 40 degrees without shifting.
  Shape cap = rotated(roundRect({9, -13}, {6, 5}, 1.5f), 0.7f, {9, -13});
  Shape fuse = stroke(bezier({12, -16}, {14, -24}, {20, -26}, {23, -21}), 1.8f, 1.6f);
  figure(c, {{fuse, hex(0xD9B27A), 0}, {body, iron, 7}, {cap, kSteel, 2}}, kLine);
  c.fill(ellipse({-12, -4}, {6, 4}), withAlpha(kWhite, 0.55f), 2);
  c.fill(circle({24, -21}, 7), withAlpha(hex(0xFFD54A), 0.6f), 5);
  outlined(c, star({24, -21}, 6.5f, 3, 5, 0.3f), hex(0xFFB020), 1.2f, 0);
  // Same centre and turn as the larger star, so the tips of the two line up.
  c.fill(star({24, -21}, 3.4f, 1.6f, 5, 0.3f), hex(0xFFF6C0));
  return c;
}

}  // namespace make_pictures
