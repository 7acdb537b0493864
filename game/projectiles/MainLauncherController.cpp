#include "game/projectiles/MainLauncherController.h"

#include <fmt/format.h>

#include <cmath>

#include "game/archers/Archer.h"
#include "game/archers/EnemyController.h"
#include "game/birdhunt/BirdsController.h"
#include "game/match/GameController.h"
#include "game/match/GameModeController.h"
#include "game/match/GameNames.h"
#include "game/projectiles/MasterWeaponManager.h"
#include "game/projectiles/WeaponTable.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace fletch {

FLETCH_REGISTER(MainLauncherController);

namespace {

bool isOneOf(const std::string& s, std::initializer_list<const char*> options) {
  for (const char* o : options)
    if (s == o) return true;
  return false;
}

bool isZero(glm::vec3 v) {
  return glm::dot(v, v) < 1e-10f;
}

}  // namespace

void MainLauncherController::declareFields(Fields& f) {
  f.add("bloodFx", bloodFx);
  f.add("trailFx", trailFx);
  f.add("explosionFx", explosionFx);
  f.add("arrowType", arrowType, WeaponTable::names());
  // The hit rules go by the tag: a weapon tagged otherwise than its row would strike as
  // another kind.
  f.addCheck([this] {
    const WeaponTable::Row* row = WeaponTable::find(arrowType);
    if (row && !gameObject().compareTag(row->tag))
      throw FieldError(std::string("arrowType ") + row->name + " is tagged \"" + row->tag +
                       "\", not \"" + gameObject().tag() + "\"");
  });
  f.add("collisionCheckDelay", collisionCheckDelay);
}

void MainLauncherController::awake() {
  if (!GameModeController::isEnemyRequired()) bypassCode = true;
  enemy = engine().scene().findWithTag(tags::enemy);
  player = engine().scene().findWithTag(tags::Player);
  gc = engine().scene().findWithTag(tags::GameController);
  // A kind outside the table leaves the last value.
  if (const WeaponTable::Row* row = WeaponTable::find(arrowType)) damage = row->damage();
}

void MainLauncherController::start() {
  Engine& e = engine();
  timeOfShot = float(e.time().sinceSceneLoad());
  stopUpdate = false;
  if (thrownByImpulse()) {
    if (glm::length(playerShootVector) > 0)
      gameObject().need<Rigidbody>().addForce(playerShootVector, ForceMode::Impulse);
    // Between two players the wind bends every throw alike.
    bool windy = GameModeController::storedMode() == GameMode::friends && ownerID != owners::demo;
    if (windy)
      gameObject().need<Rigidbody>().addForce({EnemyController::fakeWindPower, 0, 0},
                                              ForceMode::Force);
  } else if (ownerID == owners::enemy) {
    enemyShoot();
  }
  e.scene().destroy(gameObject(), 45.0f);
}

void MainLauncherController::enemyShoot() {
  Engine& e = engine();
  glm::vec3 from = transform().position();
  glm::vec3 to = player->transform().position();
  float d = glm::distance(from, to);
  float g = e.physics().gravity().y;
  float theta = enemyShootAngle * 0.017453292f;
  float s = std::sqrt(-(d * g) / std::sin(theta * 1.05f));
  // The throw leaves toward the player at the angle above the horizontal. (Turning a local
  // (-s cos, s sin) by the clone's own (0, 0, -45) would send it up and away from the player.)
  float toward = to.x < from.x ? -1.0f : 1.0f;
  glm::vec3 velocity(toward * s * std::cos(theta), s * std::sin(theta), 0.0f);
  // The clone's scale is the scene's lever on the reach of the rival's throws: the velocity is
  // scaled component-wise, as a conversion to world space does. A mirrored template still
  // throws toward the player.
  velocity *= glm::abs(transform().lossyScale());
  if (!std::isfinite(s)) velocity = glm::vec3(0.0f);
  auto& body = gameObject().need<Rigidbody>();
  body.setVelocity(velocity);
  body.addForce({EnemyController::fakeWindPower, 0, 0}, ForceMode::Force);
}

void MainLauncherController::update() {
  if (const WeaponTable::Row* row = WeaponTable::find(arrowType)) {
    if (row->flight == WeaponTable::Flight::alongPath) manageArrowRotation();
    if (row->flight == WeaponTable::Flight::spin) rotateWeapon(row->spinSpeed);
    if (row->setOffByPress) {
      explodeOnTouch();
      if (gameObject().isGone()) return;
    }
  }
  Engine& e = engine();
  glm::vec3 p = transform().position();
  if (bypassCode && (e.time().sinceSceneLoad() > timeOfShot + 2 || p.x > 12.5f || p.y > 8.5f)) {
    GameController::isArrowInScene = false;
    e.scene().destroy(gameObject());
  }
  if (p.y < -8) {
    // A throw of the duel that struck nothing and fell out of the world hands the turn over.
    if (!bypassCode && !turnPassed)
      if (GameObject* next = target()) fallOut(*next);
    e.scene().destroy(gameObject());
  }
}

