#include "game/scenery/CurvedGround.h"

#include <cmath>

#include "game/match/GameNames.h"
#include "game/scenery/StandOnGround.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/engine/Engine.h"

namespace fletch {

FLETCH_REGISTER(CurvedGround);

void CurvedGround::declareFields(Fields& f) {
  f.add("bgHolder", bgHolder, Fields::Required);
  f.add("tile", tile, Fields::Required);
}

void CurvedGround::start() {
  createCurvedBg();
  // The archers were placed for a flat ground; set them on the curve before anyone's first
  // frame reads where they stand.
  for (const auto& o : engine().scene().objects())
    if (!o->isGone() && o->activeInHierarchy())
      if (auto* stander = o->getComponent<StandOnGround>()) stander->standNow();
}

std::vector<CurvedGround::TilePlacement> CurvedGround::layout(glm::vec3 start, float segmentSize,
                                                              int numSegments) {
  std::vector<TilePlacement> tiles;
  if (numSegments <= 0) return tiles;
  tiles.reserve(size_t(numSegments));
  float x0 = start.x;
  for (int i = 0; i < numSegments; ++i) {
    float x1 = x0 + segmentSize;
    float y0 = start.y + 1.15f * std::sin(k * x0);
    float y1 = start.y + 1.15f * std::sin(k * x1);
    // The chord between the two curve points, never the tangent at the start.
    float angle = std::atan2(y1 - y0, x1 - x0);
    float length = glm::distance(glm::vec3(x0, y0, start.z), glm::vec3(x1, y1, start.z));
    tiles.push_back({{x0, y0, start.z}, {length * 1.4f, 3.8f, 1.0f}, glm::degrees(angle)});
    x0 += segmentSize;
  }
  return tiles;
}

void CurvedGround::createCurvedBg() {
  Engine& e = engine();
  for (const TilePlacement& p : layout(nextPosition, segmentSize, numSegments)) {
    // Where it is cloned does not matter: its whole local transform is set below.
    GameObject& clone = e.instantiate(tile, glm::vec3(0), glm::vec3(0));
    clone.setName(names::curvedBg);
    clone.setParent(bgHolder.get());
    Transform& t = clone.transform();
    t.setLocalScale(p.localScale);
    t.setLocalPosition(p.localPosition);
    t.setLocalRotation(glm::quat(1, 0, 0, 0));
    t.rotate({0, 0, p.angleDegrees});
    nextPosition.x += segmentSize;
  }
}

}  // namespace fletch
