#include "platform/render/DrawPlayer.h"

namespace fletch {

DrawPlayer::DrawPlayer(SDL_Renderer& renderer, SDL_Surface* frame,
                       std::optional<StraightPaths> paths, StraightDrawing* drawing)
    : sdl_(renderer) {
  if (frame)
    software_ = std::make_unique<SoftwarePlayer>(
        sdl_, *frame, paths ? *paths : StraightPaths::ofThisSdl(), drawing);
}

void DrawPlayer::beginFrame(const DrawList& list) {
  // The counts are the whole frame's, however much of it is drawn again.
  quads_ = batches_ = 0;
  runOpen_ = false;
  const auto& ops = list.ops();
  for (size_t i = 0; i < list.overlaysFrom(); ++i) {
    const DrawOp& op = ops[i];
    // A clear, or a change of viewport, ends a run.
    if (op.kind == DrawOp::Kind::Clear || (i > 0 && !SDL_RectEquals(&op.clip, &ops[i - 1].clip)))
      runOpen_ = false;
    if (op.kind == DrawOp::Kind::Clear) continue;
    quads_ += op.kind == DrawOp::Kind::Geometry ? op.vertexCount / 4 : 1;
    noteRun(op.texture ? static_cast<const void*>(op.texture) : op.pixels, op.blend);
  }
  if (software_) software_->beginFrame(list);
}

void DrawPlayer::noteRun(const void* texture, SDL_BlendMode blend) {
  if (runOpen_ && texture == runTexture_ && blend == runBlend_) return;
  runOpen_ = true;
  runTexture_ = texture;
  runBlend_ = blend;
  ++batches_;
}

void DrawPlayer::endFrame() {
  if (software_) software_->endFrame();
}

void DrawPlayer::clear() {
  if (software_) software_->clear();
}

const std::vector<SDL_Rect>& DrawPlayer::freshAreas() const {
  static const std::vector<SDL_Rect> none;
  return software_ ? software_->freshAreas() : none;
}

void DrawPlayer::play(const DrawList& list, const SDL_Rect* area) {
  if (software_) return software_->play(list, area);
  const SDL_Rect whole{0, 0, list.screen().x, list.screen().y};
  const auto& ops = list.ops();
  // What lies under the last opaque operation that paints the whole screen is never seen.
  size_t first = ops.size();
  for (; first > 0; --first) {
    const DrawOp& op = ops[first - 1];
    const bool opaque = op.kind == DrawOp::Kind::Clear ||
                        (op.kind != DrawOp::Kind::Geometry && op.blend == SDL_BLENDMODE_NONE);
    if (opaque && SDL_RectEquals(&op.bounds, &whole)) break;
  }
  if (first > 0) --first;
  for (size_t i = first; i < ops.size(); ++i) {
    const DrawOp& op = ops[i];
    SDL_Rect limit;
    if (!SDL_IntersectRect(&whole, &op.clip, &limit) || !SDL_HasIntersection(&op.bounds, &limit))
      continue;
    const bool cut = !SDL_RectEquals(&limit, &whole);
    sdl_.clip(cut ? &limit : nullptr);
    switch (op.kind) {
      case DrawOp::Kind::Clear:
        sdl_.clear(op.color, cut ? &limit : nullptr);
        break;
      case DrawOp::Kind::Fill:
        sdl_.fill(op, op.dst);
        break;
      case DrawOp::Kind::Copy:
        sdl_.copy(op.texture, op, op.src, op.dst, true);
        break;
      case DrawOp::Kind::Geometry:
        sdl_.quads(list, op);
        break;
    }
  }
  sdl_.clip(nullptr);
}

}  // namespace fletch
