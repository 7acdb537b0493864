/*
 * Maps a row of buttons to difficulty levels by their position in `choices`, and keeps the lit
 * button in step with the stored level. At load it remembers each button's own picture, then
 * lights the stored level. On a tap, update finds the button's level, stores it and relights the
 * row from those remembered pictures.
 */
#include "game/frontend/DifficultyPicker.h"

#include "game/archers/Difficulty.h"
#include "game/match/ButtonPulse.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/PlaySfx.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/render/SpriteRenderer.h"

namespace fletch {

FLETCH_REGISTER(DifficultyPicker);

void DifficultyPicker::declareFields(Fields& f) {
  f.add("choices", choices, Fields::Required);
  f.add("tapSfx", tapSfx);
  f.add("chosenPicture", chosenPicture);
  f.add("otherColor", otherColor);
}

void DifficultyPicker::awake() {
  // An index in `choices` is used directly as a level, so a wrong count would leave levels without
  // a button or store values that are no level.
  if (choices.size() != size_t(Difficulty::kLevels))
    throw ScriptError("DifficultyPicker.choices must name " + std::to_string(Difficulty::kLevels) +
                      " buttons, one per level, easy first; it names " +
                      std::to_string(choices.size()));
  for (const auto& choice : choices) {
    auto* sprite = choice ? choice->getComponent<SpriteRenderer>() : nullptr;
    // A button without a sprite still gets an empty entry, which keeps the indices of both lists
    // aligned.
    ownPictures_.push_back(sprite ? sprite->material().mainTexture() : Texture());
  }
  light(int(Difficulty::stored()));
}

int DifficultyPicker::levelOf(const GameObject* o) const {
  // Climbs the parents, so a tap on something inside a button counts for that button; a null
  // object gives -1.
  for (; o; o = o->parent())
    for (size_t i = 0; i < choices.size(); ++i)
      if (choices[i].get() == o) return int(i);
  return -1;
}

void DifficultyPicker::light(int level) {
  for (size_t i = 0; i < choices.size(); ++i) {
    auto* sprite = choices[i] ? choices[i]->getComponent<SpriteRenderer>() : nullptr;
    if (!sprite) continue;
    bool lit = int(i) == level;
    // With no chosen picture set, the lit button keeps its own and stands out by its white tint
    // alone.
    sprite->material().setMainTexture(lit && chosenPicture ? chosenPicture : ownPictures_[i]);
    sprite->material().setColor(lit ? glm::vec4(1.0f) : otherColor);
  }
}

void DifficultyPicker::update() {
  Ray ray;
  RaycastHit hit;
  int level = levelOf(press_.released(engine().input(), ray, hit));
  if (level < 0 || level == int(Difficulty::stored())) return;
  Difficulty::store(Difficulty::Level(level));
  light(level);
  if (tapSfx && gameObject().getComponent<AudioSource>()) playSfxOn(gameObject(), tapSfx);
  // A pulse still running skips just the animation; the new level is already stored and lit.
  if (canPulse_)
    startSequence(ButtonPulse::pulse(choices[size_t(level)], kPulseSpeed, canPulse_), "pulse");
}

}  // namespace fletch
