/*
 * Builds shapes as functions giving a signed distance, negative inside and positive outside, each
 * paired with a box that bounds the solid part. Primitives compute the distance directly; the
 * operators wrap copies of their operands, so a compound shape is a tree evaluated afresh for
 * every sample point. Canvas visits only pixels near the box, so a box that is too small cuts the
 * drawing off, while one that is too large only costs time.
 */
#include "tools/make_pictures/Shape.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace make_pictures {
namespace {

using glm::vec2;

Box boxOf(const std::vector<vec2>& points, float pad) {
  // The box starts inside out so that the first point sets both corners; an empty list leaves it
  // that way.
  Box b{vec2(1e6f), vec2(-1e6f)};
  for (vec2 p : points) {
    b.lo = glm::min(b.lo, p - pad);
    b.hi = glm::max(b.hi, p + pad);
  }
  return b;
}

Box padded(Box b, float by) {
  return {b.lo - by, b.hi + by};
}
Box joined(Box a, Box b) {
  return {glm::min(a.lo, b.lo), glm::max(a.hi, b.hi)};
}
Box common(Box a, Box b) {
  return {glm::max(a.lo, b.lo), glm::min(a.hi, b.hi)};
}

// Distance from p to segment ab, and where along it (0..1) the nearest point lies.
std::pair<float, float> toSegment(vec2 p, vec2 a, vec2 b) {
  vec2 ab = b - a;
  float len2 = glm::dot(ab, ab);
  // A segment of zero length counts as its start point, which avoids dividing by zero.
  float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return {glm::length(p - a - ab * t), t};
}

}  // namespace

vec2 polar(float angle, float radius) {
  return radius * vec2(std::cos(angle), std::sin(angle));
}

// With y pointing down, positive angles turn clockwise on screen: a quarter turn takes (1, 0) to
// (0, 1).
vec2 turned(vec2 p, float radians) {
  float c = std::cos(radians), s = std::sin(radians);
  return {c * p.x - s * p.y, s * p.x + c * p.y};
}

// The constant is deep enough for full coverage at any ordinary softness. Subtracting a shape from
// this leaves that shape's outside with its edge distances intact.
Shape everywhere() {
  return {[](vec2) { return -1e6f; }, {}};
}

Shape circle(vec2 centre, float radius) {
  return {[=](vec2 p) { return glm::length(p - centre) - radius; },
          {centre - radius, centre + radius}};
}

Shape ellipse(vec2 centre, vec2 radii) {
  // A first-order estimate of the true distance; exact on the edge, close enough a few pixels
  // either side for anti-aliasing and outlines.
  return {[=](vec2 p) {
            vec2 q = p - centre;
            float k0 = glm::length(q / radii);
            float k1 = glm::length(q / (radii * radii));
            // At the centre the estimate would be 0 / 0, so the distance to the nearer side is
            // returned.
            if (k1 < 1e-6f) return -std::min(radii.x, radii.y);
            // For radii (4, 2) and a point 6 to the right, k0 = 1.5 and k1 = 0.375, giving 1.5 *
            // 0.5 / 0.375 = 2.
            return k0 * (k0 - 1) / k1;
          },
          {centre - radii, centre + radii}};
}

Shape roundRect(vec2 centre, vec2 halfSize, float cornerRadius) {
  return {[=](vec2 p) {
            // With half size (10, 6) and corner 2, a point 13 to the right gives q = (5, -4) and a
            // distance of 5 - 2 = 3.
            vec2 q = glm::abs(p - centre) - halfSize + cornerRadius;
            return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) -
                   cornerRadius;
          },
          {centre - halfSize, centre + halfSize}};
}

// Needs at least one vertex and no equal neighbours, since each edge is divided by its squared
// length. Either winding works.
Shape polygon(std::vector<vec2> v) {
  // The box must be taken before the capture below moves the points away.
  Box box = boxOf(v, 0);
  return {[v = std::move(v)](vec2 p) {
            // Nearest edge for the size, a crossing count for the sign.
            float d2 = glm::dot(p - v[0], p - v[0]);
            float sign = 1;
            for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
              vec2 e = v[j] - v[i], w = p - v[i];
              vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
              d2 = std::min(d2, glm::dot(b, b));
              // One end of the edge's y range counts and the other does not, so a ray through a
              // shared vertex is not counted twice. An odd number of crossings leaves the sign
              // negative, meaning inside.
              bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
              if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
            }
            return sign * std::sqrt(d2);
          },
          box};
}

Shape capsule(vec2 a, vec2 b, float radius) {
  return stroke({a, b}, radius, radius);
}

