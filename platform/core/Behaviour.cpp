#include "platform/core/Behaviour.h"

#include "platform/core/SequenceScheduler.h"

namespace fletch {

void Behaviour::startSequence(Sequence sequence, std::string_view name) {
  SequenceScheduler::active().start(*this, std::move(sequence), name);
}

}  // namespace fletch
