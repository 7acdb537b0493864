#include "platform/render/software/FrameDamage.h"

#include <algorithm>
#include <limits>

namespace fletch {

namespace {

// Rectangles closer than this are merged: one larger copy costs less than two calls.
constexpr int kNear = 16;
// Drawing the whole screen at once beats damage covering more than this share of it.
constexpr double kWholeShare = 0.6;

int64_t areaOf(const SDL_Rect& r) {
  return int64_t(r.w) * int64_t(r.h);
}

SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect u;
  SDL_UnionRect(&a, &b, &u);
  return u;
}

bool near(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x - kNear < b.x + b.w && b.x - kNear < a.x + a.w && a.y - kNear < b.y + b.h &&
         b.y - kNear < a.y + a.h;
}

}  // namespace

int64_t FrameDamage::area() const {
  int64_t sum = 0;
  for (const SDL_Rect& r : rects_) sum += areaOf(r);
  return sum;
}

void FrameDamage::add(const SDL_Rect& r) {
  if (SDL_RectEmpty(&r)) return;
  rects_.push_back(r);
}

void FrameDamage::merge() {
  // Overlapping or near rectangles become one, until none are.
  for (bool again = true; again;) {
    again = false;
    for (size_t i = 0; i < rects_.size(); ++i)
      for (size_t j = i + 1; j < rects_.size(); ++j)
        if (near(rects_[i], rects_[j])) {
          rects_[i] = unite(rects_[i], rects_[j]);
          rects_.erase(rects_.begin() + std::ptrdiff_t(j));
          again = true;
          --j;
        }
  }
  // Too many: the pair whose union adds the least goes together.
  while (int(rects_.size()) > kMaxRects) {
    size_t bi = 0, bj = 1;
    int64_t best = std::numeric_limits<int64_t>::max();
    for (size_t i = 0; i < rects_.size(); ++i)
      for (size_t j = i + 1; j < rects_.size(); ++j) {
        int64_t extra = areaOf(unite(rects_[i], rects_[j])) - areaOf(rects_[i]) - areaOf(rects_[j]);
        if (extra < best) best = extra, bi = i, bj = j;
      }
    rects_[bi] = unite(rects_[bi], rects_[bj]);
    rects_.erase(rects_.begin() + std::ptrdiff_t(bj));
  }
}

bool FrameDamage::find(const DrawList& before, const DrawList& now,
                       const std::vector<SDL_Rect>& also) {
  rects_.clear();
  for (const SDL_Rect& r : also) add(r);
  if (before.screen().x != now.screen().x || before.screen().y != now.screen().y) return false;
  const auto& was = before.ops();
  const auto& is = now.ops();
  before_.clear();
  for (uint32_t i = 0; i < was.size(); ++i) before_.emplace(was[i].key, i);
  matched_.assign(was.size(), false);
  // The stacking: an operation found again must come after the last one found again, or it
  // has moved above or below something.
  int64_t lastIndex = -1;
  for (const DrawOp& op : is) {
    auto it = before_.find(op.key);
    if (it == before_.end() || matched_[it->second]) {
      add(op.bounds);
      continue;
    }
    const DrawOp& old = was[it->second];
    matched_[it->second] = true;
    bool inOrder = int64_t(it->second) > lastIndex;
    if (inOrder) lastIndex = it->second;
    if (inOrder && DrawList::samePaint(old, before, op, now)) continue;
    add(old.bounds);
    add(op.bounds);
  }
  for (uint32_t i = 0; i < was.size(); ++i)
    if (!matched_[i]) add(was[i].bounds);
  merge();
  return double(area()) <= kWholeShare * double(now.screen().x) * double(now.screen().y);
}

}  // namespace fletch
