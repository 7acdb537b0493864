// A picture for sprites: PNG pixels decoded once per path and shared by every object that
// shows it. Scene files name textures by path ("texture": "textures/ground.png").
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Fields.h"

struct SDL_Surface;

namespace fletch {

class AssetStore;

class Texture {
 public:
  // An empty texture: sprites using it are drawn plain white (times their colour).
  Texture() = default;

  // The PNG at `path` under the assets folder, decoded on first use and shared afterwards.
  // Throws FieldError naming the path when it is missing, broken or outside the folder.
  static Texture load(AssetStore& assets, const std::string& path);
  // Same, from the running engine's assets.
  static Texture load(const std::string& path);
  // Pixels drawn by code: copies `surface` (any format); `name` shows in messages.
  static Texture fromSurface(const std::string& name, SDL_Surface* surface);

  bool empty() const { return !pixels_; }
  explicit operator bool() const { return bool(pixels_); }
  // The path as the scene gave it ("textures/ground.png"), or "" when empty.
  const std::string& path() const;
  // Size in texels (0 when empty).
  int width() const;
  int height() const;
  // True when every texel has full alpha: such sprites need no blending.
  bool opaque() const;
  // The pixels in ARGB8888, or null when empty. Owned by the texture; do not free.
  SDL_Surface* surface() const;

  // Identity of the decoded pixels, for caches of GPU copies: stays valid while `alive()`.
  const void* key() const { return pixels_.get(); }
  std::weak_ptr<const void> alive() const { return pixels_; }

  friend bool operator==(const Texture& a, const Texture& b) { return a.pixels_ == b.pixels_; }

 private:
  struct Pixels;
  explicit Texture(std::shared_ptr<const Pixels> p) : pixels_(std::move(p)) {}
  static std::shared_ptr<const Pixels> adopt(const std::string& name, SDL_Surface* decoded);
  std::shared_ptr<const Pixels> pixels_;
};

template <>
struct FieldCodec<Texture> {
  static void read(const nlohmann::json& j, Texture& out, LoadContext& ctx);
};

}  // namespace fletch
