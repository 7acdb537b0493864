#include "platform/engine/Engine.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Behaviour.h"
#include "platform/core/VisibleChanges.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/ScreenOverlay.h"
#include "platform/services/AdvertisingService.h"
#include "platform/services/DesktopAddressOpener.h"
#include "platform/services/DesktopClipboard.h"

namespace fletch {

Engine::Engine(EngineOptions options)
    : random_(options.seed),
      assets_(options.assets),
      settings_(ProjectSettings::load(assets_)),
      screen_(options.screenSize),
      sequences_(time_, log_),
      physics_(std::make_unique<PhysicsSystem>(settings_)),
      audio_(std::make_unique<AudioSystem>(time_, log_, options.gameTimeAudio)),
      systems_{log_,    time_,     random_,   assets_, settings_, input_,
               screen_, overlays_, *physics_, *audio_, sequences_},
      loader_(systems_) {
  live_.push_back(this);
  log_.setEcho(options.echoLog);
  if (options.prefsStorage) {
    prefs_ = std::make_unique<Prefs>(options.prefsStorage(), log_);
  } else {
    std::filesystem::path dataDir = options.dataDir;
    if (dataDir.empty()) {
      dataDir = Prefs::defaultDataDir();
      Prefs::adoptLegacyStore(dataDir, log_);
    }
    prefs_ = std::make_unique<Prefs>(dataDir, log_);
  }
  addressOpener_ = std::make_unique<DesktopAddressOpener>(log_, nullptr);
  clipboard_ = std::make_unique<DesktopClipboard>(log_, nullptr);
  scene_ = std::make_unique<Scene>(systems_, "");
}

Engine::~Engine() {
  // What the scene's parts do as they go reaches this engine, not another one alive.
  {
    Running running(*this);
    // Sequences hold locals that may refer to objects: they go first, then the scene, whose
    // components unregister from the subsystems, then the subsystems.
    sequences_.clear();
    scene_.reset();
    advertising_.reset();
  }
  // The advertising service may draw and take input: it went before what it uses.
  renderer_.reset();
  audio_.reset();
  physics_.reset();
  std::erase(live_, this);
  if (running_ == this) running_ = nullptr;
}

Engine::Running::~Running() {
  // The engine before may have gone meanwhile: then the newest alive is current again.
  running_ = std::find(live_.begin(), live_.end(), was_) != live_.end() ? was_ : nullptr;
}

Engine& Engine::current() {
  if (running_) return *running_;
  if (live_.empty()) throw ScriptError("no engine is running");
  return *live_.back();
}

PhysicsWorld& Engine::physics() {
  return *physics_;
}

void Engine::setRenderer(std::unique_ptr<Renderer> renderer) {
  renderer_ = std::move(renderer);
  if (renderer_) {
    setScreenSize(renderer_->drawableSize());
    // Pictures loaded from here on are checked against the textures it takes.
    screen_.setMaxTextureSide(renderer_->maxTextureSide());
  }
  drawnChanges_.reset();  // a new surface holds no picture yet
}

// An empty optional differs from every count, so the next frame() with drawing on and a renderer
// set will draw.
void Engine::redrawNextFrame() {
  drawnChanges_.reset();
}

void Engine::setAdvertising(std::unique_ptr<AdvertisingService> service) {
  advertising_ = std::move(service);
}

void Engine::setAddressOpener(std::unique_ptr<AddressOpener> opener) {
  if (opener) addressOpener_ = std::move(opener);
}

void Engine::setClipboard(std::unique_ptr<Clipboard> clipboard) {
  if (clipboard) clipboard_ = std::move(clipboard);
}

GameObject& Engine::instantiate(const TemplateRef& tmpl, glm::vec3 position, glm::quat rotation) {
  if (!tmpl.def) throw ScriptError("cloned an empty template");
  Running running(*this);
  GameObject& root = loader_.instantiate(*scene_, *tmpl.def, position, rotation);
  scene_->awakeSubtree(root);
  return root;
}

GameObject& Engine::instantiate(const TemplateRef& tmpl, glm::vec3 position, glm::vec3 euler) {
  return instantiate(tmpl, position, quatFromEuler(euler));
}

void Engine::applySceneLoad() {
  Running running(*this);
  std::string name = *pendingScene_;
  pendingScene_.reset();
  // Build the new scene beside the old one first, so that a broken file keeps the game going.
  auto next = std::make_unique<Scene>(systems_, name);
  try {
    loader_.buildScene(*next);
  } catch (const std::exception& e) {
    lastLoadError_ = e.what();
    log_.error(std::string("cannot load scene \"") + name + "\": " + e.what());
    return;
  }
  lastLoadError_.clear();
  sequences_.clear();
  scene_ = std::move(next);
  // Sounds outlive the objects that started them, not the scene.
  audio_->stopLingering();
  time_.markSceneLoad();
  for (size_t i = 0; i < scene_->objects().size(); ++i) {
    GameObject& o = *scene_->objects()[i];
    if (!o.parent()) scene_->awakeSubtree(o);
  }
  scene_->runPendingStarts();
}

// Runs inside physics_->simulate(). A handler may add components or remove the object, hence the
// index loop and the isGone() test after each call. Behaviours that have not started yet, such as
// those just cloned by another contact, are skipped.
void Engine::deliverContact(GameObject& bodyObject, const Collision& collision) {
  if (bodyObject.isGone() || !bodyObject.activeInHierarchy()) return;
  for (size_t i = 0; i < bodyObject.components().size(); ++i) {
    auto* b = dynamic_cast<Behaviour*>(bodyObject.components()[i].get());
    if (!b || !b->started() || !b->enabled()) continue;
    scene_->invoke(*b, "onCollisionEnter", [&] { b->onCollisionEnter(collision); });
    if (bodyObject.isGone()) return;
  }
}

void Engine::postAppEvent(AppEvent event) {
  Running running(*this);
  log_.info(std::string("app: ") + appEventName(event));
  switch (event) {
    case AppEvent::FocusLost:
      hasFocus_ = false;
      break;
    case AppEvent::FocusGained:
      hasFocus_ = true;
      break;
    case AppEvent::WillEnterBackground:
      inBackground_ = true;
      prefs_->flush();
      break;
    case AppEvent::DidEnterForeground:
      inBackground_ = false;
      break;
    case AppEvent::LowMemory:
      break;
    case AppEvent::Terminating:
      prefs_->flush();
      break;
  }
  appEvents_.push_back(event);
}

// The two flags read opposite ways: losing focus calls onApplicationFocus(false), while going to
// the background calls onApplicationPause(true).
void Engine::deliverAppEvent(AppEvent event) {
  const char* step = "onApplicationFocus";
  std::function<void(Behaviour&)> call;
  switch (event) {
    case AppEvent::FocusLost:
    case AppEvent::FocusGained:
      call = [on = event == AppEvent::FocusGained](Behaviour& b) { b.onApplicationFocus(on); };
      break;
    case AppEvent::WillEnterBackground:
    case AppEvent::DidEnterForeground:
      step = "onApplicationPause";
      call = [on = event == AppEvent::WillEnterBackground](Behaviour& b) {
        b.onApplicationPause(on);
      };
      break;
    case AppEvent::LowMemory:
      step = "onLowMemory";
      call = [](Behaviour& b) { b.onLowMemory(); };
      break;
    case AppEvent::Terminating:
      step = "onApplicationQuit";
      call = [](Behaviour& b) { b.onApplicationQuit(); };
      break;
  }
  scene_->forEachRunning(step, call);
}

void Engine::frame(double realSeconds) {
  Running running(*this);
  if (pendingScene_) applySceneLoad();  // 1
  input_.beginFrame();                  // 2
  if (renderer_) setScreenSize(renderer_->drawableSize());
  for (AppEvent event : std::exchange(appEvents_, {})) deliverAppEvent(event);
  time_.advance(realSeconds);                                    // 3
  scene_->runPendingStarts();                                    // 4
  physics_->simulate(time_.deltaTime(), time_.fixedDeltaTime(),  // 5
                     [this](GameObject& o, const Collision& c) { deliverContact(o, c); });
  scene_->forEachRunning("update", [](Behaviour& b) { b.update(); });          // 6
  sequences_.resumeDue();                                                      // 7
  scene_->forEachRunning("lateUpdate", [](Behaviour& b) { b.lateUpdate(); });  // 8
  scene_->sweep(time_.clock());                                                // 9
  uint64_t look = 0;                                                           // 10
  for (const ScreenOverlay* o : overlays_.all()) look = look * 31 + o->overlayLook();
  drewLast_ =
      drawing_ && renderer_ &&
      (drawnChanges_ != VisibleChanges::count() || look != drawnLook_ || renderer_->wantsFrame());
  if (drewLast_) {
    renderer_->draw(*scene_);
    drawnChanges_ = VisibleChanges::count();
    drawnLook_ = look;
  }
  audio_->update();
  prefs_->pump(Prefs::kFrameBudget);  // 11
  time_.endFrame();
}

}  // namespace fletch
