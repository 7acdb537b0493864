// Ends the test process (SIGALRM) if a test that must not block still runs after `seconds`:
// a hang then fails the test instead of stalling the suite.
#pragma once

#include <unistd.h>

namespace fletch::test {

class Watchdog {
 public:
  explicit Watchdog(unsigned seconds) { ::alarm(seconds); }
  ~Watchdog() { ::alarm(0); }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;
};

}  // namespace fletch::test
