// What the system tells the app about its own life: its window's focus, going to the
// background and coming back (a phone's home button, a call, the app switcher), a shortage
// of memory, and the end. The event pump turns the system's events into these; the engine
// hands them to the scene's behaviours.
#pragma once

namespace fletch {

enum class AppEvent {
  FocusLost,
  FocusGained,
  WillEnterBackground,
  DidEnterForeground,
  LowMemory,
  Terminating,
};

// "focus lost", "focus gained", "will enter background", "did enter foreground",
// "low memory", "terminating".
const char* appEventName(AppEvent event);

}  // namespace fletch
