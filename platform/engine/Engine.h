// The engine: owns the current scene and every subsystem, and runs the frame loop.
//
// One frame, in this order (the game relies on it):
//  1. Apply a scene load asked for in the previous frame: the old scene goes with everything in
//     it (objects, clones, sequences); the new scene's objects are built, every creation step
//     runs, then every step before the first frame.
//  2. Read input for this frame, and the screen's size (a window may have been resized); the
//     app's events posted since the last frame (focus, background, ...) go to the behaviours.
//  3. Advance time: frame time = real duration of the last frame, capped at 0.1 s, times the
//     time scale.
//  4. Steps before the first frame of objects cloned since the last frame.
//  5. Physics: as many fixed steps as the scaled time allows; after each step the new contacts
//     go to the behaviours of the body's object.
//  6. Per-frame steps of every running behaviour.
//  7. Timed sequences whose wait is over resume (one-frame waits resume here the next frame).
//  8. Late steps.
//  9. Removals asked for during the frame, and delayed removals that are due.
// 10. Render (when this frame is to be drawn and something on screen has changed since the
//     last drawn frame) and audio.
// 11. The preferences store tries again, for at most 2 ms, to store updates that another
//     program's lock kept waiting (the frame never waits for that lock).
#pragma once

#include <filesystem>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/AppEvent.h"
#include "platform/core/AssetStore.h"
#include "platform/core/GameTime.h"
#include "platform/core/Log.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Screen.h"
#include "platform/core/SequenceScheduler.h"
#include "platform/core/Systems.h"
#include "platform/core/Template.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/OverlayList.h"

