// Project-wide settings from assets/project.json: the start-up scene, layer names, which
// layers never collide with each other, and the advert and store settings.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace fletch {

class AssetStore;

// The "adverts" object of project.json; all empty when the file has none.
struct AdvertSettings {
  std::string advertisingAppId;    // given to the advertising service when it starts
  std::string bannerUnitId;        // the banner's advert unit
  std::string interstitialUnitId;  // the interstitial's advert unit
  std::string promotedStoreId;     // Android package name of the app the store link opens
  // Real seconds that must pass after an interstitial was shown before the next one may be:
  // a request inside the gap finds none loaded, as advert networks cap how often they show.
  // 0 shows one at every request that finds it loaded.
  double interstitialMinGapSeconds = 180;
};

struct ProjectSettings {
  std::string startScene = "Startup";
  std::vector<std::string> layers{"Default"};
  // Bit j of collisionMasks[i]: layers i and j collide.
  std::array<uint32_t, 32> collisionMasks;
  // Window size in pixels at start, each side from kMinWindowSide to kMaxWindowSide (the
  // largest texture a renderer is sure to take).
  static constexpr int kMinWindowSide = 1;
  static constexpr int kMaxWindowSide = 16384;
  int windowWidth = 1280;
  int windowHeight = 720;

  AdvertSettings adverts;

  ProjectSettings() { collisionMasks.fill(0xffffffffu); }
  // The layer of that name, or -1.
  int layerIndex(const std::string& name) const;
  bool layersCollide(int a, int b) const { return (collisionMasks[a & 31] >> (b & 31)) & 1u; }

  // Reads project.json from the store; throws std::runtime_error naming the file and place.
  static ProjectSettings load(const AssetStore& assets);
  // Two or more dot-separated segments, each a letter followed by letters, digits or
  // underscores ("com.example.app").
  static bool isAndroidPackageName(const std::string& name);
};

}  // namespace fletch
