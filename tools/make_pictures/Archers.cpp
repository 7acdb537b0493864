// The archers, cut into parts that the game assembles and turns: legs, torso, head, and the
// bow arm. All face right and share one pixel scale, so the parts fit at 1:1.
#include <cmath>

#include "tools/make_pictures/Pictures.h"
#include "tools/make_pictures/Style.h"

namespace make_pictures {
namespace {

using glm::vec2;
using namespace palette;

// The archer templates show these parts at different sizes (legs and body 1.3 world units
// per 128 pixels, the head 1.1, the arm 0.9), so each part has its own outline width that
// comes out equally thick in the game. Legs and body are drawn enlarged to fill their frames,
// so that the parts overlap at the templates' offsets.
constexpr float kBodyScale = 1.25f, kHeadScale = 1.08f;
constexpr float kBodyLine = 1.65f, kHeadLine = 2.25f, kArmLine = 3.0f;  // drawing units

// A boot whose toe points right; `at` is the ankle.
Shape boot(vec2 at) {
  return roundRect(at + vec2(5, 7), {15, 7.5f}, 7) | roundRect(at + vec2(-1, -2), {9, 9}, 4);
}

}  // namespace

void drawHeroHead(Canvas& c) {
  // The hood: a cowl round the head, a point that flops down the back, a hem round the neck.
  Shape cowl = circle({-2, -2}, 37);
  Shape point = stroke(bezier({-12, -30}, {-40, -42}, {-62, -26}, {-60, 8}), 13, 3);
  Shape hem = ellipse({-4, 30}, {32, 10});
  Shape hood = blend(blend(cowl, point, 8), hem, 6);
  Shape face = ellipse({12, 6}, {25, 27}) | circle({36, 10}, 6);
  figure(c, {{hood, kHood, 6}, {face, kSkin, 4}}, kHeadLine);
  // A fringe of hair under the hood's brim, which overhangs the forehead.
  c.fill(face & ellipse({2, -16}, {26, 14}), kHair);
  c.fill(face & ellipse({4, -19}, {22, 10}), lightOf(kHair));
  Shape brim = stroke(arc({12, 6}, 29, 3.5f, 5.2f), 5, 3);
  outlined(c, brim, lightOf(kHood, 0.8f), kHeadLine, 0);
  eye(c, {22, 0}, {3.6f, 5.4f});
  inkLine(c, capsule({16, -9}, {27, -11}, 1.6f));
  inkLine(c, stroke(bezier({17, 19}, {21, 24}, {27, 23}, {30, 18}), 1.5f, 1.5f));
  c.fill(circle({14, 13}, 5), withAlpha(kBlush, 0.55f), 4);
}

void drawRivalHead(Canvas& c) {
  Shape face = circle({2, 8}, 30) | circle({31, 12}, 6.5f);
  Shape ear = ellipse({-8, 12}, {6, 8});
  // A round war helmet: a crest over the top, the dome, a band round the brow and a guard
  // down the neck.
  Shape crest = stroke(arc({0, -8}, 36, -2.7f, -0.8f), 6, 8);
  Shape dome = circle({0, -6}, 34) & roundRect({0, -26}, {40, 22}, 0);
  Shape guard = polygon({{-33, -8}, {-10, -8}, {-14, 22}, {-30, 16}});
  Shape band = roundRect({0, -7}, {37, 5}, 4);
  figure(c,
         {{crest, kGold, 4},
          {face, kSkin, 4},
          {guard, shadowOf(kRival, 0.5f), 3},
          {dome, kRival, 7},
          {band, kSteel, 3}},
         kHeadLine);
  for (float x : {-24.0f, -8.0f, 8.0f, 24.0f}) c.fill(circle({x, -7}, 1.6f), shadowOf(kSteel));
  outlined(c, ear, kSkin, kHeadLine, 2);
  Shape beard = grown(face, 1) & ellipse({10, 33}, {25, 12});
  outlined(c, beard, kBeard, kHeadLine, 3);
  outlined(c, ellipse({24, 21}, {10, 4}), kBeard, kHeadLine, 2);
  eye(c, {19, 7}, {3.4f, 4.6f});
  // Brow knitted down towards the nose: he means it.
  inkLine(c, capsule({11, 0}, {27, 4}, 2.2f));
  c.fill(circle({8, 18}, 4), withAlpha(kBlush, 0.4f), 4);
}

Canvas archerLegs() {
  Canvas c = centredCanvas(128, 128, kBodyScale);
  Shape hips = roundRect({0, -34}, {22, 11}, 10);
  Shape backLeg = stroke({{-9, -30}, {-14, 2}, {-20, 30}}, 9.5f, 8);
  Shape frontLeg = stroke({{9, -30}, {15, 2}, {16, 30}}, 9.5f, 8);
  vec2 backAnkle(-20, 32), frontAnkle(17, 32);
  figure(c,
         {{backLeg, shadowOf(kPants, 0.5f), 3},
          {boot(backAnkle), shadowOf(kBoot, 0.5f), 3},
          {hips, kPants, 4},
          {frontLeg, kPants, 4},
          {boot(frontAnkle), kBoot, 4}},
         kBodyLine);
  for (vec2 ankle : {backAnkle, frontAnkle})
    c.fill(roundRect(ankle + vec2(-1, -8), {9.5f, 3}, 2), lightOf(kBoot, 0.8f));
  return c;
}

Canvas archerBody() {
  Canvas c = centredCanvas(128, 128, kBodyScale);
  // The quiver rides on the back, its top over the rear shoulder.
  Shape quiver = moved(rotated(roundRect({}, {8, 27}, 5), -0.25f), {-22, 2});
  std::vector<Part> parts;
  for (float dx : {-6.0f, 0.0f, 6.0f})
    parts.push_back({rotated(ellipse({-29 + dx, -30}, {3, 8}), -0.25f, {-29 + dx, -24}),
                     dx == 0 ? kWhite : kFeatherRed, 2});
  // A tunic: round shoulders a little below the top (the head sits on the neck above), a
  // belted waist and a flared skirt that covers the hips.
  Shape tunic = grown(
      polygon(
          {{-12, -26}, {12, -26}, {18, -20}, {17, 10}, {22, 39}, {-22, 39}, {-17, 10}, {-18, -20}}),
      6);
  Shape neck = roundRect({3, -38}, {9, 10}, 4);
  parts.push_back({quiver, kLeather, 4});
  parts.push_back({neck, kSkin, 2});
  parts.push_back({tunic, kCloth, 6});
  figure(c, parts, kBodyLine);
  c.fill(tunic & roundRect({0, 43}, {40, 4}, 0), lightOf(kCloth, 1.2f));
  Shape collar = polygon({{2, -32}, {16, -32}, {9, -20}});
  outlined(c, collar & tunic, hex(0xF3E3C3), kBodyLine * 0.75f, 0);
  Shape strap = tunic & capsule({18, -30}, {-22, 12}, 4);
  outlined(c, strap, shadowOf(kLeather, 0.3f), kBodyLine * 0.75f, 2);
  Shape belt = tunic & roundRect({0, 12}, {40, 5.5f}, 0);
  outlined(c, belt, kLeather, kBodyLine * 0.75f, 2);
  outlined(c, roundRect({20, 12}, {5, 5}, 2), kGold, kBodyLine, 2);
  return c;
}

Canvas archerHeadPlayer() {
  Canvas c = centredCanvas(128, 128, kHeadScale);
  drawHeroHead(c);
  return c;
}

Canvas archerHeadEnemy() {
  Canvas c = centredCanvas(128, 128, kHeadScale);
  drawRivalHead(c);
  return c;
}

Canvas archerArmBow() {
  // The shoulder sits on the picture's left-centre: that is the pivot the arm turns about.
  // Arm and bow reach 80% of the way across.
  Canvas c(256, 128);
  c.place({{0, 64}});
  const float gripX = 184;
  const vec2 nock(40, 0), top(150, -55), bottom(150, 55);
  Shape upperLimb = stroke(bezier({gripX, 0}, {gripX + 10, -26}, {gripX - 4, -48}, top), 6.5f, 3);
  Shape lowerLimb = stroke(bezier({gripX, 0}, {gripX + 10, 26}, {gripX - 4, 48}, bottom), 6.5f, 3);
  Shape tips = circle(top, 3.5f) | circle(bottom, 3.5f);
  figure(c, {{upperLimb | lowerLimb | tips, kWood, 3}}, kArmLine);
  Shape shoulder = circle({16, 0}, 14);
  Shape upperArm = stroke({{16, 0}, {82, 0}}, 12, 9.5f);
  Shape forearm = stroke({{80, 0}, {gripX - 8, 0}}, 9, 7);
  Shape bracer = roundRect({gripX - 32, 0}, {14, 9.5f}, 4);
  figure(c, {{forearm, kSkin, 3}, {bracer, kLeather, 3}, {shoulder | upperArm, kCloth, 5}},
         kArmLine);
  outlined(c, roundRect({82, 0}, {4.5f, 11}, 3), shadowOf(kCloth, 0.4f), kArmLine, 0);
  // The string runs over the arm to the drawing hand; the fist wraps the grip.
  Shape string = capsule(top, nock, 1.3f) | capsule(nock, bottom, 1.3f);
  c.fill(grown(string, 1.2f), kInk);
  c.fill(string, kBowString);
  for (vec2 hand : {vec2(gripX + 1, 0), nock + vec2(-3, 0)}) {
    outlined(c, roundRect(hand, {9.5f, 10.5f}, 6), kSkin, kArmLine, 3);
    for (float y : {-4.0f, 0.5f, 5.0f})
      inkLine(c, capsule(hand + vec2(3, y), hand + vec2(8, y), 1.1f));
  }
  return c;
}

Canvas iconPlayer(int side) {
  return headIcon(hex(0xFFE7A3), drawHeroHead, {{52, 66}, 1.05f}, side);
}

// Mirrored so that on the versus banner the rival faces the hero.
Canvas iconEnemy() {
  return headIcon(hex(0xFFC9B5), drawRivalHead, {{62, 70}, 1.1f, 0, true});
}

}  // namespace make_pictures
