// SDL events to game input: the left button and the five keys, touches with small ids, and
// window points mapped onto drawable pixels from the bottom-left on a high-density screen.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "platform/input/EventPump.h"

namespace fletch {
namespace {

using Event = InputReplay::Event;

// SDL_Event is a union, so the fields must be set through the member that belongs to the type. The
// coordinates are window points counted from the top left, and a which of 0 stands for an ordinary
// mouse, unlike SDL_TOUCH_MOUSEID.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}
SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}
// A nonzero repeat marks a key-down that the system sends while the key is held.
SDL_Event key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  e.key.repeat = repeat;
  return e;
}
// SDL gives finger positions as fractions from 0 to 1, not as window points, but with y still
// counted from the top. The default device only has to differ from SDL_MOUSE_TOUCHID, which marks
// touches made from the mouse.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 7) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = device;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

TEST(AppEventPump, TouchesStayTouchesAndTheBackButtonComesAsAKey) {
  // Without the first two hints at "0", SDL could send a tap as a mouse press as well, or a click
  // as a touch. With the last at "1", Android's back button arrives as SDLK_AC_BACK, which the key
  // test expects to become Escape.
  EventPump::configureSdl();
  for (const char* hint : {SDL_HINT_TOUCH_MOUSE_EVENTS, SDL_HINT_MOUSE_TOUCH_EVENTS,
                           SDL_HINT_ANDROID_TRAP_BACK_BUTTON})
    ASSERT_NE(SDL_GetHint(hint), nullptr) << hint;
  EXPECT_STREQ(SDL_GetHint(SDL_HINT_TOUCH_MOUSE_EVENTS), "0");
  EXPECT_STREQ(SDL_GetHint(SDL_HINT_MOUSE_TOUCH_EVENTS), "0");
  EXPECT_STREQ(SDL_GetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON), "1");
}

TEST(AppEventPump, WindowPointsBecomeDrawablePixelsFromTheBottomLeft) {
  // A 640 x 360 point window drawn at 1280 x 720 pixels (a 2x screen).
  EventPump pump;
  // Mouse points are divided by this size, so it has to be set before the first mouse event is
  // handled.
  pump.setWindowSize({640, 360});
  pump.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 160, 90));
  auto events = pump.take();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].device, Event::Device::Mouse);
  EXPECT_EQ(events[0].action, Event::Action::Down);
  // x is 160 / 640 = 0.25. y is flipped to count from the bottom: 1 - 90 / 360 = 0.75.
  EXPECT_EQ(events[0].point, glm::dvec2(0.25, 0.75));

  Input input;
  // The fractions become pixels only here: 0.25 x 1280 = 320 and 0.75 x 720 = 540. The pump
  // therefore never needs the drawable size.
  events[0].applyTo(input, {1280, 720});
  input.beginFrame();
  EXPECT_TRUE(input.getMouseButtonDown(0));
  EXPECT_EQ(input.mousePosition(), glm::vec2(320, 540));

  // A drag that leaves the window stays on its edge.
  pump.handle(mouseMotion(-40, 500));
  // x = -40 is held at 0, and y = 500 lies below the 360 point window, so it is held at the
  // bottom, which is 0 after the flip.
  EXPECT_EQ(pump.take().at(0).point, glm::dvec2(0, 0));
}

TEST(AppEventPump, OnlyTheLeftButtonCountsAndMovesMergeIntoTheLast) {
  EventPump pump;
  pump.setWindowSize({1000, 500});
  // None of these three may leave an event: one is the wrong button, and the other two carry the
  // id SDL gives to mouse events made from touches, whose fingers are reported separately.
  pump.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT));
  pump.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
  pump.handle(mouseMotion(5, 5, SDL_TOUCH_MOUSEID));
  EXPECT_TRUE(pump.take().empty()) << "right button and touch-made mouse events are not input";

  // Two moves in a row leave one event with the later point: 200 / 1000 = 0.2 and 1 - 0 / 500 = 1.
  pump.handle(mouseMotion(100, 0));
  pump.handle(mouseMotion(200, 0));
  pump.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 250, 250));
  // The press in between keeps these moves out of the earlier one. If they merged across it, the
  // press at (0.25, 0.5) would come after a move to where the drag ended.
  pump.handle(mouseMotion(300, 250));
  pump.handle(mouseMotion(500, 500));
  pump.handle(mouseButton(SDL_MOUSEBUTTONUP, 500, 500));
  auto events = pump.take();
  // Six handled events become four: move, down, move, up.
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].action, Event::Action::Move);
  EXPECT_EQ(events[0].point, glm::dvec2(0.2, 1.0));
  EXPECT_EQ(events[1].action, Event::Action::Down);
  EXPECT_EQ(events[1].point, glm::dvec2(0.25, 0.5));
  EXPECT_EQ(events[2].action, Event::Action::Move);
  EXPECT_EQ(events[2].point, glm::dvec2(0.5, 0.0));
  EXPECT_EQ(events[3].action, Event::Action::Up);
}

