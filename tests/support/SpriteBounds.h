// What the sprites of a part of a scene cover on the screen, for layout tests.
#pragma once

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"

namespace fletch::test {

// The screen rectangle of the sprites of `root` and its children through `camera`; with
// `drawnOnly`, only those drawn now (active, enabled). Empty (min above max) when none is.
ScreenRect spriteBounds(GameObject& root, const Camera& camera, bool drawnOnly = false);

}  // namespace fletch::test
