#include "game/match/GameController.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "game/adverts/InterstitialAdCls.h"
#include "game/archers/EnemyController.h"
#include "game/archers/PlayerController.h"
#include "game/camera/CameraController.h"
#include "game/match/ButtonPulse.h"
#include "game/match/GameModeController.h"
#include "game/match/ScreenTap.h"
#include "platform/audio/PlaySfx.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Maths.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/TextLabel.h"

namespace fletch {

FLETCH_REGISTER(GameController);

namespace {
// Sums of 1/60 s frames do not land exactly on whole seconds.
constexpr double kClockSlack = 1e-9;

void setLabel(const Ref<GameObject>& holder, const std::string& text) {
  holder->need<TextLabel>().setText(text);
}
}  // namespace

void GameController::declareFields(Fields& f) {
  // The names follow the order of the enum's values: flat is 0, curved is 1.
  f.add("groundType", groundType, {"flat", "curved"});
  f.add("flatBg", flatBg, Fields::Required);
  f.add("curvedBg", curvedBg, Fields::Required);
  f.add("tapSfx", tapSfx);
  f.add("endSfx", endSfx);
  f.add("uiPlayerHealthBar", uiPlayerHealthBar, Fields::Required);
  f.add("uiEnemyHealthBar", uiEnemyHealthBar, Fields::Required);
  f.add("uiEnemyInfoPanel", uiEnemyInfoPanel);
  f.add("uiEnemyDistance", uiEnemyDistance);
  f.add("gameoverManager", gameoverManager, Fields::Required);
  f.add("uiGameStateLabel", uiGameStateLabel);
  f.add("uiYouWon", uiYouWon);
  f.add("uiBirdhuntStatPanel", uiBirdhuntStatPanel);
  f.add("uiTimeText", uiTimeText);
  f.add("uiBirdsHitText", uiBirdsHitText);
  f.add("uiStatBirdHits", uiStatBirdHits);
  f.add("uiStatBestScore", uiStatBestScore);
  f.add("availableTime", availableTime);
}

void GameController::awake() {
  Engine& e = engine();
  gameMode = GameModeController::storedMode();
  // The wrong mode for this scene: back to the menu. The step still runs to its end; the
  // load replaces the scene afterwards.
  const std::string& sceneName = e.scene().name();
  modeGuardFired_ = false;
  if (sceneName == scenes::Game && gameMode == GameMode::birdHunt) {
    e.log().info("You need to run this game from menu scene.");
    e.loadScene(scenes::Menu);
    modeGuardFired_ = true;
  }
  if (sceneName == scenes::BirdHunt && gameMode == GameMode::duel) {
    e.log().info("You need to run this game from menu scene.");
    e.loadScene(scenes::Menu);
    modeGuardFired_ = true;
  }
  if (groundType == groundTypes::curved) {
    flatBg->setActive(false);
    curvedBg->setActive(true);
  } else if (groundType == groundTypes::flat) {
    flatBg->setActive(true);
    curvedBg->setActive(false);
  }
  player = e.scene().findWithTag(tags::Player);
  enemy = e.scene().findWithTag(tags::enemy);
  cam = e.scene().findWithTag(tags::MainCamera);
  uiCam = e.scene().findWithTag(tags::uiCamera);
  gameoverManager->setActive(false);
  if (uiBirdhuntStatPanel) uiBirdhuntStatPanel->setActive(false);
  isArrowInScene = false;
  playerHBSC = uiPlayerHealthBar->transform().localScale();
  enemyHBSC = uiEnemyHealthBar->transform().localScale();
  canTap = false;
  gameIsStarted = false;
  gameIsFinished = false;
  noMoreShooting = false;
  round = 0;
  playerArrowShot = 0;
  playerCoins = 0;
  gameTimer = float(availableTime);
  seconds = 0;
  minutes = 0;
  birdsHit = 0;
  interstitialHold_ = 0;
}

void GameController::holdInterstitialUntil(double unscaledClock) {
  interstitialHold_ = std::max(interstitialHold_, unscaledClock);
}

void GameController::start() {
  // This scene is on its way out: with the other mode's state it would run the wrong clock
  // on labels it does not have.
  if (modeGuardFired_) return;
  startSequence(activateTap(), "activateTap");
  startSequence(roundTurnManager(), "roundTurnManager");
}

void GameController::update() {
  if (modeGuardFired_) return;
  Engine& e = engine();
  tapped_ = buttonPress_.released(e.input(), ray, hitInfo);
  // Without a tap it would end at once: no sequence to start for nothing every frame.
  if (canTap && tapped_) startSequence(inputManager(), "inputManager");
  updateUiHealthBars();
  updateUiEnemyInfoPanel();
  if (gameMode == GameMode::birdHunt) manageGameTimer();
  if (gameIsFinished) return;

  if (EnemyController::isEnemyDead) {
    startSequence(finishTheGame(1), "finishTheGame");
  } else if (PlayerController::isPlayerDead) {
    startSequence(finishTheGame(0), "finishTheGame");
  }

  Input& in = e.input();
  if (in.getKey(Key::R)) e.loadScene(e.scene().name());
  // The test keys: a run without --debug-keys pays no coins for pressing D.
  if (!e.debugKeys()) return;
  if (in.getKeyUp(Key::D)) player->need<PlayerController>().playerCurrentHealth -= 10;
  // In the bird hunt the enemy switched itself off before the look-up: nothing to hurt.
  if (in.getKeyUp(Key::E) && enemy) enemy->need<EnemyController>().enemyCurrentHealth -= 10;
}

Sequence GameController::roundTurnManager() {
  Engine& e = engine();
  if (gameIsFinished) co_return;
  if (EnemyController::isEnemyDead) {
    startSequence(finishTheGame(1), "finishTheGame");
    co_return;
  }
  if (PlayerController::isPlayerDead) {
    startSequence(finishTheGame(0), "finishTheGame");
    co_return;
  }
  round += 1;
  e.log().info("Round: " + std::to_string(round));
  bool playerRound = round % 2 == 1;
  playersTurn = playerRound;
  enemysTurn = !playerRound;
  whosTurn = playerRound ? "Player" : "Enemy";
  // Between two players one wind blows for both, anew each turn, as the normal level's does.
  if (gameMode == GameMode::friends)
    EnemyController::fakeWindPower = float(
        e.random().range(0, EnemyController::windLimit(EnemyController::enemySkillLevels::normal)));

  co_await waitSeconds(0.9f);

  auto& camera = cam->need<CameraController>();
  if (playerRound && !camera.startMoveIsDoneFlag) co_return;
  camera.targetToFollow.reset();
  glm::vec3 to = playerRound ? player->transform().position() : enemy->transform().position();
  startSequence(camera.goToPosition(camera.cameraCurrentPos, to, 1.0f), "goToPosition");
  e.log().info("whosTurn: " + whosTurn);
}

// --- Heads-up display and the bird-hunt clock ---

void GameController::updateUiHealthBars() {
  // The bird hunt has no enemy object, so the look-ups below would have nothing to work on.
  if (!GameModeController::isEnemyRequired()) return;
  auto& p = player->need<PlayerController>();
  auto& en = enemy->need<EnemyController>();
  // A bar 2 wide with 40 of 100 health left becomes 2 x 40 / 100 = 0.8. The casts keep the
  // division from being done in whole numbers.
  playerHealthScale = playerHBSC.x * float(p.playerCurrentHealth) / float(p.playerHealth);
  enemyHealthScale = enemyHBSC.x * float(en.enemyCurrentHealth) / float(en.enemyHealth);
  uiPlayerHealthBar->transform().setLocalScale({playerHealthScale, playerHBSC.y, playerHBSC.z});
  uiEnemyHealthBar->transform().setLocalScale({enemyHealthScale, enemyHBSC.y, enemyHBSC.z});
}

void GameController::updateUiEnemyInfoPanel() {
  if (!GameModeController::isEnemyRequired()) return;
  if (!playersTurn) {
    uiEnemyInfoPanel->setActive(false);
    return;
  }
  uiEnemyInfoPanel->setActive(true);
  glm::vec3 pp = player->transform().position();
  glm::vec3 ep = enemy->transform().position();
  float d = glm::distance(pp, ep);
  // The cast drops the fraction, so a distance of 12.9 reads "12m".
  setLabel(uiEnemyDistance, std::to_string(int(d)) + "m");
  glm::vec3 panel = uiEnemyInfoPanel->transform().position();
  // Only the height follows the enemy; x and z stay where the panel was.
  uiEnemyInfoPanel->transform().setPosition({panel.x, ep.y, panel.z});
}

void GameController::manageGameTimer() {
  if (gameIsFinished) return;
  double timeLeft = double(gameTimer) - engine().time().sinceSceneLoad();
  // Rounds up, so a second stays on display until it is used up: 59.2 left reads as 60. The tiny
  // subtraction keeps a value a hair above a whole number, such as 5.0000000001, from showing as
  // 6.
  int a = int(std::ceil(timeLeft - 1e-9));
  seconds = a % 60;
  minutes = a / 60;
  if (minutes == 0 && seconds == 0) startSequence(finishTheGame(2), "finishTheGame");
  // With 65 seconds left, minutes is 1 and seconds is 5, giving "01 : 05".
  remainingTime = fmt::format("{:02} : {:02}", minutes, seconds);
  setLabel(uiTimeText, remainingTime);
  setLabel(uiBirdsHitText, std::to_string(birdsHit));
}

void GameController::addBonusTime() {
  gameTimer = gameTimer + float(bonusTime);
}

void GameController::changeTurnsFrom(Behaviour& archer, const Ref<GameObject>& director,
                                     const char* healthName, int health) {
  engine().log().info(std::string(healthName) + ": " + std::to_string(health));
  // No further round is started here, and the match is not ended here either: update() does that
  // from the archers' death flags.
  if (health <= 0) {
    noMoreShooting = true;
    return;
  }
  archer.startSequence(director->need<GameController>().roundTurnManager(), "roundTurnManager");
}

// --- The end of the match and the results ---

int GameController::matchCoins(int res, int throws, double t, int birds) {
  // The hunt pays by birds alone, so 7 birds give 700 whatever the throws and time.
  if (res == 2) return 100 * birds;
  int throwBonus = throws <= 3 ? 150 : throws <= 6 ? 75 : throws <= 10 ? 25 : 0;
  // Exactly one minute still counts as under a minute: the player gets the better band.
  int timeBonus = t <= 30 ? 250 : t <= 60 ? 100 : t < 90 ? 50 : 0;
  // A win with 5 throws in 45 seconds pays 75 + 100 + 200 = 375; the same figures in a defeat pay
  // 175, because res is 0.
  return throwBonus + timeBonus + 200 * res;
}

Sequence GameController::finishTheGame(int res) {
  Engine& e = engine();
  gameIsFinished = true;
  e.log().info("Game Is Finished");
  playSfx(endSfx);
  co_await waitSeconds(1.0f);

  uiCam->setActive(false);
  gameoverManager->setActive(true);
  if (res == 2) {
    setLabel(uiGameStateLabel, "Did you have a good hunt?");
    uiBirdhuntStatPanel->setActive(true);
    setLabel(uiStatBirdHits, std::to_string(birdsHit));
    int best = e.prefs().getInt(keys::BirdHuntBestScore, 0);
    setLabel(uiStatBestScore, std::to_string(best));
    beatBestScore = birdsHit > best;
    if (birdsHit > best) {
      e.prefs().maxInt(keys::BirdHuntBestScore, birdsHit);
      setLabel(uiStatBestScore, std::to_string(birdsHit));
    }
  } else if (gameMode == GameMode::friends) {
    // Two players: the winner is named, and a match between friends pays no coins.
    setLabel(uiGameStateLabel, res == 1 ? "Left archer wins!" : "Right archer wins!");
  } else if (res == 1) {
    setLabel(uiGameStateLabel, "You have Won !");
  } else if (res == 0) {
    setLabel(uiGameStateLabel, "You have Lost :(");
  }
  if (gameMode == GameMode::friends) {
    playerCoins = 0;
    if (GameObject* row = uiYouWon ? uiYouWon->parent() : nullptr) row->setActive(false);
  } else {
    playerCoins = matchCoins(res, playerArrowShot, e.time().sinceSceneLoad(), birdsHit);
    setLabel(uiYouWon, std::to_string(playerCoins));
    // Added to the total stored now, which another game sharing the store may have raised.
    e.prefs().addInt(keys::PlayerCoins, playerCoins);
  }

  float t = 0;
  do {
    t += e.time().deltaTime();
    glm::vec3 at = gameoverManager->transform().position();
    gameoverManager->transform().setPosition(
        {cam->transform().position().x, smoothStep(-15.0f, 0.0f, t), at.z});
    co_await waitFrame();
  } while (t < 1);

  // The results are read, and a win is heard, before an advert may cover them: the panel
  // stays in place for kResultsReadSeconds of real time, and for as long as a celebration
  // asked (a win's fanfare to its end).
  double showAt = e.time().unscaledClock() + kResultsReadSeconds;
  while (e.time().unscaledClock() < showAt - kClockSlack) co_await waitFrame();
  while (e.time().unscaledClock() < interstitialHold_ - kClockSlack) co_await waitFrame();
  // Nobody would see an advert while the app is out of the player's sight: it waits for the
  // focus (and the foreground) to come back.
  while (!e.hasFocus() || e.inBackground()) co_await waitFrame();
  if (auto* ad = InterstitialAdCls::Instance.get()) ad->ShowInterstitiallyAd();
}

Sequence GameController::inputManager() {
  // A sequence is started every frame, and without an accepted tap it ends here.
  if (!canTap || !tapped_) co_return;
  const std::string& name = tapped_->name();
  int action = name == names::ButtonPlay    ? 1
               : name == names::ButtonMenu  ? 2
               : name == names::ButtonRetry ? 3
                                            : 0;
  if (action == 0) co_return;
  Ref<GameObject> button = tapped_;
  playSfx(tapSfx);
  canTap = false;
  startSequence(animateButton(button), "animateButton");
  // Leaves time for the pulse: at speed 9 its two phases take about 1/9 s each, some 0.22 s
  // together.
  co_await waitSeconds(0.25f);
  Engine& e = engine();
  // Play and Menu both lead to the menu. Retry reloads the current scene by name, so it serves the
  // duel and the hunt alike.
  if (action == 1 || action == 2) {
    e.loadScene(scenes::Menu);
  } else {
    e.loadScene(e.scene().name());
  }
}

Sequence GameController::animateButton(Ref<GameObject> _btn) {
  // canTap is handed over by reference as the pulse's gate, so the end of the pulse sets it true
  // again.
  return ButtonPulse::pulse(_btn, 9.0f, canTap);
}

Sequence GameController::activateTap() {
  // Taps are ignored for the first second after start(); finishTheGame() does not touch canTap, so
  // the results buttons depend on this step.
  co_await waitSeconds(1.0f);
  canTap = true;
}

void GameController::playSfx(const AudioClipRef& _clip) {
  playSfxOn(gameObject(), _clip);
}

}  // namespace fletch