void MainLauncherController::fallOut(GameObject& nextArcher) {
  GameController::isArrowInScene = false;
  passTurnTo(nextArcher);
}

void MainLauncherController::manageArrowRotation() {
  glm::vec3 velocity = gameObject().need<Rigidbody>().velocity();
  if (isZero(velocity) || stopUpdate) return;
  v = velocity;
  if (ownerID == owners::player || ownerID == owners::demo) {
    zDir = 180 + glm::degrees(std::atan2(v.y, v.x));
    yDir = glm::degrees(std::atan2(v.z, v.x));
    transform().setEulerAngles({0, -yDir, zDir});
  } else if (ownerID == owners::enemy || ownerID == owners::rightArcher) {
    zDir = glm::degrees(std::atan2(v.y, v.x));
    yDir = glm::degrees(std::atan2(v.z, v.x));
    transform().setEulerAngles({0, yDir, -zDir});
  }
}

void MainLauncherController::rotateWeapon(float rotationSpeed) {
  if (isZero(gameObject().need<Rigidbody>().velocity()) || stopUpdate) return;
  // An absolute angle: the spin does not start from the launch rotation.
  float t = float(engine().time().sinceSceneLoad());
  transform().setEulerAngles({0, 180, t * rotationSpeed});
}

void MainLauncherController::onCollisionEnter(const Collision& collision) {
  glm::vec3 point = collision.contacts.empty() ? transform().position() : collision.contacts[0];
  startSequence(contact(collision.gameObject, collision.tag, point), "contact");
}

void MainLauncherController::pin() {
  stopUpdate = true;
  auto& body = gameObject().need<Rigidbody>();
  body.setUseGravity(false);
  body.setKinematic(true);
  if (auto* box = gameObject().getComponent<BoxCollider>()) box->setEnabled(false);
  if (auto* sphere = gameObject().getComponent<SphereCollider>()) sphere->setEnabled(false);
  if (trailFx) trailFx->setActive(false);
}

void MainLauncherController::spawnEffect(const TemplateRef& effect, const char* name,
                                         glm::vec3 at) {
  GameObject& fx = engine().instantiate(effect, at + glm::vec3(0, 0, -1.5f), glm::quat(1, 0, 0, 0));
  fx.setName(name);
  if (std::string(name) != names::BloodFX) return;
  // The splat goes with the body part it is on (this projectile is stuck in it by now), so it
  // flinches and falls with the archer instead of hanging where he stood.
  if (GameObject* zone = gameObject().parent()) fx.setParent(zone);
  engine().scene().destroy(fx, 1.5f);
}

Sequence MainLauncherController::contact(Ref<GameObject> other, std::string T, glm::vec3 point) {
  Engine& e = engine();
  // A bomb that has gone off has dealt all it deals: it only waits to go.
  if (isSetOff || isGoing) co_return;
  if (e.time().sinceSceneLoad() < timeOfShot + collisionCheckDelay) {
    e.log().info("Can't check for collision at this moment!");
    co_return;
  }
  if (isChecking) co_return;
  isChecking = true;
  const std::string K = gameObject().tag();
  const bool sticks = isOneOf(K, {tags::arrow, tags::axe, tags::bomb});
  // The rival's bomb goes off wherever it first strikes: it never waits into the player's turn.
  // So does every bomb of a duel between two players: a press sets off only the bomb of the
  // archer whose turn it is.
  const bool rivalBomb =
      isBomb() && !bypassCode &&
      (ownerID == owners::enemy || GameModeController::storedMode() == GameMode::friends);
  // Whose turn change this contact asks for; asked after every hurt of it is dealt, so that
  // the health it logs is the health left.
  GameObject* passTo = nullptr;
  bool handled = false;

  if (isOneOf(T, {tags::ground, tags::rock, tags::bird}) && sticks) {
    handled = true;
    pin();
    if (K == tags::bomb) goOff(point);
    GameController::isArrowInScene = false;
    if (!bypassCode) passTo = target();
  }
  if (isOneOf(T, {tags::enemyBody, tags::enemyLeg, tags::enemyHead}) && sticks) {
    handled = true;
    pin();
    GameController::isArrowInScene = false;
    if (other) gameObject().setParent(other.get());
    if (K == tags::arrow || K == tags::axe) spawnEffect(bloodFx, names::BloodFX, point);
    if (K == tags::bomb) goOff(point);
    const int hit = damage + blastOnStruck(*enemy);
    Archer::of(*enemy).takeHit(hit);
    rivalHealthTaken += hit;
    passTo = enemy.get();
  }
  if (isOneOf(T, {tags::playerBody, tags::playerLeg, tags::playerHead}) && sticks) {
    // In the bird hunt a touch of the thrower's own body ends all handling for good.
    if (bypassCode) co_return;
    handled = true;
    pin();
    GameController::isArrowInScene = false;
    if (other) gameObject().setParent(other.get());
    // The player's own bomb stays stuck in the player until a press sets it off.
    if (rivalBomb)
      goOff(point);
    else
      spawnEffect(bloodFx, names::BloodFX, point);
    Archer::of(*player).takeHit(damage + blastOnStruck(*player));
    passTo = player.get();
  }
  if (rivalBomb && !handled) {
    // Anything else it strikes sets it off there too.
    pin();
    goOff(point);
    GameController::isArrowInScene = false;
    passTo = player.get();
  }
  if (isGoing && isBomb() && !blastDealt_) blast();
  if (passTo) passTurnTo(*passTo);
  if (T == tags::bird) {
    if (other) other->need<BirdsController>().die();
    e.scene().destroy(gameObject());
  }
  co_await waitSeconds(0.5f);
  isChecking = false;
}