Shape stroke(std::vector<vec2> points, float startRadius, float endRadius) {
  // Cumulative length gives each point its share of the taper.
  std::vector<float> radii(points.size(), startRadius);
  float total = 0;
  std::vector<float> along(points.size(), 0);
  for (size_t i = 1; i < points.size(); ++i)
    along[i] = total += glm::length(points[i] - points[i - 1]);
  // Segments of length 3 and 1 tapering from 4 to 2 give the middle point 4 - 2 * 3/4 = 2.5.
  // Points that all coincide keep the start radius.
  for (size_t i = 0; i < points.size(); ++i)
    radii[i] = total > 0 ? glm::mix(startRadius, endRadius, along[i] / total) : startRadius;
  Box box = boxOf(points, std::max(startRadius, endRadius));
  return {[points = std::move(points), radii = std::move(radii)](vec2 p) {
            float best = 1e9f;
            for (size_t i = 0; i + 1 < points.size(); ++i) {
              auto [d, t] = toSegment(p, points[i], points[i + 1]);
              best = std::min(best, d - glm::mix(radii[i], radii[i + 1], t));
            }
            // A single point becomes a circle; an empty list stays at 1e9, outside everywhere.
            return points.size() == 1 ? glm::length(p - points[0]) - radii[0] : best;
          },
          box};
}

Shape star(vec2 centre, float outer, float inner, int points, float turn) {
  std::vector<vec2> v;
  for (int i = 0; i < 2 * points; ++i) {
    // The quarter turn taken off points the first tip straight up when turn is 0; odd steps are
    // the notches between tips.
    float a = turn - kTau / 4 + i * kTau / (2 * points);
    v.push_back(centre + polar(a, i % 2 ? inner : outer));
  }
  return polygon(v);
}

Shape below(std::function<float(float)> height) {
  return {[height = std::move(height)](vec2 p) {
            const float h = 0.5f;
            // Dividing by the slope term turns the vertical gap into a distance across the edge,
            // so outlines keep their width on steep ground. At slope 1, 10 pixels below the curve
            // becomes about -7.07.
            float slope = (height(p.x + h) - height(p.x - h)) / (2 * h);
            return (height(p.x) - p.y) / std::sqrt(1 + slope * slope);
          },
          {}};
}

Shape operator|(const Shape& a, const Shape& b) {
  return {[a, b](vec2 p) { return std::min(a(p), b(p)); }, joined(a.box, b.box)};
}

Shape operator&(const Shape& a, const Shape& b) {
  return {[a, b](vec2 p) { return std::max(a(p), b(p)); }, common(a.box, b.box)};
}

Shape operator-(const Shape& a, const Shape& b) {
  // The result cannot reach outside a, so its box is enough.
  return {[a, b](vec2 p) { return std::max(a(p), -b(p)); }, a.box};
}

Shape blend(const Shape& a, const Shape& b, float k) {
  return {[a, b, k](vec2 p) {
            float da = a(p), db = b(p);
            // Once the distances differ by k or more this is a plain union. Where they are equal,
            // k / 4 is taken off, filling the crease: 2 and 2 with k = 8 give 0. k must not be
            // zero.
            float h = std::clamp(0.5f + 0.5f * (db - da) / k, 0.0f, 1.0f);
            return glm::mix(db, da, h) - k * h * (1 - h);
          },
          padded(joined(a.box, b.box), k)};
}

Shape grown(const Shape& s, float by) {
  // A negative amount shrinks the shape, but the box keeps its size.
  return {[s, by](vec2 p) { return s(p) - by; }, padded(s.box, std::max(by, 0.0f))};
}

Shape moved(const Shape& s, vec2 by) {
  return {[s, by](vec2 p) { return s(p - by); }, {s.box.lo + by, s.box.hi + by}};
}

Shape rotated(const Shape& s, float radians, vec2 pivot) {
  std::vector<vec2> corners = {
      s.box.lo, {s.box.hi.x, s.box.lo.y}, s.box.hi, {s.box.lo.x, s.box.hi.y}};
  for (vec2& c : corners) c = pivot + turned(c - pivot, radians);
  // The sample point is turned backwards, which turns the shape forwards; the box is refitted
  // round the turned corners.
  return {[s, radians, pivot](vec2 p) { return s(pivot + turned(p - pivot, -radians)); },
          boxOf(corners, 0)};
}

// Returns n + 1 points with both ends included, so n must be at least 1.
std::vector<vec2> bezier(vec2 p0, vec2 p1, vec2 p2, vec2 p3, int n) {
  std::vector<vec2> out;
  for (int i = 0; i <= n; ++i) {
    float t = float(i) / n, u = 1 - t;
    out.push_back(u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3);
  }
  return out;
}

std::vector<vec2> arc(vec2 centre, float radius, float from, float to, int n) {
  std::vector<vec2> out;
  for (int i = 0; i <= n; ++i) {
    // Angles run evenly from one end to the other, and to may be smaller than from to go round the
    // other way.
    out.push_back(centre + polar(glm::mix(from, to, float(i) / n), radius));
  }
  return out;
}

}  // namespace make_pictures
