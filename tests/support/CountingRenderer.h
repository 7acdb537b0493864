// A renderer that only counts the frames it is asked to draw (tests of skipped redraws).
#pragma once

#include "platform/render/Renderer.h"

namespace fletch::test {

class CountingRenderer : public Renderer {
 public:
  explicit CountingRenderer(int& draws) : draws_(draws) {}
  void draw(Scene&) override { ++draws_; }
  bool saveScreenshot(const std::filesystem::path&, std::string* error) override {
    *error = "counting only";
    return false;
  }
  glm::ivec2 drawableSize() const override { return {1280, 720}; }
  SDL_Window* window() const override { return nullptr; }

 private:
  int& draws_;
};

}  // namespace fletch::test
