// A renderer that only counts the frames it is asked to draw (tests of skipped redraws).
#pragma once

#include "platform/render/Renderer.h"

namespace fletch::test {

class CountingRenderer : public Renderer {
 public:
  explicit CountingRenderer(int& draws) : draws_(draws) {}
  // The drawable's size, as a resized window would report it.
  void setSize(glm::ivec2 pixels) { size_ = pixels; }
  void draw(Scene&) override { ++draws_; }
  bool saveScreenshot(const std::filesystem::path&, std::string* error) override {
    *error = "counting only";
    return false;
  }
  glm::ivec2 drawableSize() const override { return size_; }
  bool frameKept() const override { return false; }
  bool hasWindow() const override { return false; }
  glm::ivec2 windowPoints() const override { return size_; }
  std::string unseenReason() const override { return ""; }

 private:
  int& draws_;
  glm::ivec2 size_{1280, 720};
};

}  // namespace fletch::test
