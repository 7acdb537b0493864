// Draws a scene through its cameras with SDL2.
#pragma once

namespace fletch {

class Scene;

class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual void draw(Scene& scene) = 0;
};

}  // namespace fletch
