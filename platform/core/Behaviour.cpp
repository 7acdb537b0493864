/*
 * Passes a timed sequence to its scene's scheduler, so the behaviour must already belong to an
 * object in a scene.
 */
#include "platform/core/Behaviour.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SequenceScheduler.h"
#include "platform/core/Systems.h"

namespace fletch {

void Behaviour::startSequence(Sequence sequence, std::string_view name) {
  gameObject().scene().systems().sequences.start(*this, std::move(sequence), name);
}

}  // namespace fletch