TEST(AppEventPump, TheFiveKeysWithoutRepeats) {
  EventPump pump;
  struct Case {
    SDL_Keycode sym;
    Key key;
  };
  // Escape is listed twice because the Android back button shares its key with the keyboard's
  // Escape.
  for (Case c :
       {Case{SDLK_r, Key::R}, Case{SDLK_d, Key::D}, Case{SDLK_e, Key::E}, Case{SDLK_p, Key::P},
        Case{SDLK_ESCAPE, Key::Escape}, Case{SDLK_AC_BACK, Key::Escape}}) {
    pump.handle(key(SDL_KEYDOWN, c.sym));
    pump.handle(key(SDL_KEYDOWN, c.sym, 1));  // held down: the system repeats it
    pump.handle(key(SDL_KEYUP, c.sym));
    auto events = pump.take();
    // Three events go in and two come out, since the repeated key-down is dropped; otherwise a
    // held key would count as pressed again and again.
    ASSERT_EQ(events.size(), 2u) << keyName(c.key);
    EXPECT_EQ(events[0].device, Event::Device::Key);
    EXPECT_EQ(events[0].key, c.key);
    EXPECT_EQ(events[0].action, Event::Action::Down);
    EXPECT_EQ(events[1].key, c.key);
    EXPECT_EQ(events[1].action, Event::Action::Up);
  }
  pump.handle(key(SDL_KEYDOWN, SDLK_q));
  pump.handle(key(SDL_KEYDOWN, SDLK_SPACE));
  EXPECT_TRUE(pump.take().empty());
}

TEST(AppEventPump, FingersGetSmallIdsAndTheLowestFreeOneIsReused) {
  EventPump pump;
  // The ids SDL gives can be any number, so 9001 becomes 0 and 42 becomes 1, in order of touching
  // down. No window size is set, as finger positions are fractions already.
  pump.handle(finger(SDL_FINGERDOWN, 9001, 0.25f, 0.25f));
  pump.handle(finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f));
  pump.handle(finger(SDL_FINGERMOTION, 9001, 0.3f, 0.2f));
  pump.handle(finger(SDL_FINGERMOTION, 9001, 0.5f, 0.0f));
  pump.handle(finger(SDL_FINGERUP, 9001, 0.5f, 0.0f));
  // Finger 9001 has lifted and freed 0 while 42 still holds 1, so 77 takes 0.
  pump.handle(finger(SDL_FINGERDOWN, 77, 1.0f, 1.0f));
  pump.handle(finger(SDL_FINGERMOTION, 555, 0.1f, 0.1f));                 // never went down here
  pump.handle(finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f, SDL_MOUSE_TOUCHID));  // made by the mouse
  auto events = pump.take();
  // Eight events leave five: the two moves of 9001 merge into the later one, and the last two
  // events are ignored. The mouse-made touch must not take an id either.
  ASSERT_EQ(events.size(), 5u);
  struct Expect {
    int id;
    TouchPhase phase;
    glm::dvec2 point;
  };
  std::vector<Expect> expected = {{0, TouchPhase::Began, {0.25, 0.75}},
                                  {1, TouchPhase::Began, {0.5, 0.5}},
                                  {0, TouchPhase::Moved, {0.5, 1.0}},
                                  {0, TouchPhase::Ended, {0.5, 1.0}},
                                  {0, TouchPhase::Began, {1.0, 0.0}}};
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(events[i].device, Event::Device::Touch);
    EXPECT_EQ(events[i].id, expected[i].id);
    EXPECT_EQ(events[i].phase, expected[i].phase);
    EXPECT_NEAR(events[i].point.x, expected[i].point.x, 1e-6);
    EXPECT_NEAR(events[i].point.y, expected[i].point.y, 1e-6);
  }
}

TEST(AppEventPump, QuitAndResizeAreReported) {
  EventPump pump;
  EXPECT_FALSE(pump.quitRequested());
  SDL_Event resize{};
  resize.type = SDL_WINDOWEVENT;
  resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  pump.handle(resize);
  // Reading the flag clears it, so one change of size is acted on once. quitRequested, in
  // contrast, is a plain question.
  EXPECT_TRUE(pump.takeResized());
  EXPECT_FALSE(pump.takeResized());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  pump.handle(quit);
  EXPECT_TRUE(pump.quitRequested());
}

TEST(AppEventPump, AWindowShownAgainAsksForItsPicture) {
  struct Case {
    SDL_WindowEventID event;
    bool exposed;
  };
  const Case cases[] = {{SDL_WINDOWEVENT_EXPOSED, true},
                        {SDL_WINDOWEVENT_SHOWN, true},
                        {SDL_WINDOWEVENT_RESTORED, true},
                        {SDL_WINDOWEVENT_MOVED, false},
                        {SDL_WINDOWEVENT_FOCUS_GAINED, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.event));
    // Each case has its own pump, so a flag raised by one window event cannot pass for the next.
    EventPump pump;
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = Uint8(c.event);
    pump.handle(e);
    EXPECT_EQ(pump.takeExposed(), c.exposed);
    // The first take has cleared the request, so one event asks for one redraw.
    EXPECT_FALSE(pump.takeExposed());
  }
}

TEST(AppEventPump, WaitingEndsAtAnEventOrTheDeadline) {
  // The queue used below belongs to SDL's event subsystem, so it must be running before anything
  // is flushed, pushed or waited for.
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
  EventPump pump;
  // Events left in the queue by the start-up would end a wait early and spoil the checks that
  // expect none.
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  // A deadline already gone returns at once, with nothing taken off the queue.
  EXPECT_FALSE(pump.waitUntil(std::chrono::steady_clock::now()));
  // A waiting event ends the wait and is handled as poll would.
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&quit), 1);
  // The ten seconds are only a ceiling: the quit event is already queued, so the wait should end
  // at once.
  EXPECT_TRUE(pump.waitUntil(std::chrono::steady_clock::now() + std::chrono::seconds(10)));
  EXPECT_TRUE(pump.quitRequested());
  // No event: it returns at the deadline.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(5);
  EXPECT_FALSE(pump.waitUntil(deadline));
  // Guards against a wait that gives up early, for instance through rounding the remaining time
  // down to whole milliseconds.
  EXPECT_GE(std::chrono::steady_clock::now(), deadline);
  // Balances the SDL_InitSubSystem call above, as SDL counts the users of each subsystem.
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

}  // namespace
}  // namespace fletch
