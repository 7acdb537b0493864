// Draws a scene through its cameras with SDL2: the main camera, then the display camera
// (tag "uiCamera") on top. Windowed or headless (software, no display needed).
#pragma once

#include <filesystem>
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "platform/core/Screen.h"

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
  // Whether frames go to a window (else to an off-screen surface).
  virtual bool hasWindow() const = 0;
  // The window's size in points (the mouse's coordinates); the drawable size when headless.
  virtual glm::ivec2 windowPoints() const = 0;
  // Why nobody can see the window (its video driver draws nowhere), or "" when they can.
  virtual std::string unseenReason() const = 0;
  // The graphics device lost its textures (an Android app back from the background, a
  // display driver reset): every picture and label is uploaded again on the next draw.
  virtual void texturesLost() {}
  // The graphics context itself is gone, with everything made on it (a browser takes a page's
  // WebGL away when it goes to the background or memory runs short): nothing is drawn until
  // contextRestored().
  virtual void contextLost() {}
  // The context is back, empty: the renderer is made again on the same window and every
  // picture and label is uploaded anew on the next draw. False when it cannot be made (then
  // nothing is drawn).
  virtual bool contextRestored() { return true; }
  // Asks that the next frame drawn be kept readable for saveScreenshot. A window draws
  // straight to the screen, whose pixels cannot be read back once shown, so it draws that
  // frame off screen first (and draws it even if nothing changed); the headless surface keeps
  // every frame anyway.
  virtual void keepNextFrame() {}
  // Whether a kept frame has been asked for and not drawn yet.
  virtual bool wantsFrame() const { return false; }
  // Whether saveScreenshot has a frame to write.
  virtual bool frameKept() const = 0;
  // Refresh rate of the window's display in Hz (60 on most), or 0 when unknown or headless.
  virtual int refreshRate() const { return 0; }
  // The largest texture side in texels this renderer takes (16384 headless; a phone's GPU
  // may say 4096). Pictures larger than that are refused when their scene loads.
  virtual int maxTextureSide() const { return Screen::kMaxTextureSide; }

  // A resizable window of `size` points; null (with `error` set) when there is no display.
  static std::unique_ptr<Renderer> createWindow(const std::string& title, glm::ivec2 size,
                                                std::string* error);
  // An off-screen software surface of `size` pixels; works with no display and no GPU. Null
  // (with `error` set when given) for a size below 1 x 1. The surface is made when the first
  // frame is drawn: should memory run out then, the log and saveScreenshot say so.
  static std::unique_ptr<Renderer> createHeadless(glm::ivec2 size, std::string* error = nullptr);
};

}  // namespace fletch
