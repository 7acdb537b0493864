// The waving ground strip of a match scene: 180 copies of one ground tile under a holder, each
// starting on the curve y = -0.6 + 1.15 sin(0.06 pi x) and tilted along the chord to the next
// point, built once before its first frame.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/core/Template.h"

namespace fletch {

class CurvedGround : public Behaviour {
  FLETCH_COMPONENT(CurvedGround)
 public:
  // Where one tile goes, in the holder's space.
  struct TilePlacement {
    glm::vec3 localPosition{0.0f};  // the tile's start, on the curve
    glm::vec3 localScale{1.0f};     // (1.4 x chord length, 3.8, 1)
    float angleDegrees = 0;         // about its own z: the chord's slope
  };

  // The single-precision 0.06 pi: the curve repeats every 33 1/3 units.
  static constexpr float k = 0.18849556f;

  void declareFields(Fields& f) override;
  void start() override;

  // The tiles of a strip whose first tile starts at x = start.x, on the curve around the middle
  // line start.y, at depth start.z; nothing for a count of 0 or less.
  static std::vector<TilePlacement> layout(glm::vec3 start, float segmentSize, int numSegments);

  Ref<GameObject> bgHolder;
  TemplateRef tile;

 private:
  void createCurvedBg();

  float segmentSize = 1;
  int numSegments = 180;
  glm::vec3 nextPosition{-80.0f, -0.6f, 0.5f};
};

}  // namespace fletch
