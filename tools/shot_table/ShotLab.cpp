#include "tools/shot_table/ShotLab.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "game/archers/EnemyController.h"
#include "game/archers/PlayerController.h"
#include "game/archers/WeaponRack.h"
#include "game/camera/CameraController.h"
#include "game/match/GameController.h"
#include "game/projectiles/MainLauncherController.h"
#include "game/projectiles/WeaponTable.h"
#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"

namespace fletch {

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr float kChestHeight = 1.65f;  // the middle of the archer's body box, above the feet

GameObject& need(Engine& e, const char* name) {
  GameObject* o = e.scene().find(name);
  if (!o) throw std::runtime_error(std::string("the duel scene has no object \"") + name + "\"");
  return *o;
}

// Keeps only the entries of a scene's weapon list whose file is `weapon`.json.
// The row of the weapon table whose templates are named `weapon` ("axe").
const WeaponTable::Row& weaponRow(const std::string& weapon) {
  for (const auto& row : WeaponTable::rows())
    if (std::string(row.playerTemplate).ends_with("/" + weapon + ".json")) return row;
  throw std::runtime_error("no weapon \"" + weapon + "\" in the weapon table");
}

}  // namespace

ShotLab::ShotLab(std::string weapon) : weapon_(std::move(weapon)) {
  static std::atomic<int> made{0};
  dataDir_ = std::filesystem::temp_directory_path() /
             ("fletch-shot-table-" + std::to_string(::getpid()) + "-" + std::to_string(made++));
  std::filesystem::remove_all(dataDir_);
  std::filesystem::create_directories(dataDir_);
  EngineOptions o;
  o.dataDir = dataDir_;
  o.echoLog = false;
  o.gameTimeAudio = true;
  engine_ = std::make_unique<Engine>(o);
  auto text = engine_->assets().readText("scenes/Game.json");
  if (!text) throw std::runtime_error("no duel scene (scenes/Game.json)");
  gameScene_ = *text;
}

ShotLab::~ShotLab() {
  engine_.reset();
  std::error_code ec;
  std::filesystem::remove_all(dataDir_, ec);
}

void ShotLab::step(int frames) {
  for (int i = 0; i < frames; ++i) engine_->frame(kFrame);
}

void ShotLab::startMatch(int skill, uint64_t seed) {
  Engine& e = *engine_;
  // The duel as shipped, at the stored skill and (if chosen) one weapon for both archers.
  e.assets().put("scenes/Game.json", gameScene_);
  e.random().seed(seed);
  e.prefs().setInt("GAMEMODE", 1);
  e.prefs().setInt("EnemySkill", skill);
  e.loadScene("Game");
  step();
  if (!e.lastLoadError().empty()) throw std::runtime_error(e.lastLoadError());
  if (!weapon_.empty()) {
    const WeaponTable::Row& row = weaponRow(weapon_);
    need(e, "Player").need<PlayerController>().arrow =
        WeaponRack::weaponTemplate(row.playerTemplate);
    need(e, "Enemy").need<EnemyController>().arrow = WeaponRack::weaponTemplate(row.rivalTemplate);
  }
  // No opening pan: the camera rests on the player and the match is on.
  GameObject& camera = need(e, "Main Camera");
  camera.setActive(false);
  camera.setActive(true);
  camera.transform().setPosition({need(e, "Player").transform().position().x, 0, -10});
  camera.need<CameraController>().startMoveIsDoneFlag = true;
  GameController::gameIsStarted = true;
  step();
}

