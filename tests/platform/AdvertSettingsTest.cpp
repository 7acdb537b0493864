// The advert and store settings of project.json: all four read from one object, and the
// promoted app's store identifier checked to be an Android package name at load.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/AssetStore.h"
#include "platform/core/ProjectSettings.h"

namespace fletch {
namespace {

// The real project.json with its "adverts" object changed by `edit`.
std::string projectWith(const std::function<void(nlohmann::json&)>& edit) {
  // Each case starts from the settings that ship and changes one thing, so a load error can be put
  // down to the edit. The read is dereferenced without a check, which needs project.json to be
  // present under the default root.
  AssetStore real(AssetStore::defaultRoot());
  nlohmann::json j = nlohmann::json::parse(*real.readText("project.json"));
  edit(j);
  return j.dump();
}

// Returns the text of the load error, or an empty string when the load succeeds. The edited text
// goes into this local store under the real name, so the file on disk stays as it is and other
// tests still read the shipped one.
std::string loadError(const std::string& text) {
  AssetStore assets(AssetStore::defaultRoot());
  assets.put("project.json", text);
  try {
    ProjectSettings::load(assets);
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

TEST(AdvertSettings, TheShippedFileHoldsTheFourTestValues) {
  ProjectSettings s = ProjectSettings::load(AssetStore(AssetStore::defaultRoot()));
  // The identifiers are checked for being filled in and not for their values, so they can be
  // changed in project.json without touching this test. The store identifier must also pass the
  // package name rule.
  EXPECT_FALSE(s.adverts.advertisingAppId.empty());
  EXPECT_FALSE(s.adverts.bannerUnitId.empty());
  EXPECT_FALSE(s.adverts.interstitialUnitId.empty());
  EXPECT_TRUE(ProjectSettings::isAndroidPackageName(s.adverts.promotedStoreId));
}

TEST(AdvertSettings, AProjectWithoutTheObjectHasNoAdvertsOrStoreLink) {
  AssetStore assets(AssetStore::defaultRoot());
  // Leaving the whole object out is allowed and gives empty strings, while an object that lacks
  // one setting is an error, as the "store id missing" case further down shows.
  assets.put("project.json", R"({"startScene": "Menu"})");
  ProjectSettings s = ProjectSettings::load(assets);
  EXPECT_TRUE(s.adverts.promotedStoreId.empty());
  EXPECT_TRUE(s.adverts.bannerUnitId.empty());
}

TEST(AdvertSettings, PackageNames) {
  struct Case {
    const char* name;
    // A valid name has at least two segments joined by single dots. A segment starts with an ASCII
    // letter and goes on with letters, digits or underscores: "Com.Ex_1.a9_" passes, "com.1app"
    // and "com._app" fail on the first character of the second segment, and "com.app " fails on
    // its trailing space.
    bool valid;
  } cases[] = {
      {"com.example.app", true},
      {"a.b", true},
      {"Com.Ex_1.a9_", true},
      {"app", false},
      {"", false},
      {"com..app", false},
      {".com.app", false},
      {"com.app.", false},
      {"com.1app", false},
      {"com._app", false},
      {"com.ap-p", false},
      {"com.app/x", false},
      {"com.app&x=1", false},
      {"com.äpp", false},
      {"com.app ", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ProjectSettings::isAndroidPackageName(c.name), c.valid) << '"' << c.name << '"';
}

TEST(AdvertSettings, ABadSettingIsALoadErrorNamingTheFileAndTheSetting) {
  struct Case {
    const char* what;
    std::function<void(nlohmann::json&)> edit;
    const char* expected;  // start of the message
  } cases[] = {
      {"store id not a package name",
       [](nlohmann::json& j) { j["adverts"]["promotedStoreId"] = "com.example/../x"; },
       "project.json: adverts.promotedStoreId: \"com.example/../x\" is not an Android package "
       "name"},
      {"store id of one segment",
       [](nlohmann::json& j) { j["adverts"]["promotedStoreId"] = "app"; },
       "project.json: adverts.promotedStoreId: \"app\" is not an Android package name"},
      {"store id missing", [](nlohmann::json& j) { j["adverts"].erase("promotedStoreId"); },
       "project.json: adverts.promotedStoreId: missing"},
      {"unit id not a string", [](nlohmann::json& j) { j["adverts"]["bannerUnitId"] = 7; },
       "project.json: adverts.bannerUnitId: expected a non-empty string"},
      {"app id empty", [](nlohmann::json& j) { j["adverts"]["advertisingAppId"] = ""; },
       "project.json: adverts.advertisingAppId: expected a non-empty string"},
      {"unknown setting", [](nlohmann::json& j) { j["adverts"]["bannerSize"] = "big"; },
       "project.json: adverts.bannerSize: unknown setting"},
      {"adverts not an object", [](nlohmann::json& j) { j["adverts"] = "none"; },
       "project.json: adverts: expected an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error = loadError(projectWith(c.edit));
    // Searching backwards from position 0 can match only at the start, so this is a prefix test. A
    // load that wrongly succeeds gives an empty error, which does not match and fails the case.
    EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
  }
}

// A store id from a hostile file reaches the log only short and escaped: it can neither
// flood the line, forge another line, drive the terminal nor be cut short by a NUL.
TEST(AdvertSettings, ABadStoreIdIsQuotedShortAndEscaped) {
  struct Case {
    const char* what;
    // A std::string and not a char pointer, because the NUL case has to carry its length: five
    // characters, the NUL and three more make the 9 given there.
    std::string id;
    // The long id is 6 characters of prefix plus 9994 more, hence "(10000 bytes)". The other
    // entries hold a backslash followed by letters, as the message should print them, not the
    // control characters themselves.
    const char* shows;  // in the message, as quoted
  } cases[] = {
      {"ten thousand characters", "com.x-" + std::string(9994, 'x'), "(10000 bytes)"},
      {"a forged line", "com.x\nfletch: error: forged line", "\"com.x\\nfletch: error: forged"},
      {"a terminal escape", "com.\x1b[31mred", "\"com.\\x1b[31mred\""},
      {"a NUL", std::string("com.a\0b.c", 9), "\"com.a\\x00b.c\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error =
        loadError(projectWith([&](nlohmann::json& j) { j["adverts"]["promotedStoreId"] = c.id; }));
    EXPECT_NE(error.find(c.shows), std::string::npos) << error;
    EXPECT_LT(error.size(), 300u);
    // The length 3 is spelled out so that the NUL belongs to the set searched for. Built from the
    // bare literal, the string would end before it and a raw NUL in the message would go
    // unnoticed.
    EXPECT_EQ(error.find_first_of(std::string("\n\x1b\0", 3)), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace fletch
