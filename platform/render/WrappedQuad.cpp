#include "platform/render/WrappedQuad.h"

#include <algorithm>
#include <cmath>

namespace fletch {

void WrappedQuad::splitAxis(float offset, float scale, std::vector<QuadSpan>& out) {
  out.clear();
  // Work near zero: an offset that has grown to thousands keeps its fraction exact enough.
  double a = double(offset) - std::floor(double(offset));
  double k = double(scale);
  if (!std::isfinite(a) || !std::isfinite(k)) a = 0, k = 1;
  if (k == 0) {
    float u = float(a);
    out.push_back({0, 1, u, u});
    return;
  }
  double b = a + k;
  double lo = std::min(a, b), hi = std::max(a, b);
  int first = int(std::floor(lo));
  int last = int(std::ceil(hi)) - 1;  // the last texture copy touched
  if (last < first) last = first;
  if (last - first + 1 > kMaxSpans) last = first + kMaxSpans - 1;
  for (int cell = first; cell <= last; ++cell) {
    double from = std::max(lo, double(cell));
    double to = cell == last ? hi : std::min(hi, double(cell + 1));
    if (to <= from) continue;
    QuadSpan span;
    // Walk in the direction of s so that the spans come in quad order.
    double t0 = k > 0 ? from : to, t1 = k > 0 ? to : from;
    span.s0 = float(std::clamp((t0 - a) / k, 0.0, 1.0));
    span.s1 = float(std::clamp((t1 - a) / k, 0.0, 1.0));
    span.u0 = float(std::clamp(t0 - cell, 0.0, 1.0));
    span.u1 = float(std::clamp(t1 - cell, 0.0, 1.0));
    out.push_back(span);
  }
  if (k < 0) std::reverse(out.begin(), out.end());
}

}  // namespace fletch
