/*
 * Maps each app event to a fixed lower-case phrase.
 */
#include "platform/core/AppEvent.h"

namespace fletch {

const char* appEventName(AppEvent event) {
  switch (event) {
    case AppEvent::FocusLost:
      return "focus lost";
    case AppEvent::FocusGained:
      return "focus gained";
    case AppEvent::WillEnterBackground:
      return "will enter background";
    case AppEvent::DidEnterForeground:
      return "did enter foreground";
    case AppEvent::LowMemory:
      return "low memory";
    case AppEvent::Terminating:
      return "terminating";
  }
  // Reached only by a value that matches no enumerator, such as one made by a cast.
  return "unknown";
}

}  // namespace fletch
