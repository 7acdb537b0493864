/*
 * Walks an object tree with an explicit stack and merges the projected corners of its sprites into
 * one screen rectangle.
 */
#include "tests/support/SpriteBounds.h"

#include <vector>

#include "platform/render/SpriteRenderer.h"

namespace fletch::test {

ScreenRect spriteBounds(GameObject& root, const Camera& camera, bool drawnOnly) {
  // Starts inverted, so the first corner sets both min and max.
  ScreenRect r{glm::vec2(1e9f), glm::vec2(-1e9f)};
  std::vector<GameObject*> todo{&root};
  while (!todo.empty()) {
    GameObject* o = todo.back();
    todo.pop_back();
    // Drops the whole subtree, as the children are not pushed yet.
    if (drawnOnly && !o->activeInHierarchy()) continue;
    for (GameObject* c : o->children()) todo.push_back(c);
    auto* sprite = o->getComponent<SpriteRenderer>();
    if (!sprite || (drawnOnly && !sprite->enabled())) continue;
    glm::mat4 world = o->transform().localToWorld();
    glm::vec2 h = sprite->size() * 0.5f;
    // All four corners count, since a rotated sprite can have its extreme at any of them.
    for (glm::vec2 corner :
         {glm::vec2(-h.x, -h.y), glm::vec2(h.x, -h.y), glm::vec2(-h.x, h.y), glm::vec2(h.x, h.y)}) {
      glm::vec2 p = camera.worldToScreenPoint(glm::vec3(world * glm::vec4(corner, 0, 1)));
      r.min = glm::min(r.min, p);
      r.max = glm::max(r.max, p);
    }
  }
  return r;
}

}  // namespace fletch::test