namespace fletch {

class PhysicsSystem;
class PhysicsWorld;
class AudioSystem;
class Renderer;
class AdvertisingService;
class AddressOpener;
class Clipboard;
class ScreenOverlay;
struct Collision;

struct EngineOptions {
  std::filesystem::path assets = AssetStore::defaultRoot();
  // Where prefs.json lives; empty means the user's data folder.
  std::filesystem::path dataDir;
  uint64_t seed = 1;
  // Print log lines (tests keep them in memory only).
  bool echoLog = true;
  // Audio whose "is playing" follows game time (tests, fast headless runs) instead of the mixer.
  bool gameTimeAudio = true;
  // Drawable size in pixels; the window updates it.
  glm::ivec2 screenSize{1280, 720};
  // Makes the store's storage when it is not prefs.json in dataDir (the browser build's
  // IndexedDB); null: the file.
  std::function<std::unique_ptr<PrefsStorage>()> prefsStorage;
};

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine whose frame, scene load, clone or app event is running now (its scripts reach
  // the platform through it); outside any, the newest engine alive. Throws ScriptError when
  // there is none.
  static Engine& current();
  static bool exists() { return !live_.empty(); }

  Log& log() { return log_; }
  GameTime& time() { return time_; }
  Random& random() { return random_; }
  Prefs& prefs() { return *prefs_; }
  Input& input() { return input_; }
  SequenceScheduler& sequences() { return sequences_; }
  AssetStore& assets() { return assets_; }
  SceneLoader& loader() { return loader_; }
  const ProjectSettings& settings() const { return settings_; }
  // Its systems by reference, for the parts of the platform below the engine (they reach them
  // through their object's scene).
  Systems& systems() { return systems_; }
  // Gravity and ray casts.
  PhysicsWorld& physics();
  AudioSystem& audio() { return *audio_; }
  Renderer* renderer() { return renderer_.get(); }
  void setRenderer(std::unique_ptr<Renderer> renderer);
  // The advertising service, or null when the run has none (--ads off, and by default).
  AdvertisingService* advertising() { return advertising_.get(); }
  void setAdvertising(std::unique_ptr<AdvertisingService> service);
  // Hands addresses to the app that handles them; by default it only logs them.
  AddressOpener& addressOpener() { return *addressOpener_; }
  void setAddressOpener(std::unique_ptr<AddressOpener> opener);
  // The system clipboard; by default it only keeps and logs what it is given.
  Clipboard& clipboard() { return *clipboard_; }
  void setClipboard(std::unique_ptr<Clipboard> clipboard);
  // Drawn over the scene after every camera, in this order. An overlay removes itself
  // before it goes.
  void addOverlay(ScreenOverlay* overlay) { overlays_.add(overlay); }
  void removeOverlay(ScreenOverlay* overlay) { overlays_.remove(overlay); }
  const std::vector<ScreenOverlay*>& overlays() const { return overlays_.all(); }

  // The scene being played (an empty one before the first load).
  Scene& scene() { return *scene_; }
  // Asks for a scene by name; it replaces the current one at the start of the next frame.
  void loadScene(const std::string& name) { pendingScene_ = name; }
  // Set when the last scene load failed (the message was logged; the old scene stays).
  const std::string& lastLoadError() const { return lastLoadError_; }

  // Clones a template into the scene; its creation steps run inside this call.
  GameObject& instantiate(const TemplateRef& tmpl, glm::vec3 position, glm::quat rotation);
  GameObject& instantiate(const TemplateRef& tmpl, glm::vec3 position, glm::vec3 eulerDegrees);

  // Runs one frame that lasted `realSeconds` of real time.
  void frame(double realSeconds);
  // Whether frame() draws (a headless run draws only the frames it saves). A frame that would
  // look exactly like the last one drawn is not drawn again: nothing it shows has changed
  // (VisibleChanges), so the screen, or the headless surface, already holds it.
  void setDrawing(bool on) { drawing_ = on; }
  // Whether the last frame was drawn (false when it was skipped as unchanged or not asked for).
  bool drewLastFrame() const { return drewLast_; }
  // Draws the next frame even if nothing in the scene changed (the window was uncovered).
  void redrawNextFrame();

  // An event of the app's life, from the platform's event pump (or a test). Going to the
  // background or ending writes the preferences store out at once: the system may stop the
  // process at any moment after. The scene's behaviours hear of it at the start of the next
  // frame (onApplicationFocus, onApplicationPause, onLowMemory, onApplicationQuit).
  void postAppEvent(AppEvent event);
  // The window has the focus (true until told otherwise).
  bool hasFocus() const { return hasFocus_; }
  // Between "will enter background" and "did enter foreground": nothing on the screen is seen.
  bool inBackground() const { return inBackground_; }

  // Whether the run was started with its test keys on (--debug-keys); off by default, so a
  // player never loses or wins a match by a stray key.
  bool debugKeys() const { return debugKeys_; }
  void setDebugKeys(bool on) { debugKeys_ = on; }

  glm::ivec2 screenSize() const { return screen_.size(); }
  void setScreenSize(glm::ivec2 size) { screen_.setSize(size); }
  // What a notch or rounded corners hide of the screen (see Screen::Insets).
  Screen::Insets safeInsets() const { return screen_.safeInsets(); }
  void setSafeInsets(Screen::Insets insets) { screen_.setSafeInsets(insets); }

 private:
  void applySceneLoad();
  void deliverContact(GameObject& bodyObject, const Collision& collision);
  void deliverAppEvent(AppEvent event);

  // Makes `engine` the running one for its scope, and puts back the one before (if it still
  // lives) when it ends: an engine's frame may run inside another's.
  class Running {
   public:
    explicit Running(Engine& engine) : was_(running_) { running_ = &engine; }
    ~Running();
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

   private:
    Engine* was_;
  };

  // Every engine alive, in the order they were made: whichever goes first, the current one
  // is never a destroyed one.
  static inline std::vector<Engine*> live_;
  // The engine running a frame (or a load, a clone, an app event) now, or null.
  static inline Engine* running_ = nullptr;

  // Everything in systems_ is made before it and goes after it.
  Log log_;
  GameTime time_;
  Random random_;
  AssetStore assets_;
  ProjectSettings settings_;
  std::unique_ptr<Prefs> prefs_;
  Input input_;
  Screen screen_;
  OverlayList overlays_;
  SequenceScheduler sequences_;
  std::unique_ptr<PhysicsSystem> physics_;
  std::unique_ptr<AudioSystem> audio_;
  Systems systems_;
  SceneLoader loader_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<AdvertisingService> advertising_;
  std::unique_ptr<AddressOpener> addressOpener_;
  std::unique_ptr<Clipboard> clipboard_;
  std::unique_ptr<Scene> scene_;
  std::optional<std::string> pendingScene_;
  std::string lastLoadError_;
  bool drawing_ = false;
  bool drewLast_ = false;
  // VisibleChanges::count() when the last frame was drawn; nothing is drawn yet.
  std::optional<uint64_t> drawnChanges_;
  uint64_t drawnLook_ = 0;  // the overlays' looks in the last frame drawn
  std::vector<AppEvent> appEvents_;
  bool hasFocus_ = true;
  bool inBackground_ = false;
  bool debugKeys_ = false;
};

// Shorthand for scripts.
inline Engine& engine() {
  return Engine::current();
}

}  // namespace fletch
