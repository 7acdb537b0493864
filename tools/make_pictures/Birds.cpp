// The birds of the bird hunt, facing left, and their feathers.
#include "tools/make_pictures/Dice.h"
#include "tools/make_pictures/Pictures.h"
#include "tools/make_pictures/Style.h"

namespace make_pictures {
namespace {

using glm::vec2;
using namespace palette;

constexpr Colour kBeak = hex(0xF7A531);

struct BirdLook {
  Colour body, belly, wing;
  Shape tail;
  bool crest;
};

// A plump bird in flight, head to the left, wing raised; centred near the body's middle.
void drawBird(Canvas& c, const BirdLook& look) {
  Shape body = blend(ellipse({6, 8}, {30, 22}), circle({-22, -6}, 17), 8);
  Shape belly = body & ellipse({-8, 22}, {30, 16});
  Shape upperBeak = polygon({{-36, -13}, {-54, -5}, {-37, -3}});
  Shape lowerBeak = polygon({{-37, -4}, {-50, -3}, {-36, 2}});
  // Raised wing: a smooth leading edge up to the tip, primaries fanned along the back.
  Shape wing = grown(polygon({{-6, 2},
                              {-2, -12},
                              {8, -26},
                              {22, -36},
                              {34, -38},
                              {31, -31},
                              {40, -29},
                              {34, -22},
                              {42, -18},
                              {32, -12},
                              {36, -5},
                              {22, -2},
                              {10, 6}}),
                     3);
  Shape feet = capsule({0, 29}, {8, 34}, 2) | capsule({10, 29}, {18, 34}, 2);
  std::vector<Part> parts = {{feet, kBeak, 0}, {look.tail, look.wing, 3}};
  if (look.crest)
    for (float a : {-0.2f, 0.25f, 0.7f})
      parts.push_back({rotated(ellipse({-18, -28}, {4, 10}), a, {-18, -18}), look.wing, 2});
  parts.push_back({body, look.body, 6, false});
  parts.push_back({lowerBeak, shadowOf(kBeak, 0.6f), 0});
  parts.push_back({upperBeak, kBeak, 2});
  figure(c, parts, kLine);
  shaded(c, belly, look.belly, 4);
  outlined(c, wing, look.wing, kLine, 4);
  c.fill(circle({-22, -11}, 6.5f), kWhite);
  eye(c, {-24, -11}, {3.2f, 4.2f}, -1);
  c.fill(circle({-23, 1}, 4.5f), withAlpha(kBlush, 0.35f), 4);
}

Canvas birdCanvas(void (*draw)(Canvas&)) {
  Canvas c = centredCanvas(128, 96);
  draw(c);
  return c;
}

}  // namespace

void drawBirdA(Canvas& c) {
  Shape tail = grown(polygon({{26, 2}, {54, -14}, {61, -5}, {57, 8}, {28, 12}}), 3);
  drawBird(c, {hex(0x3D8FE0), hex(0xFBE7C6), hex(0x2F72C9), tail, false});
}

void drawBirdB(Canvas& c) {
  Shape tail = polygon({{26, 4}, {60, -12}, {52, 2}, {60, 14}, {28, 14}});
  drawBird(c, {hex(0xF9C22E), hex(0xFFF1B8), hex(0xEE7F2C), tail, true});
}

void drawFeather(Canvas& c, Colour colour) {
  // A vane pointed at the left and round at the quill end, with a nick in each side.
  std::vector<vec2> edge = bezier({-26, 0}, {-12, -11}, {14, -11}, {22, -2}, 12);
  std::vector<vec2> lower = bezier({22, 2}, {14, 10}, {-12, 10}, {-26, 0}, 12);
  edge.insert(edge.end(), lower.begin(), lower.end());
  Shape vane = polygon(edge) - polygon({{2, -12}, {8, -12}, {4, -3}}) -
               polygon({{-10, 12}, {-4, 12}, {-8, 3}});
  figure(c, {{vane, colour, 3}}, 1.5f);
  for (float x : {-16.0f, -6.0f, 10.0f, 16.0f})
    c.fill(vane & (capsule({x, 0}, {x + 5, -8}, 0.6f) | capsule({x, 0}, {x + 5, 8}, 0.6f)),
           shadowOf(colour, 0.5f));
  c.fill(stroke({{-24, 0}, {28, 1}}, 0.8f, 1.6f), shadowOf(colour, 1.5f));
}

Canvas birdA() {
  return birdCanvas(drawBirdA);
}
Canvas birdB() {
  return birdCanvas(drawBirdB);
}

Canvas feather() {
  Canvas c = centredCanvas(64, 32);
  drawFeather(c, hex(0xF7F4EE));
  return c;
}

Canvas feathersBurst() {
  Canvas c(128, 128);
  const Colour colours[] = {hex(0xF7F4EE), hex(0x3D8FE0), hex(0xF9C22E)};
  Dice dice(7);
  const int n = 9;
  for (int i = 0; i < n; ++i) {
    float a = kTau * (i + dice(-0.25f, 0.25f)) / n;
    vec2 at = vec2(64, 64) + polar(a, dice(22, 40));
    c.place({at, dice(0.55f, 0.8f), a + dice(-0.6f, 0.6f), dice(0, 1) < 0.5f});
    drawFeather(c, colours[i % 3]);
  }
  c.place({});
  for (int i = 0; i < 10; ++i) {
    vec2 at{dice(30, 98), dice(30, 98)};  // braces: drawn in order, whatever the compiler
    c.fill(circle(at, dice(1.5f, 3)), withAlpha(kWhite, 0.9f), 2);
  }
  return c;
}

// The head fills the badge; the body trails off to the right.
Canvas iconBird() {
  return headIcon(hex(0xBDE6FA), drawBirdA, {vec2(64, 64) - 1.9f * vec2(-18, -4), 1.9f});
}

}  // namespace make_pictures
