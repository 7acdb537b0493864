/*
 * Looks up the stored difficulty's text once, on waking, and writes it to the TextLabel on the
 * same object.
 */
#include "game/match/DifficultyLabel.h"

#include "game/archers/Difficulty.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/render/TextLabel.h"

namespace fletch {

FLETCH_REGISTER(DifficultyLabel);

void DifficultyLabel::awake() {
  gameObject().need<TextLabel>().setText(Difficulty::label(Difficulty::stored()));
}

}  // namespace fletch
