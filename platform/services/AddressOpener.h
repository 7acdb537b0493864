// Hands an address to the app that handles it: the device's app store for "market://", a
// browser on the desktop. It never goes through a shell.
#pragma once

#include <string>

namespace fletch {

class AddressOpener {
 public:
  virtual ~AddressOpener() = default;
  // Opens `address`; returns at once. Failures are logged, not reported.
  virtual void open(const std::string& address) = 0;
};

}  // namespace fletch
