// The backdrop, back to front: sky, mountains, hills, clouds; then the ground and the props
// that stand on it. The strips that scroll sideways tile left to right.
#include <algorithm>
#include <cmath>

#include "tools/make_pictures/Dice.h"
#include "tools/make_pictures/Pictures.h"
#include "tools/make_pictures/Style.h"

namespace make_pictures {
namespace {

using glm::vec2;
using namespace palette;

constexpr Colour kLeaf = hex(0x4CAF50);
constexpr Colour kGrassInk = hex(0x2E5B2C);

// A sum of sines whose periods divide `period`, so the curve repeats seamlessly.
struct Wave {
  float amplitude, cycles, phase;
};
float waves(const std::vector<Wave>& ws, float x, float period) {
  float y = 0;
  for (const Wave& w : ws) y += w.amplitude * std::sin(kTau * w.cycles * x / period + w.phase);
  return y;
}

struct Peak {
  float x, height, halfWidth;
};

// Index of the peak that stands highest over x, and that height; peaks repeat every period.
std::pair<size_t, float> tallest(const std::vector<Peak>& peaks, float x, float period) {
  std::pair<size_t, float> best{0, 0};
  for (size_t i = 0; i < peaks.size(); ++i) {
    float dx = std::remainder(x - peaks[i].x, period);
    // The small constant rounds the tips.
    float h = peaks[i].height * (1 - std::sqrt(dx * dx + 40) / peaks[i].halfWidth);
    if (h > best.second) best = {i, h};
  }
  return best;
}

// A mountain range standing on `bottom`, its lit faces to the left of each peak, with snow
// above `snowLine` (a y; beyond the top means none).
void range(Canvas& c, const std::vector<Peak>& peaks, Colour colour, float snowLine) {
  const float w = float(c.width()), bottom = float(c.height());
  auto height = [=](float x) { return bottom - tallest(peaks, x, w).second; };
  Shape land = below(height);
  Paint faces = [=](vec2 p) {
    auto [i, h] = tallest(peaks, p.x, w);
    float dx = std::remainder(p.x - peaks[i].x, w);
    float depth = p.y - (bottom - peaks[i].height);
    bool lit = dx < 0.3f * depth + 3 * std::sin(0.2f * p.y);
    Colour base = lit ? lightOf(colour, 0.8f) : colour;
    return glm::mix(base, lightOf(colour, 1.4f), std::clamp((p.y - bottom + 90) / 140, 0.0f, 0.6f));
  };
  c.fill(grown(land, 1.5f), shadowOf(colour, 0.7f));
  c.fill(land, faces);
  auto snow = [=](float x) { return snowLine + 5 * std::sin(kTau * 24 * x / w); };
  c.fill(land - below(snow), hex(0xF4F7FB));
}

// A layer of rolling hills: outline, body darkening downwards, and a lit band along the top.
void hillLayer(Canvas& c, float base, const std::vector<Wave>& shape, Colour colour) {
  const float w = float(c.width());
  Shape land = below([=](float x) { return base - waves(shape, x, w); });
  c.fill(grown(land, 2.5f), kGrassInk);
  c.fill(land, verticalGradient({colour, shadowOf(colour, 0.8f)}, base - 40, float(c.height())));
  c.fill(land - moved(land, {0, 7}), lightOf(colour, 1.2f));
}

// A fluffy cloud: round puffs on a flat base, shaded underneath.
void cloud(Canvas& c, vec2 at, float width) {
  Shape puffs = circle(at + vec2(-0.3f, 0) * width, 0.2f * width);
  const vec2 lumps[] = {{-0.32f, -0.02f}, {-0.12f, -0.18f}, {0.12f, -0.22f}, {0.32f, -0.06f}};
  const float sizes[] = {0.18f, 0.24f, 0.26f, 0.18f};
  for (int i = 0; i < 4; ++i)
    puffs = blend(puffs, circle(at + lumps[i] * width, sizes[i] * width), 0.06f * width);
  Shape body =
      blend(puffs, roundRect(at + vec2(0, 0.06f) * width, vec2(0.46f, 0.1f) * width, 0.1f * width),
            0.05f * width);
  c.fill(grown(body, 1.5f), withAlpha(hex(0xB9CCE2), 0.8f), 2);
  c.fill(body, kWhite, 1.5f);
  c.fill(body - moved(body, {0, -0.08f * width}), hex(0xDCE8F5), 2.5f);
}

}  // namespace

Canvas sky() {
  Canvas c(512, 512);
  c.fill(everywhere(), verticalGradient({hex(0x4DA2E8), hex(0x8ECDF3), hex(0xE4F5FA)}, 0, 512));
  return c;
}

Canvas mountains() {
  Canvas c(1024, 256);
  range(c,
        {{60, 190, 210},
         {260, 150, 170},
         {420, 205, 200},
         {610, 160, 180},
         {790, 200, 210},
         {940, 140, 160}},
        hex(0xA9BBD0), 256 - 170);
  range(c, {{150, 110, 170}, {340, 90, 150}, {520, 120, 170}, {700, 95, 150}, {880, 115, 170}},
        hex(0x8398B3), -1);
  return c;
}

Canvas hills() {
  Canvas c(1024, 256);
  const float w = float(c.width());
  const std::vector<Wave> back = {{32, 2, 1.0f}, {18, 3, 2.3f}, {8, 7, 0.4f}};
  const float backBase = 256 - 130;
  hillLayer(c, backBase, back, hex(0x5FAE5C));
  // Round bushes along the back ridge.
  c.wrapX(true);
  for (float x : {90.0f, 118.0f, 400.0f, 650.0f, 676.0f, 900.0f}) {
    float y = backBase - waves(back, x, w) + 6;
    outlined(c, circle({x, y - 8}, 12) | circle({x + 12, y - 3}, 9), shadowOf(kLeaf, 0.3f), 2, 4);
  }
  c.wrapX(false);
  hillLayer(c, 256 - 64, {{22, 3, 0.5f}, {14, 5, 1.7f}, {5, 11, 2.9f}}, hex(0x82CC4E));
  return c;
}

Canvas clouds() {
  Canvas c(512, 128);
  c.wrapX(true);
  cloud(c, {96, 84}, 150);
  cloud(c, {300, 64}, 110);
  cloud(c, {480, 86}, 120);
  return c;
}

Canvas groundTile() {
  Canvas c(128, 128);
  c.wrapX(true);
  const Colour soil = hex(0x9C6535);
  c.fill(everywhere(), verticalGradient({soil, shadowOf(soil, 0.5f)}, 26, 128));
  Dice dice(17);
  for (int i = 0; i < 14; ++i) {
    vec2 at{dice(0, 128), dice(36, 122)};  // braces: drawn in order, whatever the compiler
    vec2 size{dice(3, 7), dice(2, 4.5f)};
    bool stone = i % 3 == 0;
    Shape pebble = ellipse(at, size * (stone ? 1.3f : 1.0f));
    if (stone)
      outlined(c, pebble, hex(0xBF8F63), 1.5f, 2);
    else
      c.fill(pebble, shadowOf(soil, 0.9f));
  }
  // Grass over the top fifth with a scalloped lower edge; the period divides the width.
  Shape soilPart = below([](float x) { return 20 + 6 * std::abs(std::sin(kTau * x / 64)); });
  Shape grass = everywhere() - soilPart;
  const Colour green = hex(0x5DBB49);
  c.fill(grown(grass, 2.5f), kGrassInk);
  c.fill(grass, green);
  c.fill(grass - moved(grass, {0, -5}), shadowOf(green, 0.6f));
  c.fill(roundRect({64, 0}, {80, 5}, 0), lightOf(green, 1.2f));
  return c;
}

// The tile of the curved ground: the same turf and soil as groundTile, but even across its
// width, so that tiles laid overlapping along the curve join without a visible edge.
Canvas curvedGroundTile() {
  Canvas c(64, 176);
  c.wrapX(true);
  const Colour soil = hex(0x9C6535);
  c.fill(everywhere(), verticalGradient({soil, shadowOf(soil, 0.45f)}, 24, 176));
  Shape grass = everywhere() - below([](float) { return 20.0f; });
  const Colour green = hex(0x5DBB49);
  c.fill(grown(grass, 2.5f), kGrassInk);
  c.fill(grass, green);
  c.fill(grass - moved(grass, {0, -5}), shadowOf(green, 0.6f));
  c.fill(roundRect({32, 0}, {40, 4}, 0), lightOf(green, 1.2f));
  return c;
}

Canvas rock() {
  Canvas c = centredCanvas(128, 96);
  const Colour grey = hex(0x9AA4AF);
  Shape boulder = blend(blend(ellipse({0, 10}, {48, 28}), ellipse({-14, -6}, {30, 26}), 10),
                        ellipse({18, -2}, {26, 22}), 10) &
                  roundRect({0, 0}, {60, 36}, 0);
  outlined(c, boulder, grey, 2.5f, 10);
  inkLine(c, stroke({{10, -20}, {4, -10}, {9, -2}, {2, 8}}, 1.4f, 0.6f));
  Shape moss = boulder & ellipse({-14, -30}, {24, 10});
  c.fill(moss, hex(0x7DB84A));
  return c;
}

// An archery target turned three-quarters toward the archer: rings inside a wooden rim.
Canvas target() {
  Canvas c = centredCanvas(64, 128);
  const Colour wood = hex(0x8A5A35);
  outlined(c, ellipse({0, 0}, {26, 58}), wood, 2.5f, 3);
  const Colour rings[] = {hex(0xF4F1E8), hex(0xD8413A), hex(0xF4F1E8), hex(0xD8413A),
                          hex(0xF2C230)};
  for (int i = 0; i < 5; ++i) {
    float f = 1.0f - 0.19f * float(i);
    c.fill(ellipse({1, 0}, {21 * f, 51 * f}), rings[i]);
  }
  return c;
}

Canvas tree() {
  Canvas c = centredCanvas(128, 256);
  const Colour bark = hex(0x8A5A35);
  Shape trunk = grown(polygon({{-10, 112}, {10, 112}, {6, 0}, {-6, 0}}), 3) |
                polygon({{-22, 115}, {22, 115}, {9, 98}, {-9, 98}}) |
                stroke({{2, 40}, {18, 22}, {26, 14}}, 4, 2.5f);
  Shape canopy = circle({0, -50}, 44);
  const glm::vec3 lobes[] = {{-26, -22, 28}, {26, -20, 28}, {0, -8, 30},
                             {-20, -84, 28}, {20, -86, 26}, {0, -96, 24}};
  for (glm::vec3 l : lobes) canopy = blend(canopy, circle({l.x, l.y}, l.z), 6);
  figure(c, {{trunk, bark, 4}, {canopy, kLeaf, 12}}, 2.5f);
  for (glm::vec3 l : {glm::vec3(-18, -78, 9), glm::vec3(14, -50, 7), glm::vec3(-30, -26, 6)})
    c.fill(circle({l.x, l.y}, l.z), lightOf(kLeaf, 1.2f));
  inkLine(c, stroke({{-2, 64}, {-3, 84}}, 1.2f, 0.6f));
  return c;
}

}  // namespace make_pictures