bool MainLauncherController::isBomb() const {
  const WeaponTable::Row* row = WeaponTable::find(arrowType);
  return row && row->setOffByPress;
}

GameObject* MainLauncherController::target() const {
  if (ownerID == owners::player) return enemy.get();
  if (ownerID == owners::enemy || ownerID == owners::rightArcher) return player.get();
  return nullptr;
}

void MainLauncherController::goOff(glm::vec3 at) {
  spawnEffect(explosionFx, names::Explosion, at);
  engine().scene().destroy(gameObject(), 0.01f);
  isGoing = true;
}

void MainLauncherController::logBlast(const GameObject& aim) {
  float d = glm::distance(transform().position(), aim.transform().position());
  engine().log().info(fmt::format("Bomb - distanceToTarget: {}", d));
  blastDealt_ = true;
}

int MainLauncherController::blastOnStruck(const GameObject& archer) {
  if (!isGoing || !isBomb() || target() != &archer) return 0;
  // The archer it went off on is in its blast whatever the distance to his feet (a bomb on
  // top of the head is about three units up): one hit of both, one cry, one figure.
  logBlast(archer);
  return MasterWeaponManager::bombExplosionDamage;
}

void MainLauncherController::blast() {
  // Without a rival to the thrower (the bird hunt, the menu) the blast has no one to reach.
  GameObject* aim = target();
  if (!aim) return;
  logBlast(*aim);
  // Measured to where the archer stands.
  float d = glm::distance(transform().position(), aim->transform().position());
  if (d > MasterWeaponManager::bombExplosionRadius) return;
  Archer::of(*aim).takeHit(MasterWeaponManager::bombExplosionDamage);
  if (aim == enemy.get()) rivalHealthTaken += MasterWeaponManager::bombExplosionDamage;
}

void MainLauncherController::passTurnTo(GameObject& archer) {
  // A throw hands the turn over once, however it ends; and one press, or a press as a bomb
  // strikes, hands it over once however many bombs go.
  if (turnPassed || turnPassedThisFrame()) return;
  turnPassed = true;
  notePassedTurn();
  Archer::of(archer).changeTurns();
}

void MainLauncherController::notePassedTurn() {
  if (auto* director = gc ? gc->getComponent<GameController>() : nullptr)
    director->turnPassFrame = engine().time().frame();
}

bool MainLauncherController::turnPassedThisFrame() const {
  auto* director = gc ? gc->getComponent<GameController>() : nullptr;
  return director && director->turnPassFrame == engine().time().frame();
}

void MainLauncherController::explodeOnTouch() {
  Engine& e = engine();
  // Only the player's own bombs answer a press, in flight or stuck where they struck; one that
  // went off as it struck is spent. Between two players, only the bombs of the archer whose
  // turn it is: a press in the other's turn leaves them be.
  if (!e.input().getMouseButtonDown(0) || isSetOff || isGoing || ownerID != pressOwner()) return;
  isSetOff = true;
  spawnEffect(explosionFx, names::Explosion, transform().position());
  blast();
  e.scene().destroy(gameObject(), 0.01f);
  // One stuck in the player since an earlier turn is not the throw in the air now.
  if (turnPassed) return;
  GameController::isArrowInScene = false;
  // Without a computer archer (the bird hunt) there is no one to pass to.
  if (GameObject* next = target()) passTurnTo(*next);
}

MainLauncherController::owners MainLauncherController::pressOwner() const {
  if (GameModeController::storedMode() != GameMode::friends) return owners::player;
  // The turn as the press found it: the first bomb to see it this frame takes it down.
  bool right = GameController::enemysTurn;
  if (auto* director = gc ? gc->getComponent<GameController>() : nullptr) {
    uint64_t frame = engine().time().frame();
    if (director->pressFrame != frame) {
      director->pressFrame = frame;
      director->pressInRightsTurn = right;
    }
    right = director->pressInRightsTurn;
  }
  return right ? owners::rightArcher : owners::player;
}

bool MainLauncherController::thrownByImpulse() const {
  return ownerID == owners::player || ownerID == owners::demo || ownerID == owners::rightArcher;
}

}  // namespace fletch
