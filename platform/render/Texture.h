// A picture for sprites: PNG pixels decoded once per path and shared by every object that
// shows it. Scene files name textures by path ("texture": "textures/ground.png"). A loaded
// file is only checked to be a PNG; its pixels are decoded when first asked for (the renderer
// draws it, or its size is read), so a headless run that saves no picture decodes none and a
// window decodes only what it shows. Once the renderer holds its own copy of a file's pixels it
// lets the decoded ones go (they would be a second copy of every picture shown) and they are
// decoded again from the file only if it needs them again (its device lost its textures).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Fields.h"
#include "platform/core/Screen.h"

struct SDL_Surface;

namespace fletch {

class AssetStore;

class Texture {
 public:
  // How many bytes the pixels decoded from picture files may take at once, over the whole
  // run (the renderer's own copies are not counted: it lets the decoded ones go). A picture
  // that would take them past it is not decoded: it draws nothing and error() says why.
  static constexpr size_t kPixelBudget = size_t(512) << 20;

  // An empty texture: sprites using it are drawn plain white (times their colour).
  Texture() = default;

  // The PNG at `path` under the assets folder, shared by every load of that path. Throws
  // FieldError naming the path when it is missing, not a PNG, outside the folder or, by its
  // header, wider or taller than `maxSide` texels or larger than its bytes can inflate to; a
  // PNG that fails to decode later, or would pass the budget, draws nothing and says why in
  // error().
  static Texture load(AssetStore& assets, const std::string& path,
                      int maxSide = Screen::kMaxTextureSide);
  // Pixels drawn by code: copies `surface` (any format); `name` shows in messages.
  static Texture fromSurface(const std::string& name, SDL_Surface* surface);

  bool empty() const { return !pixels_; }
  explicit operator bool() const { return bool(pixels_); }
  // The path as the scene gave it ("textures/ground.png"), or "" when empty.
  const std::string& path() const;
  // Size in texels (0 when empty or undecodable). Reading it decodes the pixels the first time.
  int width() const;
  int height() const;
  // True when every texel has full alpha: such sprites need no blending. Known from the first
  // decode on, also after its pixels are let go.
  bool opaque() const;
  // The pixels in ARGB8888 (decoded now if not yet, or again after dropPixels), or null when
  // empty or undecodable. Owned by the texture; do not free, and do not keep past dropPixels.
  SDL_Surface* surface() const;
  // The caller has copied the pixels (into a GPU texture): they are freed if they can be decoded
  // again from the file. Pixels drawn by code (fromSurface) stay.
  void dropPixels() const;
  // Whether the pixels have been decoded yet (tests of lazy loading).
  bool decoded() const;
  // Whether decoded pixels are held now (false once dropped until they are needed again).
  bool holdsPixels() const;
  // The bytes of decoded pixels held now by all pictures from files.
  static size_t heldPixelBytes();
  // Sets the budget (kPixelBudget unless set; tests make it small) and returns the one before.
  static size_t setPixelBudget(size_t bytes);
  // Why the pixels could not be decoded, or "".
  const std::string& error() const;
  // What the decoder warned of while decoding (one line each, naming the picture), handed
  // out once so that the renderer logs it once.
  std::vector<std::string> takeWarnings() const;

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
