// Shapes as signed distance functions, in pixels: negative inside, zero on the edge. The
// canvas anti-aliases an edge from the distance, and an outline is just the shape grown by
// the line width, so every picture gets clean edges and even outlines from the same few
// primitives.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <numbers>
#include <vector>

namespace make_pictures {

constexpr float kTau = 2 * std::numbers::pi_v<float>;

// The point `radius` away from the origin at `angle` radians (clockwise on screen, y down).
glm::vec2 polar(float angle, float radius);
// `p` turned `radians` clockwise on screen about the origin.
glm::vec2 turned(glm::vec2 p, float radians);

// Axis-aligned bounds outside which a shape's distance is known positive; only for speed.
struct Box {
  glm::vec2 lo{-1e6f};
  glm::vec2 hi{1e6f};
};

struct Shape {
  std::function<float(glm::vec2)> distance;
  Box box;
  float operator()(glm::vec2 p) const { return distance(p); }
};

// Covers the whole canvas: backgrounds.
Shape everywhere();
Shape circle(glm::vec2 centre, float radius);
// Axis-aligned; turn it with rotated().
Shape ellipse(glm::vec2 centre, glm::vec2 radii);
Shape roundRect(glm::vec2 centre, glm::vec2 halfSize, float cornerRadius);
// Any simple polygon, either winding.
Shape polygon(std::vector<glm::vec2> points);
// A thick line with round ends: `radius` is half the thickness.
Shape capsule(glm::vec2 a, glm::vec2 b, float radius);
// A thick polyline whose half thickness goes linearly from `startRadius` to `endRadius`.
Shape stroke(std::vector<glm::vec2> points, float startRadius, float endRadius);
// A star of `points` tips at radius `outer` and notches at `inner`, one tip turned `turn`
// radians clockwise from straight up.
Shape star(glm::vec2 centre, float outer, float inner, int points, float turn = 0);
// Everything below the curve y = height(x) (y grows downwards); smooth curves only.
Shape below(std::function<float(float)> height);

Shape operator|(const Shape& a, const Shape& b);  // union
Shape operator&(const Shape& a, const Shape& b);  // intersection
Shape operator-(const Shape& a, const Shape& b);  // a without b
// Union that melts the two together over about `k` pixels, for blobs and puffs.
Shape blend(const Shape& a, const Shape& b, float k);
Shape grown(const Shape& s, float by);
Shape moved(const Shape& s, glm::vec2 by);
Shape rotated(const Shape& s, float radians, glm::vec2 pivot = {});

// Points along a cubic Bezier curve, ends included.
std::vector<glm::vec2> bezier(glm::vec2 p0, glm::vec2 p1, glm::vec2 p2, glm::vec2 p3, int n = 24);
// Points along a circular arc from angle `from` to `to` (radians, y down so positive turns
// clockwise on screen), ends included.
std::vector<glm::vec2> arc(glm::vec2 centre, float radius, float from, float to, int n = 24);

}  // namespace make_pictures
