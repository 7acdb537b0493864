/*
 * Builds components by name from one process-wide map, created on first use so static registrars
 * can fill it.
 */
#include "platform/core/ComponentRegistry.h"

namespace fletch {

ComponentRegistry& ComponentRegistry::instance() {
  static ComponentRegistry registry;
  return registry;
}

std::unique_ptr<Component> ComponentRegistry::create(std::string_view name) const {
  auto it = factories_.find(name);
  return it == factories_.end() ? nullptr : it->second();
}

}  // namespace fletch
