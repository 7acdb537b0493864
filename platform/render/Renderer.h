// Draws a scene through its cameras with SDL2: the main camera, then the display camera
// (tag "uiCamera") on top. Windowed or headless (software, no display needed).
#pragma once

#include <filesystem>
#include <glm/glm.hpp>
#include <memory>
#include <string>

struct SDL_Window;

namespace fletch {

class Scene;

class Renderer {
 public:
  virtual ~Renderer() = default;
  // Draws one frame of the scene and shows it (in the window, or keeps it for a screenshot).
  virtual void draw(Scene& scene) = 0;
  // Writes the last drawn frame as a PNG; false (with `error` set) when it cannot.
  virtual bool saveScreenshot(const std::filesystem::path& png, std::string* error) = 0;
  // Size of the drawing surface in pixels now (larger than the window on high-density
  // screens; a resized window reports its new size at once).
  virtual glm::ivec2 drawableSize() const = 0;
  // The window, or null when headless.
  virtual SDL_Window* window() const = 0;

  // A resizable window of `size` points; null (with `error` set) when there is no display.
  static std::unique_ptr<Renderer> createWindow(const std::string& title, glm::ivec2 size,
                                                std::string* error);
  // An off-screen software surface of `size` pixels; works with no display and no GPU.
  static std::unique_ptr<Renderer> createHeadless(glm::ivec2 size);
};

}  // namespace fletch
