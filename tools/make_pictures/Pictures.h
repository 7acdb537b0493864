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
Canvas iconPlayer();
Canvas iconEnemy();

Canvas birdA();
Canvas birdB();
Canvas feather();
Canvas feathersBurst();
Canvas iconBird();

Canvas arrow();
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
Canvas appIcon();

}  // namespace make_pictures
