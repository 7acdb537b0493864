// A scene object's sound player: one clip at a time at its own volume. The game's pattern is
// to set the clip, then play only if the source is not already playing; a new clip does not cut
// off the one that is sounding. Switching the source off stops it; removing its object lets the
// sound play to its end, unless the scene itself is left.
#pragma once

#include "platform/audio/AudioBackend.h"
#include "platform/core/Behaviour.h"

namespace fletch {

class AudioSystem;

class AudioSource : public Behaviour {
  FLETCH_COMPONENT(AudioSource)

 public:
  // Scene fields: "clip" (a sound path), "volume" (0 to 1, default 1), "playOnAwake" (false),
  // "loop" (false: plays again from the start until stopped) and "music" (false: a source of
  // the music bed, ducked under the effects).
  void declareFields(Fields& fields) override;
  // Event-list operations: "play" and "stop".
  void declareOperations(Operations& ops) override;

  // The clip the next play() starts (empty when none was given).
  const AudioClipRef& clip() const { return clip_; }
  // Sets the clip for the next play(); what is playing goes on to its end.
  void setClip(AudioClipRef clip) { clip_ = std::move(clip); }
  // The source's own level, 0 to 1, under the global volume.
  float volume() const { return volume_; }
  void setVolume(float v);
  // Whether the source plays its clip when its object is created.
  bool playOnAwake() const { return playOnAwake_; }
  void setPlayOnAwake(bool on) { playOnAwake_ = on; }
  // Whether the next play() loops, and whether it plays on the music bed.
  bool loop() const { return loop_; }
  void setLoop(bool on) { loop_ = on; }
  bool music() const { return music_; }
  void setMusic(bool on) { music_ = on; }

  // Whether the last play() is still sounding (false before any, after stop() and removal).
  bool isPlaying() const;
  // Starts the clip unless it is already playing (a sound is never restarted). With no clip,
  // or on a switched-off source, nothing happens; on a source that is in no running scene it
  // is a ScriptError.
  void play();
  // Silences the source at once.
  void stop();

  // Creation step: plays the clip when playOnAwake is set.
  void awake() override;

 protected:
  void attached() override;
  void detached() override;
  void enabledChanged() override;

 private:
  friend class AudioSystem;
  void systemGone() { system_ = nullptr; }

  AudioClipRef clip_;
  float volume_ = 1;
  bool playOnAwake_ = false;
  bool loop_ = false;
  bool music_ = false;
  AudioSystem* system_ = nullptr;  // set while the object is in a running scene
  AudioVoice voice_;
};

}  // namespace fletch
