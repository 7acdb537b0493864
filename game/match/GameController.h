// The match director of both match scenes (the duel and the bird hunt): checks the stored mode
// against the scene, resets the class-wide match state, runs the rounds, keeps the heads-up
// display and the bird-hunt clock, ends the match and reads the results buttons.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <string>

#include "game/match/ButtonPress.h"
#include "game/match/GameNames.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Fields.h"
#include "platform/core/Ray.h"
#include "platform/physics/RaycastHit.h"

namespace fletch {

class GameController : public Behaviour {
  FLETCH_COMPONENT(GameController)
 public:
  enum class groundTypes { flat = 0, curved = 1 };

  void declareFields(Fields& f) override;
  void awake() override;
  void start() override;
  void update() override;

  // One round: counts it, gives the turn, waits 0.9 s and glides the camera to whoever plays.
  // Whoever starts it owns it: this object for round 1, afterwards the archer that asked.
  Sequence roundTurnManager();
  // Adds `bonusTime` seconds to the bird-hunt clock (a bird was hit).
  static void addBonusTime();
  // An archer's turn-change request: logs "<healthName>: <health>" and, while that health is
  // above 0, starts the next round owned by `archer`; otherwise the shooting is over.
  static void changeTurnsFrom(Behaviour& archer, const Ref<GameObject>& director,
                              const char* healthName, int health);

  // The coins a match pays: by throws, by game seconds since the scene loaded, by result
  // (0 lost, 1 won, 2 bird hunt over).
  static int matchCoins(int res, int throws, double seconds, int birds);

  // Real seconds the results panel stays in place before the interstitial is asked for.
  static constexpr double kResultsReadSeconds = 2.0;
  // Keeps the interstitial of this match's end back until `unscaledClock` (seconds of
  // GameTime::unscaledClock) at least: what plays over the results (a win's fanfare) is
  // heard to its end.
  void holdInterstitialUntil(double unscaledClock);

  // --- Editor fields ---
  groundTypes groundType = groundTypes::flat;
  Ref<GameObject> flatBg;
  Ref<GameObject> curvedBg;

  // --- Class-wide match state (one value for the whole run, kept across scene loads) ---
  static inline GameMode gameMode = GameMode::none;
  static inline bool isArrowInScene = false;
  static inline bool gameIsStarted = false;
  static inline bool gameIsFinished = false;
  static inline bool noMoreShooting = false;
  static inline int round = 0;
  static inline bool playersTurn = false;
  static inline bool enemysTurn = false;
  static inline std::string whosTurn;
  static inline int playerCoins = 0;
  static inline int playerArrowShot = 0;

  bool canTap = false;
  AudioClipRef tapSfx;
  AudioClipRef endSfx;
  Ref<GameObject> uiPlayerHealthBar;
  Ref<GameObject> uiEnemyHealthBar;
  Ref<GameObject> uiEnemyInfoPanel;
  Ref<GameObject> uiEnemyDistance;
  Ref<GameObject> player;
  Ref<GameObject> enemy;
  Ref<GameObject> cam;
  Ref<GameObject> uiCam;
  Ref<GameObject> gameoverManager;
  Ref<GameObject> uiGameStateLabel;
  Ref<GameObject> uiYouWon;
  Ref<GameObject> uiBirdhuntStatPanel;
  Ref<GameObject> uiTimeText;
  Ref<GameObject> uiBirdsHitText;
  Ref<GameObject> uiStatBirdHits;
  Ref<GameObject> uiStatBestScore;
  static inline int birdsHit = 0;
  int availableTime = 60;
  static inline int bonusTime = 3;
  static inline float gameTimer = 0;
  std::string remainingTime;
  int seconds = 0;
  int minutes = 0;
  glm::vec3 playerHBSC{1.0f};
  glm::vec3 enemyHBSC{1.0f};
  float playerHealthScale = 1;
  float enemyHealthScale = 1;
  RaycastHit hitInfo;
  Ray ray;
  // Set by the hunt's finish when its birds beat the stored best score.
  bool beatBestScore = false;
  // The frame in which a projectile last handed the turn over in this match, so that one
  // press (or a press as a bomb strikes) hands it over only once, however many bombs go.
  std::optional<uint64_t> turnPassFrame;
  // The frame of the last press that bombs answered, and whether it came in the right archer's
  // turn of two players: a press that sets one archer's bomb off, and so hands the turn over,
  // does not set off the other's in the same frame.
  std::optional<uint64_t> pressFrame;
  bool pressInRightsTurn = false;

 private:
  void updateUiHealthBars();
  void updateUiEnemyInfoPanel();
  void manageGameTimer();
  Sequence finishTheGame(int res);
  Sequence inputManager();
  // This frame's tap on a results button, pressed and let go on it (null for none).
  ButtonPress buttonPress_;
  Ref<GameObject> tapped_;
  Sequence animateButton(Ref<GameObject> _btn);
  Sequence activateTap();
  void playSfx(const AudioClipRef& _clip);

  // Set when the scene-mode guard asked for the menu: the match director then does nothing
  // more in this scene.
  bool modeGuardFired_ = false;
  double interstitialHold_ = 0;
};

}  // namespace fletch
