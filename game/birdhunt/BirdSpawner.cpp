/*
 * Releases birds in groups, with canSpawn as the gate between them: update starts the spawning
 * sequence on every frame, and it ends at once unless the gate is open. The gate is shut from a
 * group's first bird to the end of its pause.
 */
#include "game/birdhunt/BirdSpawner.h"

#include "game/match/GameNames.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/engine/Engine.h"

namespace fletch {

FLETCH_REGISTER(BirdSpawner);

void BirdSpawner::declareFields(Fields& f) {
  f.add("birds", birds, Fields::Required);
}

void BirdSpawner::start() {
  startSequence(startDelay(), "startDelay");
}

Sequence BirdSpawner::startDelay() {
  canSpawn = false;
  co_await waitSeconds(2.0f);
  canSpawn = true;
}

void BirdSpawner::update() {
  startSequence(birdSpawner(), "birdSpawner");
}

Sequence BirdSpawner::birdSpawner() {
  Random& random = engine().random();
  if (!canSpawn) co_return;
  float dir = random.value() > 0.5f ? 1.0f : -1.0f;
  canSpawn = false;
  releaseBird(dir);
  if (random.value() > 0.5f) {
    co_await waitSeconds(0.1f);
    releaseBird(dir);
  }
  // This roll does not depend on the one before, so a second bird can come from either; with even
  // rolls, three birds come in 0.5 * 0.15, or 7.5%, of groups.
  if (random.value() > 0.85f) {
    co_await waitSeconds(0.1f);
    releaseBird(dir);
  }
  co_await waitSeconds(random.range(2.0f, 5.0f));
  canSpawn = true;
}

void BirdSpawner::releaseBird(float dir) {
  Engine& e = engine();
  int index = e.random().range(0, 2);
  if (index >= int(birds.size()))
    throw ScriptError("BirdSpawner.birds needs two bird templates, has " +
                      std::to_string(birds.size()));
  float y = e.random().range(2.5f, 3.5f);
  // 11 lies inside the limit of 12 past which BirdsController removes a bird.
  GameObject& bird = e.instantiate(birds[size_t(index)], {11 * dir, y, 0.1f}, glm::vec3(0, 180, 0));
  bird.setName(names::Bird);
}

}  // namespace fletch
