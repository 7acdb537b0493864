#include "platform/core/ProjectSettings.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/core/AssetStore.h"
#include "platform/core/JsonErrors.h"

namespace fletch {

int ProjectSettings::layerIndex(const std::string& name) const {
  // The first match wins, so of two layers with the same name only the lower index can be reached
  // by name.
  for (size_t i = 0; i < layers.size(); ++i)
    if (layers[i] == name) return int(i);
  return -1;
}

bool ProjectSettings::isAndroidPackageName(const std::string& name) {
  // Plain ASCII ranges, so the locale plays no part and an accented letter fails.
  auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  int segments = 0;
  size_t start = 0;
  while (true) {
    size_t end = name.find('.', start);
    if (end == std::string::npos) end = name.size();
    // An empty segment fails here, which covers "", "a..b" and "a.". For "com.example.app" the
    // segments end at 3, 11 and 15; 15 is the size, so the loop stops with three.
    if (end == start || !letter(name[start])) return false;
    for (size_t i = start + 1; i < end; ++i)
      if (!letter(name[i]) && !digit(name[i]) && name[i] != '_') return false;
    ++segments;
    if (end == name.size()) break;
    start = end + 1;
  }
  return segments >= 2;
}

ProjectSettings ProjectSettings::load(const AssetStore& assets) {
  const std::string file = "project.json";
  ProjectSettings s;
  auto text = assets.readText(file);
  if (!text) return s;
  nlohmann::json j = parseJsonOrThrow(*text, file);
  auto fail = [&](const std::string& where, const std::string& what) {
    throw std::runtime_error(file + ": " + where + ": " + what);
  };
  if (!j.is_object()) fail("top level", "expected an object");
  if (j.contains("startScene")) {
    if (!j["startScene"].is_string()) fail("startScene", "expected a scene name");
    s.startScene = j["startScene"];
  }
  if (j.contains("layers")) {
    const auto& l = j["layers"];
    if (!l.is_array() || l.empty() || l.size() > 32) fail("layers", "expected 1 to 32 names");
    s.layers.clear();
    for (const auto& n : l) {
      if (!n.is_string()) fail("layers", "expected names");
      s.layers.push_back(n);
    }
  }
  if (j.contains("ignoreCollisions")) {
    const auto& pairs = j["ignoreCollisions"];
    if (!pairs.is_array()) fail("ignoreCollisions", "expected a list of layer pairs");
    for (size_t i = 0; i < pairs.size(); ++i) {
      const auto& p = pairs[i];
      std::string where = "ignoreCollisions[" + std::to_string(i) + "]";
      if (!p.is_array() || p.size() != 2 || !p[0].is_string() || !p[1].is_string())
        fail(where, "expected a pair of layer names");
      int a = s.layerIndex(p[0]), b = s.layerIndex(p[1]);
      if (a < 0 || b < 0) fail(where, "unknown layer name");
      s.collisionMasks[a] &= ~(1u << b);
      s.collisionMasks[b] &= ~(1u << a);
    }
  }
  if (j.contains("window")) {
    const auto& w = j["window"];
    if (!w.is_array() || w.size() != 2 || !w[0].is_number_integer() || !w[1].is_number_integer())
      fail("window", "expected [width, height] in pixels");
    // Checked here, where the file can be named, not later as a surface that cannot be made.
    auto inRange = [](const nlohmann::json& v) {
      return v.get<int64_t>() >= kMinWindowSide && v.get<int64_t>() <= kMaxWindowSide &&
             !(v.is_number_unsigned() && v.get<uint64_t>() > uint64_t(kMaxWindowSide));
    };
    if (!inRange(w[0]) || !inRange(w[1]))
      fail("window", "expected a width and height from " + std::to_string(kMinWindowSide) + " to " +
                         std::to_string(kMaxWindowSide) + " pixels, not " + w.dump());
    s.windowWidth = w[0];
    s.windowHeight = w[1];
  }
  // A project without adverts runs without them (and without a store link).
  if (!j.contains("adverts")) return s;
  const auto& ads = j["adverts"];
  if (!ads.is_object()) fail("adverts", "expected an object");
  struct Entry {
    const char* name;
    std::string* value;
  } entries[] = {{"advertisingAppId", &s.adverts.advertisingAppId},
                 {"bannerUnitId", &s.adverts.bannerUnitId},
                 {"interstitialUnitId", &s.adverts.interstitialUnitId},
                 {"promotedStoreId", &s.adverts.promotedStoreId}};
  const char* gapKey = "interstitialMinGapSeconds";
  for (auto it = ads.begin(); it != ads.end(); ++it)
    if (it.key() != gapKey && std::none_of(std::begin(entries), std::end(entries),
                                           [&](const Entry& e) { return it.key() == e.name; }))
      fail("adverts." + it.key(), "unknown setting");
  if (ads.contains(gapKey)) {
    const auto& gap = ads[gapKey];
    // A day at most: a larger gap is a typing error, not a choice.
    if (!gap.is_number() || !(gap.get<double>() >= 0) || gap.get<double>() > 86400)
      fail(std::string("adverts.") + gapKey, "expected seconds from 0 to 86400, not " + gap.dump());
    s.adverts.interstitialMinGapSeconds = gap.get<double>();
  }
  for (const Entry& e : entries) {
    std::string where = std::string("adverts.") + e.name;
    if (!ads.contains(e.name)) fail(where, "missing");
    if (!ads[e.name].is_string() || ads[e.name].get<std::string>().empty())
      fail(where, "expected a non-empty string");
    *e.value = ads[e.name];
  }
  if (!isAndroidPackageName(s.adverts.promotedStoreId))
    fail("adverts.promotedStoreId",
         shortQuote(s.adverts.promotedStoreId) +
             " is not an Android package name (two or more dot-separated parts, each a "
             "letter followed by letters, digits or underscores, e.g. \"com.example.game\")");
  return s;
}

}  // namespace fletch
