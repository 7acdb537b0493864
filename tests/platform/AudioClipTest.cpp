// Sound clips: read once per path from the assets folder, named by scene fields (alone or in
// lists), one clear load error for a bad one, and the game's own synthesised files.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/ComponentRegistry.h"
#include "tests/support/TestEngine.h"

namespace fletch::test {
namespace {

// Stands for a script with a list of clips (the archers' throw and hit sounds).
class Jukebox : public Behaviour {
  FLETCH_COMPONENT(Jukebox)
 public:
  // Ties the JSON keys to the members. A list field and a single field go through the same call,
  // so both ways of naming clips are covered.
  void declareFields(Fields& f) override {
    f.add("songs", songs);
    f.add("one", one);
  }
  std::vector<AudioClipRef> songs;
  AudioClipRef one;
};
FLETCH_REGISTER(Jukebox);

TEST(AudioClips, FieldsLoadClipsOncePerPath) {
  TestEngine t;
  t.loadJson("Clips", R"({"objects": [
    {"name": "box", "components": [
      {"type": "AudioSource", "clip": "sounds/tap.wav", "volume": 0.5, "playOnAwake": false},
      {"type": "Jukebox", "songs": ["sounds/shoot1.wav", "sounds/shoot2.wav", "sounds/tap.wav"],
       "one": null}]}
  ]})");
  ASSERT_EQ(t->lastLoadError(), "");
  auto& source = t.object("box").need<AudioSource>();
  auto& box = t.object("box").need<Jukebox>();
  EXPECT_EQ(source.clip().path(), "sounds/tap.wav");
  // Lengths are in seconds. A value above zero shows that the file was decoded during the load and
  // not merely named.
  EXPECT_GT(source.clip().length(), 0);
  EXPECT_FLOAT_EQ(source.volume(), 0.5f);
  ASSERT_EQ(box.songs.size(), 3u);
  EXPECT_EQ(box.songs[1].path(), "sounds/shoot2.wav");
  EXPECT_EQ(box.songs[2], source.clip()) << "the same path gives the same clip";
  // Asking the audio system directly after the load gives the same clip again, so the sharing goes
  // beyond the fields of one scene.
  EXPECT_EQ(t->audio().clip("sounds/tap.wav", t->assets()), source.clip());
  // A null in the scene is accepted and leaves the reference empty, unlike a path that cannot be
  // loaded.
  EXPECT_TRUE(box.one.empty());
}

TEST(AudioClips, ABadClipFailsTheLoadNamingFileFieldAndPath) {
  struct Case {
    const char* field;  // component JSON after "type"
    // Fragments that must all appear in the message, in no set order, so its wording can change as
    // long as it names the field and the offending path.
    std::vector<std::string> said;
  } cases[] = {
      {R"("clip": "sounds/missing.wav")", {"AudioSource.clip", "\"sounds/missing.wav\""}},
      {R"("clip": "../secrets.wav")", {"AudioSource.clip", "\"../secrets.wav\"", "outside"}},
      {R"("clip": "sounds/broken.wav")", {"AudioSource.clip", "\"sounds/broken.wav\"", "WAV"}},
      {R"("clip": "sounds/empty.wav")", {"AudioSource.clip", "\"sounds/empty.wav\""}},
      {R"("clip": 3)", {"AudioSource.clip", "expected a sound path"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    TestEngine t;
    t.addFile("sounds/broken.wav", "RIFF this is not a sound at all");
    t.addFile("sounds/empty.wav", "");
    // A good scene has to be running first, otherwise the last check would have nothing to show as
    // kept when the bad load fails.
    t.loadJson("Fine", R"({"objects": [{"name": "keep"}]})");
    // The case's text is spliced in after "type", so it must be a complete key and value, such as
    // "clip": 3, with no comma at either end.
    t.loadJson("Bad", std::string(R"({"objects": [{"name": "speaker", "components": [
                 {"type": "AudioSource", )") +
                          c.field + "}]}]}");
    const std::string& error = t->lastLoadError();
    EXPECT_NE(error.find("scenes/Bad.json"), std::string::npos) << error;
    EXPECT_NE(error.find("\"speaker\""), std::string::npos) << error;
    for (const auto& s : c.said) EXPECT_NE(error.find(s), std::string::npos) << error;
    EXPECT_EQ(t->scene().name(), "Fine") << "the running scene stays";
  }
}

TEST(AudioClips, ABadEntryOfAClipListIsNamedByIndex) {
  TestEngine t;
  t.loadJson("Bad", R"({"objects": [{"name": "box", "components": [
    {"type": "Jukebox", "songs": ["sounds/tap.wav", "sounds/nope.wav"]}]}]})");
  // Entries are counted from 0: the first clip of the list loads and the second, entry 1, is the
  // missing one.
  EXPECT_NE(t->lastLoadError().find("Jukebox.songs: entry 1: no sound file \"sounds/nope.wav\""),
            std::string::npos)
      << t->lastLoadError();
}

// The committed sounds that make_sounds synthesises: each loads, is short, mono 22050 Hz
// 16-bit, and is neither silent nor clipped.
TEST(AudioClips, TheGamesSoundsAreShortMonoAndAudible) {
  const char* files[] = {"shoot1.wav",   "shoot2.wav",    "hit_ground.wav", "hurt1.wav",
                         "hurt2.wav",    "explosion.wav", "tap.wav",        "end.wav",
                         "bird_hit.wav", "feathers.wav"};
  TestEngine t;
  for (const char* f : files) {
    SCOPED_TRACE(f);
    std::string path = std::string("sounds/") + f;
    AudioClipRef clip = t->audio().clip(path, t->assets());
    EXPECT_GE(clip.length(), 0.05);
    EXPECT_LE(clip.length(), 1.5);
    EXPECT_EQ(clip.clip->channels(), 1);
    EXPECT_EQ(clip.clip->sampleRate(), 22050);

    // The clip keeps the bytes of the WAV file, header included, so SDL can decode them here a
    // second time. This gives the samples themselves, which the clip's length and rate say nothing
    // about.
    const std::string& bytes = clip.clip->bytes();
    SDL_AudioSpec spec;
    Uint8* pcm = nullptr;
    Uint32 len = 0;
    // SDL reads straight from the clip's bytes without copying them first, so the clip has to
    // outlive this call. The 1 makes SDL close the reader, while the decoded samples are ours to
    // free below.
    ASSERT_TRUE(
        SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1, &spec, &pcm, &len));
    EXPECT_EQ(spec.format, AUDIO_S16LSB);
    const auto* samples = reinterpret_cast<const Sint16*>(pcm);
    int peak = 0;
    // len counts bytes and a sample takes two, hence the half. The peak is the largest distance
    // from zero on either side, so a deep negative swing counts as much as a positive one.
    for (Uint32 i = 0; i < len / 2; ++i) peak = std::max(peak, std::abs(int(samples[i])));
    SDL_FreeWAV(pcm);
    // Integer arithmetic gives 9830, about three tenths of full scale: a quieter file fails as too
    // faint to hear. A peak of 32767 or more fails the next check, as it means a sample has
    // reached the limit.
    EXPECT_GT(peak, 32767 * 3 / 10);
    EXPECT_LT(peak, 32767);
  }
}

}  // namespace
}  // namespace fletch::test
