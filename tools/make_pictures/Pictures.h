// Every picture of the game, one function each, grouped by theme in Archers.cpp, Birds.cpp,
// Weapons.cpp, Effects.cpp, Scenery.cpp and Ui.cpp. Each returns the finished canvas at the
// size the game expects; main.cpp centres the sprites and writes the files.
#pragma once

#include "tools/make_pictures/Canvas.h"

namespace make_pictures {

// Drawers shared between pictures, in coordinates centred on the subject (the canvas
// placement says where it lands).
void drawHeroHead(Canvas& canvas);
void drawRivalHead(Canvas& canvas);
void drawBirdA(Canvas& canvas);
void drawBirdB(Canvas& canvas);
void drawFeather(Canvas& canvas, Colour colour);

Canvas archerLegs();
Canvas archerBody();
Canvas archerHeadPlayer();
Canvas archerHeadEnemy();
Canvas archerArmBow();
// The player's head on a badge, `side` pixels square.
Canvas iconPlayer(int side = 128);
Canvas iconEnemy();

Canvas birdA();
Canvas birdB();
Canvas feather();
Canvas feathersBurst();
Canvas iconBird();

// 256 x 32 pixels times `scale`.
Canvas arrow(float scale = 1);
Canvas grenade();
Canvas sword();
Canvas axe();
Canvas bomb();

Canvas blood();
Canvas explosionAtlas();
Canvas trail();
Canvas dot();
Canvas aimRing();
Canvas landingMarker();

Canvas sky();
Canvas mountains();
Canvas hills();
Canvas clouds();
Canvas groundTile();
Canvas curvedGroundTile();
Canvas rock();
Canvas target();
Canvas tree();

Canvas button();
Canvas buttonBlue();
Canvas buttonChosen();
Canvas switchOn();
Canvas switchOff();
Canvas panel();
Canvas barFrame();
Canvas barFillGreen();
Canvas barFillRed();
Canvas coin();
Canvas pauseIcon();
Canvas playIcon();
// The app's icon, `side` pixels square: a rounded sky tile on a clear ground, or with
// `fullBleed` the sky to every edge and the picture inside the middle 80% (a phone's launcher
// cuts its own shape from it).
Canvas appIcon(int side = 256, bool fullBleed = false);

}  // namespace make_pictures
