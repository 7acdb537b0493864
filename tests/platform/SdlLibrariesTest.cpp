// SDL_mixer, SDL_image and SDL_ttf loaded at first use: every function of each table is found
// in its library, and a library or a function that is not there is named in one clear error,
// after which the mixer plays on silently.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/MixerBackend.h"
#include "platform/core/GameTime.h"
#include "platform/sdl/SdlLibraries.h"
#include "tests/support/SilentWav.h"

namespace fletch::test {
namespace {

#define EXPECT_FOUND(name) EXPECT_NE(table->name, nullptr) << #name;

TEST(SdlLibraries, EveryFunctionOfEveryTableIsFound) {
  std::string error;
  const MixerFunctions* mixer = SdlLibraries::mixer(&error);
  ASSERT_NE(mixer, nullptr) << error;
  const ImageFunctions* image = SdlLibraries::image(&error);
  ASSERT_NE(image, nullptr) << error;
  const TtfFunctions* ttf = SdlLibraries::ttf(&error);
  ASSERT_NE(ttf, nullptr) << error;
  {
    const auto* table = mixer;
    FLETCH_MIXER_FUNCTIONS(EXPECT_FOUND)
  }
  {
    const auto* table = image;
    FLETCH_IMAGE_FUNCTIONS(EXPECT_FOUND)
  }
  {
    const auto* table = ttf;
    FLETCH_TTF_FUNCTIONS(EXPECT_FOUND)
  }
  // Asked again, the same tables: each library is loaded once.
  EXPECT_EQ(SdlLibraries::mixer(), mixer);
  EXPECT_EQ(SdlLibraries::ttf(), ttf);
}

#ifdef FLETCH_SDL_LIBRARIES_AT_FIRST_USE

TEST(SdlLibraries, AMissingLibraryOrFunctionIsNamedInTheError) {
  struct Case {
    const char* what;
    std::string (*load)(const std::string& file);
    std::string file;
    std::string error;
  };
  auto mixer = [](const std::string& file) {
    std::string e;
    return SdlLibraries::loadMixer(file, &e) ? std::string("loaded") : e;
  };
  auto image = [](const std::string& file) {
    std::string e;
    return SdlLibraries::loadImage(file, &e) ? std::string("loaded") : e;
  };
  auto ttf = [](const std::string& file) {
    std::string e;
    return SdlLibraries::loadTtf(file, &e) ? std::string("loaded") : e;
  };
  const std::vector<Case> cases = {
      {"no such file", mixer, "libfletch-no-such-mixer.so.0",
       "cannot load libfletch-no-such-mixer.so.0: cannot open shared object file: No such file "
       "or directory"},
      // Another library is there but holds none of the table's functions: the first one
      // looked for is named.
      {"mixer from SDL_ttf", mixer, SdlLibraries::kTtfFile,
       std::string(SdlLibraries::kTtfFile) + " has no function Mix_OpenAudio"},
      {"image from SDL_mixer", image, SdlLibraries::kMixerFile,
       std::string(SdlLibraries::kMixerFile) + " has no function IMG_LoadTyped_RW"},
      {"ttf from SDL_image", ttf, SdlLibraries::kImageFile,
       std::string(SdlLibraries::kImageFile) + " has no function TTF_Init"},
      {"the real one", ttf, SdlLibraries::kTtfFile, "loaded"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.load(c.file), c.error) << c.what;
}

const MixerFunctions* missingMixer(std::string* error) {
  static const auto table = SdlLibraries::loadMixer("libfletch-no-such-mixer.so.0", error);
  return table ? &*table : nullptr;
}

TEST(SdlLibraries, WithoutTheMixerSoundsPlaySilentlyByGameTimeAfterOneWarning) {
  if (SDL_WasInit(SDL_INIT_AUDIO)) GTEST_SKIP() << "SDL audio is already up in this process";
  GameTime time;
  std::vector<std::string> warnings;
  MixerBackend backend(
      time, [&](const std::string& w) { warnings.push_back(w); }, &missingMixer);
  AudioClipRef clip{AudioClip::fromWav("sounds/half.wav", silentWav(0.5))};
  AudioVoice a, b;
  backend.play(a, clip, {});
  backend.play(b, clip, {});
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0],
            "audio: no sound mixer (cannot load libfletch-no-such-mixer.so.0: cannot open shared "
            "object file: No such file or directory); playing silently");
  EXPECT_FALSE(backend.audible());
  EXPECT_FALSE(SDL_WasInit(SDL_INIT_AUDIO)) << "no sound device is opened for no mixer";
  EXPECT_TRUE(backend.isPlaying(a));
  for (int i = 0; i < 6; ++i) time.advance(0.1);
  EXPECT_FALSE(backend.isPlaying(a)) << "timed by game time instead";
}

#endif

}  // namespace
}  // namespace fletch::test
