// The app's own events: from SDL's events through the pump, to the engine, which writes the
// store out at once on going to the background and tells the behaviours in the next frame.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/input/EventPump.h"
#include "tests/support/TestEngine.h"

namespace fletch::test {
namespace {

// Writes the app events it hears to the log.
class AppListener : public Behaviour {
  FLETCH_COMPONENT(AppListener)
 public:
  void onApplicationFocus(bool hasFocus) override { say(hasFocus ? "focus on" : "focus off"); }
  void onApplicationPause(bool paused) override { say(paused ? "paused" : "resumed"); }
  void onLowMemory() override { say("low memory"); }
  void onApplicationQuit() override { say("quit"); }
  void update() override { say("update"); }

 private:
  // The "listener " prefix is what the frame test filters on and cuts off, so the two must change
  // together.
  void say(const char* what) { engine().log().info(std::string("listener ") + what); }
};
FLETCH_REGISTER(AppListener);

// SDL_Event is a union, so the rest is zeroed first and the window part is filled in whatever the
// type. For events that are not window events the second argument stays 0 and the type alone tells
// them apart.
SDL_Event sdlEvent(Uint32 type, Uint8 windowEvent = 0) {
  SDL_Event e{};
  e.type = type;
  e.window.event = windowEvent;
  return e;
}

TEST(AppEvents, ThePumpTurnsSdlEventsIntoAppEventsInOrder) {
  EventPump pump;
  for (const SDL_Event& e : {sdlEvent(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST),
                             sdlEvent(SDL_APP_WILLENTERBACKGROUND), sdlEvent(SDL_APP_LOWMEMORY),
                             sdlEvent(SDL_APP_DIDENTERFOREGROUND),
                             sdlEvent(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED),
                             sdlEvent(SDL_WINDOWEVENT, SDL_WINDOWEVENT_MOVED)})
    pump.handle(e);
  // Six events go in and five come out, since a moved window is no app event. Taking the list also
  // empties it, which the second call checks.
  EXPECT_EQ(pump.takeAppEvents(),
            (std::vector<AppEvent>{AppEvent::FocusLost, AppEvent::WillEnterBackground,
                                   AppEvent::LowMemory, AppEvent::DidEnterForeground,
                                   AppEvent::FocusGained}));
  EXPECT_TRUE(pump.takeAppEvents().empty());
  EXPECT_FALSE(pump.quitRequested());
  // Terminating counts twice: it is handed on as an app event and it also raises the quit request,
  // which the earlier focus and background events left alone.
  pump.handle(sdlEvent(SDL_APP_TERMINATING));
  EXPECT_EQ(pump.takeAppEvents(), std::vector<AppEvent>{AppEvent::Terminating});
  EXPECT_TRUE(pump.quitRequested());
}

TEST(AppEvents, ALostGraphicsDeviceIsReportedOnce) {
  for (Uint32 type : {Uint32(SDL_RENDER_DEVICE_RESET), Uint32(SDL_RENDER_TARGETS_RESET)}) {
    EventPump pump;
    EXPECT_FALSE(pump.takeTexturesLost());
    pump.handle(sdlEvent(type));
    // Taking the flag clears it, so a caller that asks once a frame reacts to one reset a single
    // time. Both kinds of SDL reset set the same flag.
    EXPECT_TRUE(pump.takeTexturesLost());
    EXPECT_FALSE(pump.takeTexturesLost());
  }
}

TEST(AppEvents, BehavioursHearThemAtTheStartOfTheNextFrame) {
  TestEngine t;
  t.loadJson("Listen", R"({"objects": [{"name": "L", "components": [{"type": "AppListener"}]}]})");
  ASSERT_EQ(t->lastLoadError(), "");
  t->postAppEvent(AppEvent::FocusLost);
  t->postAppEvent(AppEvent::WillEnterBackground);
  // The engine's own state changes as soon as an event is posted, while the behaviours are told in
  // the next frame.
  EXPECT_FALSE(t->hasFocus());
  EXPECT_TRUE(t->inBackground());
  EXPECT_FALSE(t.log().contains("listener focus off")) << "not before the next frame";
  // Drops what was logged before the first counted frame, so the list below holds just the two
  // steps.
  t.log().clear();
  t.step();
  t->postAppEvent(AppEvent::LowMemory);
  t->postAppEvent(AppEvent::DidEnterForeground);
  t->postAppEvent(AppEvent::FocusGained);
  t->postAppEvent(AppEvent::Terminating);
  t.step();
  std::vector<std::string> heard;
  // "listener " is 9 characters long, so substr(9) leaves the bare word.
  for (const std::string& line : t.log().infoLines())
    if (line.rfind("listener ", 0) == 0) heard.push_back(line.substr(9));
  // In both frames the posted events come before update and keep the order they were posted in.
  // Posting Terminating does not stop the engine from stepping: the second frame still runs its
  // update after "quit".
  EXPECT_EQ(heard, (std::vector<std::string>{"focus off", "paused", "update", "low memory",
                                             "resumed", "focus on", "quit", "update"}));
  EXPECT_TRUE(t->hasFocus());
  EXPECT_FALSE(t->inBackground());
}

TEST(AppEvents, GoingToTheBackgroundWritesAnOwedStoreOutAtOnce) {
  for (AppEvent event : {AppEvent::WillEnterBackground, AppEvent::Terminating}) {
    SCOPED_TRACE(appEventName(event));
    TestEngine t;
    namespace fs = std::filesystem;
    const fs::path dir = t.dataDir();
    // A write that fails (its folder is a file for a moment) leaves the value owed.
    fs::remove_all(dir);
    { std::ofstream(dir) << "in the way"; }
    // Setting the value tries to write it, and with a file standing where the folder belongs that
    // write cannot succeed.
    t->prefs().setInt("PlayerCoins", 375);
    EXPECT_TRUE(t->prefs().unsaved());
    fs::remove(dir);
    fs::create_directories(dir);
    // Shows that putting the folder back did not write the value by itself, so the file read at
    // the end can only come from posting the event.
    EXPECT_FALSE(fs::exists(dir / "prefs.json"));
    t->postAppEvent(event);
    // Written before any frame runs: the system may stop the app right after.
    EXPECT_FALSE(t->prefs().unsaved());
    Log log;
    log.setEcho(false);
    // A second Prefs on the same folder has to read the value from disk; asking the engine's own
    // one would prove only that it is still in memory.
    EXPECT_EQ(Prefs(dir, log).getInt("PlayerCoins"), 375);
  }
}

}  // namespace
}  // namespace fletch::test
