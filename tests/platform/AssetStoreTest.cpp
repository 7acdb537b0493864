// Where the assets come from: FLETCH_ASSETS, else the folder found from the executable; every
// file read through the same path on every platform.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/core/AssetStore.h"

namespace fletch::test {
namespace {

namespace fs = std::filesystem;

class AssetsEnv {
 public:
  explicit AssetsEnv(const char* value) {
    if (const char* old = std::getenv("FLETCH_ASSETS")) old_ = old;
    if (value)
      ::setenv("FLETCH_ASSETS", value, 1);
    else
      ::unsetenv("FLETCH_ASSETS");
  }
  ~AssetsEnv() {
    if (old_)
      ::setenv("FLETCH_ASSETS", old_->c_str(), 1);
    else
      ::unsetenv("FLETCH_ASSETS");
  }

 private:
  std::optional<std::string> old_;
};

TEST(AssetStore, TheFolderIsFoundFromTheExecutableUnlessFletchAssetsNamesOne) {
  {
    AssetsEnv unset(nullptr);
    fs::path found = AssetStore::defaultRoot();
    // The test binary sits in a build folder of the source tree: the real assets are found.
    EXPECT_TRUE(fs::is_regular_file(found / "project.json")) << found;
    EXPECT_TRUE(fs::is_regular_file(found / "fonts" / "DejaVuSans.ttf")) << found;
  }
  AssetsEnv set("/somewhere/else");
  EXPECT_EQ(AssetStore::defaultRoot(), fs::path("/somewhere/else"));
}

TEST(AssetStore, ReadsWholeFilesAndTellsMissingOnesAndFoldersApart) {
  fs::path dir = fs::temp_directory_path() / ("fletch-assets-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "scenes" / "folder.json");
  std::string big(100000, 'x');  // several read chunks
  std::ofstream(dir / "scenes" / "big.json", std::ios::binary) << big;
  AssetStore store(dir);
  EXPECT_EQ(store.readText("scenes/big.json"), big);
  EXPECT_TRUE(store.exists("scenes/big.json"));
  EXPECT_EQ(store.readText("scenes/none.json"), std::nullopt);
  EXPECT_FALSE(store.exists("scenes/none.json"));
  EXPECT_FALSE(store.exists("scenes/folder.json"));
  EXPECT_THROW(store.readText("../outside.json"), std::runtime_error);
  store.put("scenes/none.json", "{}");
  EXPECT_EQ(store.readText("scenes/none.json"), "{}");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace fletch::test
