/*
 * Registers Probe in one source file, apart from the header that tests include.
 */
#include "tests/support/Probe.h"

#include "platform/core/ComponentRegistry.h"

namespace fletch::test {
FLETCH_REGISTER(Probe);
}