RivalShot ShotLab::rivalThrow(int skill, float distance, uint64_t seed) {
  Engine& e = *engine_;
  startMatch(skill, seed);
  GameObject& playerObject = need(e, "Player");
  GameObject& enemyObject = need(e, "Enemy");
  auto& player = playerObject.need<PlayerController>();
  auto& enemy = enemyObject.need<EnemyController>();
  glm::vec3 at = enemyObject.transform().position();
  enemyObject.transform().setPosition(
      {playerObject.transform().position().x + distance, at.y, at.z});
  RivalShot shot;
  shot.wind = EnemyController::fakeWindPower;
  const int health = player.playerCurrentHealth;

  for (int i = 0; i < 6 * 60 && !enemy.canShoot; ++i) step();
  enemy.changeTurns();  // the next round is the rival's
  Ref<GameObject> flying;
  for (int i = 0; i < 8 * 60 && !flying; ++i) {
    step();
    flying = e.scene().find("EnemyProjectile");
  }
  if (!flying) return shot;
  shot.thrown = true;
  // Where the throw crosses the player's chest height on its way down, hit or not.
  const glm::vec3 feet = playerObject.transform().position();
  const float chest = feet.y + kChestHeight;
  glm::vec3 pos = flying->transform().position();
  glm::vec3 vel = flying->need<Rigidbody>().velocity();
  bool crossed = false;
  for (int i = 0; i < 15 * 60 && flying; ++i) {
    step();
    if (player.playerCurrentHealth < health) shot.hit = true;
    if (!flying) break;  // fell off the world
    auto& launcher = flying->need<MainLauncherController>();
    glm::vec3 now = flying->transform().position();
    if (!launcher.stopUpdate && pos.y > chest && now.y <= chest) {
      shot.pastBy = feet.x - glm::mix(pos.x, now.x, (pos.y - chest) / (pos.y - now.y));
      crossed = true;
    }
    if (launcher.stopUpdate || shot.hit) break;
    pos = now;
    vel = flying->need<Rigidbody>().velocity();
  }
  if (!crossed) {
    // It struck above the chest: carry its last flight on to that height.
    float g = -e.physics().gravity().y;
    float t = (vel.y + std::sqrt(std::max(0.0f, vel.y * vel.y + 2 * g * (pos.y - chest)))) / g;
    shot.pastBy = feet.x - (pos.x + vel.x * t);
  }
  return shot;
}

PlayerShot ShotLab::playerThrow(float angle, float power) {
  Engine& e = *engine_;
  startMatch(0, 1);
  GameObject& playerObject = need(e, "Player");
  GameObject& enemyObject = need(e, "Enemy");
  const glm::vec3 feet = playerObject.transform().position();
  // The rival well beyond the longest throw, out of its way.
  enemyObject.transform().setPosition(feet + glm::vec3(150, 0, 0));

  // A person waits for the camera to settle on the archer in the first round.
  Camera* camera = Camera::main(e.scene());
  if (!camera) throw std::runtime_error("no main camera");
  glm::vec3 last = camera->transform().position();
  for (int still = 0, i = 0; i < 6 * 60 && (still < 10 || !GameController::playersTurn); ++i) {
    step();
    glm::vec3 now = camera->transform().position();
    still = glm::distance(now, last) < 1e-4f ? still + 1 : 0;
    last = now;
  }
  // Press in front of the archer and drag back along the aim: 4 units are full power.
  const glm::vec3 anchor = feet + glm::vec3(1.5f, 1.2f, 0);
  const float a = glm::radians(angle);
  const glm::vec3 to =
      anchor - (power / 100.0f * 4.0f + 0.002f) * glm::vec3(std::cos(a), std::sin(a), 0);
  Input& in = e.input();
  in.pressMouse(camera->worldToScreenPoint(anchor));
  step();
  const int dragFrames = 12;
  for (int i = 1; i <= dragFrames; ++i) {
    in.moveMouse(camera->worldToScreenPoint(anchor + (to - anchor) * (float(i) / dragFrames)));
    step();
  }
  step(18);
  PlayerShot shot;
  in.releaseMouse(camera->worldToScreenPoint(to));
  step();
  Ref<GameObject> flying = e.scene().find("PlayerProjectile");
  if (!flying) return shot;
  for (int i = 0; i < 15 * 60 && flying; ++i) {
    float x = flying->transform().position().x;
    if (flying->need<MainLauncherController>().stopUpdate) {
      shot.landed = true;
      shot.range = x - feet.x;
      break;
    }
    step();
  }
  return shot;
}

}  // namespace fletch
