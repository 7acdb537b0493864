/*
 * Turns WAV bytes into a clip and resolves clip fields in scene files. fromWav() decodes once to
 * check the data and measure it, then keeps the undecoded bytes; the field reader gets its clips
 * from the audio system by path.
 */
#include "platform/audio/AudioClip.h"

#include <SDL.h>

#include "platform/audio/AudioSystem.h"
#include "platform/core/AssetStore.h"
#include "platform/core/JsonErrors.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Systems.h"

namespace fletch {

std::shared_ptr<const AudioClip> AudioClip::fromWav(const std::string& path, std::string bytes) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  if (!rw) throw FieldError("sound " + shortQuote(path) + ": " + SDL_GetError());
  SDL_AudioSpec spec;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  // SDL decodes the formats a WAV may hold (PCM, float, ADPCM) and needs no audio device.
  if (!SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length))
    throw FieldError("sound " + shortQuote(path) + " is not a readable WAV file (" +
                     SDL_GetError() + ")");
  // The decoded samples can go at once, since only their byte count and the format are used below.
  SDL_FreeWAV(buffer);
  int frameBytes = int(SDL_AUDIO_BITSIZE(spec.format) / 8) * spec.channels;
  if (frameBytes <= 0 || spec.freq <= 0)
    throw FieldError("sound " + shortQuote(path) + " has no usable sample format");

  auto clip = std::shared_ptr<AudioClip>(new AudioClip());
  clip->path_ = path;
  // The bytes may be moved only now, because the decoder read straight from this string's memory.
  clip->bytes_ = std::move(bytes);
  clip->sampleRate_ = spec.freq;
  clip->channels_ = spec.channels;
  // Whole frames over the sample rate: 88200 bytes of 16-bit stereo at 22050 Hz are 4 bytes a
  // frame, 22050 frames, 1 second.
  clip->length_ = double(length / Uint32(frameBytes)) / spec.freq;
  return clip;
}

const std::string& AudioClipRef::path() const {
  static const std::string none;
  return clip ? clip->path() : none;
}

void FieldCodec<AudioClipRef>::read(const nlohmann::json& j, AudioClipRef& out, LoadContext& ctx) {
  if (j.is_null()) {
    out = {};
    return;
  }
  if (!j.is_string()) throw FieldError("expected a sound path such as \"sounds/tap.wav\"");
  out = ctx.systems().audio.clip(j.get<std::string>(), ctx.systems().assets);
}

}  // namespace fletch
