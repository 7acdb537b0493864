// The names the game shares with its scene files and the preferences store: scene names,
// preference keys, tags and object names, and the stored game mode. They are matched exactly,
// case included, so a scene or a store written by an older build keeps working only while
// these stay as they are.
#pragma once

#include <cstdint>

namespace fletch {

// The mode chosen in the menu, as stored under keys::GAMEMODE (the numbers are on disk).
enum class GameMode : std::int32_t {
  none = 0,  // nothing chosen yet (the key is absent)
  duel = 1,
  birdHunt = 2,
  friends = 3,  // a duel of two players on one device, taking turns
};

namespace scenes {
inline constexpr const char* Menu = "Menu";
inline constexpr const char* Game = "Game";
inline constexpr const char* BirdHunt = "BirdHunt";
inline constexpr const char* Armoury = "Armoury";
}  // namespace scenes

// Keys of the preferences store (32-bit integers; an absent key reads as 0).
namespace keys {
inline constexpr const char* GAMEMODE = "GAMEMODE";
inline constexpr const char* PlayerCoins = "PlayerCoins";
inline constexpr const char* BirdHuntBestScore = "BirdHuntBestScore";
// The pause screen's sound switch: 1 silences the game, absent or 0 lets it sound.
inline constexpr const char* SoundMuted = "SoundMuted";
// The weapons bought in the armoury: bit n set owns the weapon kind of stored value n (the
// arrow is owned whatever its bit holds).
inline constexpr const char* UnlockedWeapons = "UnlockedWeapons";
// The stored value of the weapon kind the player throws in a duel; absent, out of range or not
// owned means the arrow.
inline constexpr const char* EquippedWeapon = "EquippedWeapon";
// The duel's difficulty chosen on the menu: the rival's skill level, 0 easy to 3 Robinhood;
// absent or out of range reads as easy.
inline constexpr const char* EnemySkill = "EnemySkill";
// The daily duel's counted try: its day (yyyymmdd), 0 lost (or not finished) or 1 won, its
// throws, and the days won in a row up to it.
inline constexpr const char* DailyDate = "DailyDate";
inline constexpr const char* DailyResult = "DailyResult";
inline constexpr const char* DailyThrows = "DailyThrows";
inline constexpr const char* DailyStreak = "DailyStreak";
}  // namespace keys

namespace tags {
// Objects the scripts look up.
inline constexpr const char* GameController = "GameController";
inline constexpr const char* Player = "Player";
inline constexpr const char* enemy = "enemy";
inline constexpr const char* MainCamera = "MainCamera";
inline constexpr const char* uiCamera = "uiCamera";
// The archers' hit zones.
inline constexpr const char* playerHead = "playerHead";
inline constexpr const char* playerBody = "playerBody";
inline constexpr const char* playerLeg = "playerLeg";
inline constexpr const char* enemyHead = "enemyHead";
inline constexpr const char* enemyBody = "enemyBody";
inline constexpr const char* enemyLeg = "enemyLeg";
// Surfaces that stop a projectile, and the birds.
inline constexpr const char* ground = "ground";
inline constexpr const char* rock = "rock";
inline constexpr const char* bird = "bird";
// The projectile templates that stick where they strike.
inline constexpr const char* arrow = "arrow";
inline constexpr const char* axe = "axe";
inline constexpr const char* bomb = "bomb";
}  // namespace tags

// Names the code gives to what it clones, and the names of the buttons it tests.
namespace names {
inline constexpr const char* PlayerProjectile = "PlayerProjectile";
inline constexpr const char* EnemyProjectile = "EnemyProjectile";
inline constexpr const char* Explosion = "Explosion";
inline constexpr const char* BloodFX = "BloodFX";
inline constexpr const char* FeatherFX = "FeatherFX";
inline constexpr const char* Bird = "Bird";
inline constexpr const char* curvedBg = "curvedBg";
// Results panel.
inline constexpr const char* ButtonPlay = "Button-Play";
inline constexpr const char* ButtonMenu = "Button-Menu";
inline constexpr const char* ButtonRetry = "Button-Retry";
// Pause screen.
inline constexpr const char* PauseBtn = "PauseBtn";
inline constexpr const char* ResumeBtn = "ResumeBtn";
inline constexpr const char* RestartBtn = "RestartBtn";
inline constexpr const char* MenuBtn = "MenuBtn";
inline constexpr const char* SoundBtn = "SoundBtn";
// Main menu: one button per mode.
inline constexpr const char* Button01 = "Button-01";
inline constexpr const char* Button02 = "Button-02";
inline constexpr const char* Button03 = "Button-03";
inline constexpr const char* ButtonArmoury = "Button-Armoury";
// Today's daily duel (a duel, mode 1, against the day's rival).
inline constexpr const char* ButtonDaily = "Button-Daily";
// The armoury's way back to the menu.
inline constexpr const char* ButtonBack = "Button-Back";
}  // namespace names

}  // namespace fletch
