// An orthographic camera looking along its +z axis (world +z unless turned): it sees what lies
// in front of its plane, farther objects behind nearer ones. The visible height is always
// 2 × orthographicSize world units; the width follows the screen's aspect.
// Screen points are pixels from the bottom-left corner of the drawable (the engine's Screen).
#pragma once

#include <glm/glm.hpp>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ray.h"
#include "platform/core/ScreenRect.h"
#include "platform/core/VisibleChanges.h"
#include "platform/render/LayerMask.h"

namespace fletch {

class Scene;

class Camera : public Component {
  FLETCH_COMPONENT(Camera)

 public:
  // Draws every layer except "UI" unless told otherwise (by its scene file or setLayers).
  void declareFields(Fields& f) override;

  // Half the visible height in world units (the game uses 5 to 6).
  float orthographicSize() const { return orthographicSize_; }
  // Must be positive and finite (ScriptError otherwise).
  void setOrthographicSize(float worldUnits);
  // Draw order among cameras: lower first (main 0, display camera 1).
  float depth() const { return depth_; }
  void setDepth(float depth) {
    if (depth != depth_) VisibleChanges::mark();
    depth_ = depth;
  }
  // The layers whose objects it draws.
  LayerMask layers() const { return layers_; }
  // By layer names of the project; ScriptError for an unknown name.
  void setLayers(const std::vector<std::string>& names);
  bool drawsLayer(int layer) const { return layers_.contains(layer); }
  // [r, g, b, a] in 0..1, filled before drawing when clear() is true.
  glm::vec4 background() const { return background_; }
  void setBackground(glm::vec4 rgba) {
    if (rgba != background_) VisibleChanges::mark();
    background_ = rgba;
  }
  // The part of the screen it draws into, as fractions of the screen from its bottom-left
  // corner: (x, y, width, height), (0, 0, 1, 1) for the whole screen (the default). The view's
  // height in world units stays 2 × orthographicSize, so a smaller rectangle shows the same
  // view smaller: an inset drawn over another camera.
  glm::vec4 viewport() const { return viewport_; }
  // Held inside the screen; a rectangle with no area draws nothing.
  void setViewport(glm::vec4 rect);
  // The viewport in screen pixels (bottom-left origin).
  ScreenRect pixelRect() const;

  // True: fills its viewport with the background first; false: draws over earlier cameras.
  bool clears() const { return clear_; }
  void setClears(bool on) {
    if (on != clear_) VisibleChanges::mark();
    clear_ = on;
  }

  // Text shorter than this many screen pixels (a line's height as this camera shows it) is left
  // out of its view: a small map of the field shows no writing too small to read. 0 (the
  // default) draws every label.
  float minTextPixels() const { return minTextPixels_; }
  void setMinTextPixels(float pixels) {
    if (pixels != minTextPixels_) VisibleChanges::mark();
    minTextPixels_ = pixels;
  }

  // The enabled camera of the first switched-on object tagged "MainCamera" in `scene`, or null.
  static Camera* main(const Scene& scene);

  // The ray from the screen point (pixels, bottom-left origin) into the scene: its origin lies
  // on the camera's plane under the point and it runs along the camera's view (+z).
  Ray screenPointToRay(glm::vec2 pixels) const;
  // The world point on the camera's plane under a screen point.
  glm::vec3 screenToWorldPoint(glm::vec2 pixels) const;
  // The screen point (pixels, bottom-left origin) where a world point is drawn.
  glm::vec2 worldToScreenPoint(glm::vec3 world) const;

  // The size of its viewport in pixels: the engine's Screen unless the viewport is smaller.
  glm::vec2 screenSize() const;
  // Screen pixels per world unit (viewport height / visible height; 18 for 180 px and size 5).
  float pixelsPerUnit() const;
  // Half the visible width and height in world units: (size × aspect, size); (10.67, 6) for
  // size 6 on a 16:9 screen.
  glm::vec2 halfExtents() const;
  // World to camera space: x right, y up, z along the view (distance in front of the plane).
  glm::mat4 worldToView() const;

 protected:
  void attached() override;
  // Which camera is the main one depends on it.
  void enabledChanged() override;

 private:
  // The view's measures on the current screen. HUD scripts ask for them many times a frame,
  // so they are worked out again only when the screen's size, the viewport or the size changed.
  struct Metrics {
    ScreenRect rect;
    glm::vec2 size{1.0f};
    float pixelsPerUnit = 1.0f;
    glm::vec2 halfExtents{1.0f};
  };
  const Metrics& metrics() const;

  float orthographicSize_ = 5.0f;
  float depth_ = 0.0f;
  LayerMask layers_;
  bool layersGiven_ = false;  // by the scene file or setLayers; else all but "UI"
  glm::vec4 viewport_{0.0f, 0.0f, 1.0f, 1.0f};
  glm::vec4 background_{0.0f, 0.0f, 0.0f, 1.0f};
  bool clear_ = true;
  float minTextPixels_ = 0.0f;
  mutable Metrics metrics_;
  // What metrics_ was worked out from; NaN equals nothing, so the first ask works them out.
  mutable glm::ivec2 metricsScreen_{0};
  mutable glm::vec4 metricsViewport_{0.0f};
  mutable float metricsSize_ = std::numeric_limits<float>::quiet_NaN();
};

}  // namespace fletch
