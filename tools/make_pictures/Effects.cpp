// Hit and explosion effects, and the soft white marks of the trail and the aiming preview.
#include <algorithm>
#include <cmath>

#include "tools/make_pictures/Dice.h"
#include "tools/make_pictures/Pictures.h"
#include "tools/make_pictures/Style.h"

namespace make_pictures {
namespace {

using glm::vec2;
using namespace palette;

// A lumpy ball of `lobes` puffs, `spread` pixels round the middle; the same seed gives the
// same lumps at every size, so the tiles of one explosion grow coherently.
Shape puffs(unsigned seed, int lobes, float radius, float spread, float puffRadius) {
  Dice dice(seed);
  Shape s = circle({}, radius);
  for (int i = 0; i < lobes; ++i) {
    float a = kTau * (i + dice(-0.2f, 0.2f)) / lobes;
    float r = puffRadius * dice(0.8f, 1.1f);
    s = blend(s, circle(polar(a, spread * dice(0.85f, 1.1f)), r), 0.15f * r);
  }
  return s;
}

float smooth01(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// A colour keyed at some frames and blended between them.
struct Key {
  float frame;
  Colour colour;
};
Colour ramp(const std::vector<Key>& keys, float frame) {
  if (frame <= keys.front().frame) return keys.front().colour;
  for (size_t i = 1; i < keys.size(); ++i)
    if (frame <= keys[i].frame)
      return glm::mix(keys[i - 1].colour, keys[i].colour,
                      (frame - keys[i - 1].frame) / (keys[i].frame - keys[i - 1].frame));
  return keys.back().colour;
}

// One tile of the explosion, frame k of n, drawn round the current origin.
void explosionFrame(Canvas& c, int k, int n) {
  if (k < 3) {
    // The flash: a starburst that swells and a glow round it.
    float r = 20 + 12 * k;
    c.fill(circle({}, r * 0.9f), withAlpha(hex(0xFFE27A), 0.7f), r * 0.8f);
    c.fill(grown(star({}, r, r * 0.5f, 9, 0.2f * k), 2.5f), hex(0xFF9E2C));
    c.fill(star({}, r, r * 0.5f, 9, 0.2f * k), hex(0xFFE46B));
    c.fill(circle({}, r * 0.42f), hex(0xFFFDF0), 3);
    return;
  }
  // Fireball, then smoke: the ball swells, rises a little, breaks into puffs and fades. The
  // rim turns to smoke first and the hot core last, so fire glows inside the smoke a while.
  // Fire hands over to smoke between two frames, never through a muddy blend of the two.
  const std::vector<Key> rims = {
      {3, hex(0xE0521F)}, {6, hex(0xB3261E)}, {7, hex(0x5A4E52)}, {15, hex(0x9A969C)}};
  const std::vector<Key> bodies = {{3, hex(0xFFA62B)},
                                   {6, hex(0xF46A24)},
                                   {8, hex(0xE0522A)},
                                   {9, hex(0x77727A)},
                                   {15, hex(0xC0BCC0)}};
  const std::vector<Key> cores = {{3, hex(0xFFF7C2)},  {5, hex(0xFFE36B)},  {8, hex(0xFFB02E)},
                                  {10, hex(0xE9823A)}, {11, hex(0xB5B1B5)}, {15, hex(0xD8D4D8)}};
  float life = float(k - 3) / (n - 4);
  float breakUp = smooth01((life - 0.5f) / 0.5f);
  float extent = 40 + 14 * smooth01(life * 2);
  float fade = 1 - 0.9f * smooth01((life - 0.55f) / 0.45f);
  c.place({c.placement().origin + vec2(0, -6 * life)});
  Shape ball = puffs(11, 7, extent * glm::mix(0.55f, 0.25f, breakUp), extent * 0.5f,
                     extent * glm::mix(0.42f, 0.3f, breakUp));
  Shape core = ball & moved(puffs(11, 7, extent * 0.36f, extent * 0.2f, extent * 0.2f), {-5, -6});
  c.fill(grown(ball, 2.5f), withAlpha(shadowOf(ramp(rims, k), 0.8f), fade));
  c.fill(ball, withAlpha(ramp(bodies, k), fade));
  c.fill(ball - moved(ball, {-6, -8}), withAlpha(ramp(rims, k), fade));
  c.fill(core, withAlpha(ramp(cores, k), fade), 2);
  // Embers fly out of the young fireball.
  if (life < 0.25f) {
    Dice dice(23);
    for (int i = 0; i < 8; ++i) {
      vec2 at = polar(kTau * i / 8 + dice(0, 0.5f), extent + 2 + 12 * life);
      c.fill(circle(at, 3 - 4 * life), hex(0xFFD23F));
    }
  }
}

}  // namespace

Canvas blood() {
  Canvas c = centredCanvas(128, 128);
  const Colour red = hex(0xC8232C);
  Dice dice(5);
  Shape splat = puffs(3, 7, 22, 20, 12);
  for (int i = 0; i < 9; ++i) {
    float a = kTau * (i + dice(-0.3f, 0.3f)) / 9;
    float r = dice(34, 52);
    Shape drop = circle(polar(a, r), dice(2.5f, 5.5f));
    // Every other drop is flung from the blob and leaves a tapering streak.
    if (i % 2 == 0) drop = drop | stroke({polar(a, 18), polar(a, r)}, 6, 2);
    splat = blend(splat, drop, 3);
  }
  c.fill(grown(splat, 1.5f), shadowOf(red, 1.6f));
  shaded(c, splat, red, 6);
  c.fill(ellipse({-8, -9}, {7, 4}), withAlpha(kWhite, 0.35f), 2);
  return c;
}

Canvas explosionAtlas() {
  const int tile = 128, columns = 4, frames = 16;
  Canvas c(tile * columns, tile * columns);
  for (int k = 0; k < frames; ++k) {
    vec2 corner(tile * (k % columns), tile * (k / columns));
    c.place({});
    c.clip(roundRect(corner + vec2(tile / 2.0f), vec2(tile / 2.0f - 1), 0));
    c.place({corner + vec2(tile / 2.0f)});
    explosionFrame(c, k, frames);
    c.unclip();
  }
  return c;
}

Canvas trail() {
  Canvas c(64, 16);
  Paint fading = [](vec2 p) {
    return withAlpha(kWhite, std::pow(1 - std::clamp(p.x / 62, 0.0f, 1.0f), 1.3f));
  };
  c.fill(stroke({{8, 8}, {62, 8}}, 5.5f, 1.5f), fading, 3.5f);
  return c;
}

Canvas dot() {
  Canvas c(32, 32);
  c.fill(circle({16, 16}, 11), kWhite, 8);
  return c;
}

// The ring around the point where an aim began: as wide as the shortest pull that throws. White,
// with a thin dark edge inside and out so that it reads on the sky and on the hills.
Canvas aimRing() {
  Canvas c(128, 128);
  Shape band = circle({64, 64}, 60) - circle({64, 64}, 53);
  c.fill(grown(band, 1.5f), withAlpha(kInk, 0.45f), 1.5f);
  c.fill(band, kWhite, 1.2f);
  return c;
}

// Where the player's last throw came down: a small pin, point down, with a dark outline.
Canvas landingMarker() {
  Canvas c(64, 96);
  Shape head = circle({32, 30}, 20);
  Shape point = polygon({{16, 40}, {48, 40}, {32, 84}});
  Shape pin = blend(head, point, 4);
  outlined(c, pin, kGold, kLine * 1.5f);
  c.fill(circle({32, 30}, 7), kWhite, 1);
  return c;
}

}  // namespace make_pictures
