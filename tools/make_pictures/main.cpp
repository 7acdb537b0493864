// make_pictures: draws the game's sprites, backdrops and menu pieces from shapes and writes
// them as PNG files. Its output is committed under assets/textures; run it again after
// changing a picture:
//   build/<dir>/make_pictures --out assets/textures [--icons app/web/icons]
//                             [--contact /tmp/contact.png]
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tools/make_pictures/Pictures.h"
#include "tools/make_pictures/Style.h"

namespace make_pictures {
namespace {

// One output picture. The table ties a file name to the function that draws it, and main() refuses
// a canvas whose size differs from `size`.
struct Recipe {
  // Joined to the output folder, matched by --only, and used by assembled() to find an archer's
  // pieces, so a rename must be made there and in contactSheet() too.
  const char* file;
  glm::ivec2 size;
  // Called just for pictures that pass the --only filter, so skipped ones cost no drawing time.
  std::function<Canvas()> make;
  // Sprites are drawn centred on their object, so their content is moved to the middle.
  bool centre;
};

const std::vector<Recipe>& recipes() {
  static const std::vector<Recipe> all = {
      {"archer_legs.png", {128, 128}, archerLegs, true},
      {"archer_body.png", {128, 128}, archerBody, true},
      {"archer_head_player.png", {128, 128}, archerHeadPlayer, true},
      {"archer_head_enemy.png", {128, 128}, archerHeadEnemy, true},
      {"archer_arm_bow.png", {256, 128}, archerArmBow, false},
      {"icon_player.png", {128, 128}, [] { return iconPlayer(); }, false},
      {"icon_enemy.png", {128, 128}, iconEnemy, false},
      {"icon_bird.png", {128, 128}, iconBird, false},
      {"arrow.png", {256, 32}, [] { return arrow(); }, true},
      {"grenade.png", {64, 64}, grenade, true},
      {"sword.png", {256, 64}, sword, true},
      {"axe.png", {128, 128}, axe, true},
      {"bomb.png", {64, 64}, bomb, true},
      {"bird_a.png", {128, 96}, birdA, true},
      {"bird_b.png", {128, 96}, birdB, true},
      {"feather.png", {64, 32}, feather, true},
      {"blood.png", {128, 128}, blood, true},
      {"explosion_atlas.png", {512, 512}, explosionAtlas, false},
      {"feathers_burst.png", {128, 128}, feathersBurst, true},
      {"trail.png", {64, 16}, trail, false},
      {"dot.png", {32, 32}, dot, false},
      {"aim_ring.png", {128, 128}, aimRing, false},
      {"landing_marker.png", {64, 96}, landingMarker, false},
      {"sky.png", {512, 512}, sky, false},
      {"mountains.png", {1024, 256}, mountains, false},
      {"hills.png", {1024, 256}, hills, false},
      {"clouds.png", {512, 128}, clouds, false},
      {"ground_tile.png", {128, 128}, groundTile, false},
      {"ground_curved.png", {64, 176}, curvedGroundTile, false},
      {"rock.png", {128, 96}, rock, true},
      {"target.png", {64, 128}, target, true},
      {"tree.png", {128, 256}, tree, true},
      {"button.png", {256, 96}, button, false},
      {"button_blue.png", {256, 96}, buttonBlue, false},
      {"button_chosen.png", {256, 96}, buttonChosen, false},
      {"switch_on.png", {128, 64}, switchOn, false},
      {"switch_off.png", {128, 64}, switchOff, false},
      {"panel.png", {512, 384}, panel, false},
      {"bar_frame.png", {256, 32}, barFrame, false},
      {"bar_fill_green.png", {256, 32}, barFillGreen, false},
      {"bar_fill_red.png", {256, 32}, barFillRed, false},
      {"coin.png", {64, 64}, coin, false},
      {"pause_icon.png", {64, 64}, pauseIcon, false},
      {"play_icon.png", {64, 64}, playIcon, false},
      {"app_icon.png", {256, 256}, [] { return appIcon(); }, false},
  };
  return all;
}

// The web page's icons (its manifest's and the touch icon), written with --icons.
const std::vector<Recipe>& iconRecipes() {
  static const std::vector<Recipe> all = {
      {"icon-192.png", {192, 192}, [] { return appIcon(192); }, false},
      {"icon-512.png", {512, 512}, [] { return appIcon(512); }, false},
      {"icon-maskable-512.png", {512, 512}, [] { return appIcon(512, true); }, false},
      {"apple-touch-icon.png", {180, 180}, [] { return appIcon(180, true); }, false},
  };
  return all;
}

// An archer's parts put together as the archer templates place them (sprite sizes and
// offsets in world units, y up), for the review sheet.
std::optional<Canvas> assembled(const std::vector<std::pair<std::string, Canvas>>& made,
                                const std::string& headFile) {
  struct Piece {
    std::string file;
    glm::vec2 centre;  // world units
    float width;       // world units
  };
  // Listed back to front: later pieces are drawn over earlier ones, so the bow arm ends up on top.
  const std::vector<Piece> pieces = {{"archer_legs.png", {0, 0.6f}, 1.3f},
                                     {"archer_body.png", {0, 1.65f}, 1.3f},
                                     {headFile, {0, 2.55f}, 1.1f},
                                     {"archer_arm_bow.png", {0.05f + 0.9f, 1.95f}, 1.8f}};
  const float pixelsPerUnit = 100;
  Canvas c(320, 340);
  for (const Piece& piece : pieces) {
    auto it = std::find_if(made.begin(), made.end(),
                           [&](const auto& entry) { return entry.first == piece.file; });
    // A run with --only may have skipped a piece; then there is no archer at all rather than an
    // incomplete one.
    if (it == made.end()) return std::nullopt;
    // World y points up and canvas y down, hence the minus. World (0, 0) lands on pixel (110,
    // 320), and the head at y = 2.55 on row 320 - 255 = 65.
    glm::vec2 at = glm::vec2(110, 320) + pixelsPerUnit * glm::vec2(piece.centre.x, -piece.centre.y);
    // The scale is the wanted width in pixels over the picture's own: a head 1.1 units wide from a
    // 128 pixel canvas gives 110 / 128, about 0.86.
    c.draw(it->second, at, pixelsPerUnit * piece.width / float(it->second.width()));
  }
  return c;
}

// Every picture on one checkerboard, packed in rows, for looking them over together.
Canvas contactSheet(const std::vector<std::pair<std::string, Canvas>>& made) {
  // Works on copies, so sorting leaves `made` in recipe order.
  std::vector<Canvas> all;
  for (const auto& entry : made) all.push_back(entry.second);
  for (const char* head : {"archer_head_player.png", "archer_head_enemy.png"})
    if (auto archer = assembled(made, head)) all.push_back(*archer);
  // Tallest first packs the rows tightly.
  std::stable_sort(all.begin(), all.end(),
                   [](const Canvas& a, const Canvas& b) { return a.height() > b.height(); });
  const int width = 2048, gap = 12;
  std::vector<glm::ivec2> at;
  glm::ivec2 cursor(gap);
  int rowHeight = 0;
  for (const Canvas& c : all) {
    // Starts a new row when the picture and its right-hand gap would pass the sheet's edge. Three
    // 512 pixel pictures fit; a fourth would start at 1584 and need 1584 + 512 + 12 = 2108.
    if (cursor.x + c.width() + gap > width)
      cursor = {gap, cursor.y + rowHeight + gap}, rowHeight = 0;
    at.push_back(cursor);
    cursor.x += c.width() + gap;
    rowHeight = std::max(rowHeight, c.height());
  }
  // The height is known only once everything is placed, which is why positions are collected first
  // and drawing waits. With no pictures the sheet is still 24 pixels high.
  Canvas sheet(width, cursor.y + rowHeight + gap);
  sheet.fill(everywhere(), [](glm::vec2 p) {
    // Squares are 16 pixels wide; (20, 40) falls in column 1, row 2, whose odd sum makes it dark.
    bool light = (int(p.x / 16) + int(p.y / 16)) % 2 == 0;
    return light ? hex(0xF2F2F2) : hex(0xD8D8D8);
  });
  // at[i] was recorded for all[i], so `all` must not be reordered after packing.
  for (size_t i = 0; i < all.size(); ++i) sheet.draw(all[i], at[i]);
  return sheet;
}

// Draws the recipes whose file name contains `only` (all for an empty one) into `folder`,
// printing what each covers; each made picture is kept in `made` when given. False, said on
// standard error, when one fails.
bool writeAll(const std::vector<Recipe>& list, const std::string& folder, const std::string& only,
              std::vector<std::pair<std::string, Canvas>>* made) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    std::fprintf(stderr, "make_pictures: cannot create %s: %s\n", folder.c_str(),
                 ec.message().c_str());
    return false;
  }
  for (const Recipe& r : list) {
    if (!only.empty() && std::string(r.file).find(only) == std::string::npos) continue;
    Canvas canvas = r.make();
    if (glm::ivec2(canvas.width(), canvas.height()) != r.size) {
      std::fprintf(stderr, "make_pictures: %s came out %dx%d, expected %dx%d\n", r.file,
                   canvas.width(), canvas.height(), r.size.x, r.size.y);
      return false;
    }
    if (r.centre) canvas = canvas.centred();
    std::string error;
    std::filesystem::path file = std::filesystem::path(folder) / r.file;
    if (!canvas.save(file, &error)) {
      std::fprintf(stderr, "make_pictures: %s\n", error.c_str());
      return false;
    }
    glm::ivec4 b = canvas.contentBounds();
    std::printf("%-24s %4dx%-4d content x %d..%d, y %d..%d\n", r.file, r.size.x, r.size.y, b.x, b.z,
                b.y, b.w);
    if (made) made->emplace_back(r.file, std::move(canvas));
  }
  return true;
}

}  // namespace
}  // namespace make_pictures

int main(int argc, char** argv) {
  using namespace make_pictures;
  CLI::App app{"Draws Fletch's pictures as PNG files."};
  std::string out = "assets/textures", contact, only, icons;
  app.add_option("--out", out, "folder to write the PNG files into")->capture_default_str();
  app.add_option("--contact", contact, "also write every picture on one review sheet here");
  app.add_option("--only", only, "draw just the pictures whose file name contains this");
  app.add_option("--icons", icons, "also write the web page's icons into this folder");
  CLI11_PARSE(app, argc, argv);

  std::vector<std::pair<std::string, Canvas>> made;
  if (!writeAll(recipes(), out, only, &made)) return 1;
  if (!icons.empty() && !writeAll(iconRecipes(), icons, only, nullptr)) return 1;
  if (!contact.empty()) {
    std::string error;
    if (!contactSheet(made).save(contact, &error)) {
      std::fprintf(stderr, "make_pictures: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
