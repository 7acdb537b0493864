#include "game/scenery/SimpleScroller.h"

#include <cmath>

#include "platform/core/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/render/SpriteRenderer.h"

namespace fletch {

FLETCH_REGISTER(SimpleScroller);

void SimpleScroller::declareFields(Fields& f) {
  f.add("coef", coef);
}

void SimpleScroller::lateUpdate() {
  offset += damper * engine().time().deltaTime() * coef;
  // The texture repeats every width: the renderer gets the fraction, which stays precise however
  // long the session runs.
  float shown = offset - std::floor(offset);
  gameObject().need<SpriteRenderer>().material().setTextureOffset("_MainTex", {shown, 0});
}

}  // namespace fletch
