// The engine's systems, by reference: its log, clock, random source, assets, settings, input,
// screen, overlays, physics, audio and timed sequences. The engine owns them and this struct;
// the parts below the engine (bodies, colliders, cameras, sound sources, the renderer, field
// readers) reach them through their object's scene, so each part names what it uses and no
// lookup can fail at run time.
#pragma once

namespace fletch {

class AssetStore;
class AudioSystem;
class GameTime;
class Input;
class Log;
class OverlayList;
class PhysicsSystem;
class Random;
class Screen;
class SequenceScheduler;
struct ProjectSettings;

struct Systems {
  Log& log;
  GameTime& time;
  Random& random;
  AssetStore& assets;
  const ProjectSettings& settings;
  Input& input;
  Screen& screen;
  OverlayList& overlays;
  PhysicsSystem& physics;
  AudioSystem& audio;
  SequenceScheduler& sequences;
};

}  // namespace fletch
