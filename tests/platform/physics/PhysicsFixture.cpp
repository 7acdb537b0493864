/*
 * Registers the recorder behaviour so scene JSON can create it by type.
 */
#include "tests/platform/physics/PhysicsFixture.h"

#include "platform/core/ComponentRegistry.h"

namespace fletch::test {

FLETCH_REGISTER(PhysicsTestRecorder);

}  // namespace fletch::test
