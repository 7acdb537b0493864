// Replay files: every kind of event line, skipped lines, malformed lines reported with their
// line number, the written format reading back the same, and events taken frame by frame.
#include <gtest/gtest.h>

#include "platform/input/InputRecorder.h"
#include "platform/input/InputReplay.h"

namespace fletch {
namespace {

using Event = InputReplay::Event;
using Entry = InputReplay::Entry;

// Fields that belong to other devices keep their defaults. The tests compare whole events, so the
// parser has to leave those fields alone as well.
Event keyEvent(Key k, Event::Action a) {
  Event e;
  e.device = Event::Device::Key;
  e.key = k;
  e.action = a;
  return e;
}
Event mouseEvent(Event::Action a, glm::dvec2 p) {
  Event e;
  e.device = Event::Device::Mouse;
  e.action = a;
  e.point = p;
  return e;
}
// The id defaults to 0, which is also what a touch line without an "id" is expected to read as.
Event touchEvent(TouchPhase phase, glm::dvec2 p, int id = 0) {
  Event e;
  e.device = Event::Device::Touch;
  e.phase = phase;
  e.point = p;
  e.id = id;
  return e;
}

Event appEvent(AppEvent what) {
  Event e;
  e.device = Event::Device::App;
  e.app = what;
  return e;
}

TEST(InputReplay, ReadsEveryKindOfEventAndSkipsCommentsAndBlankLines) {
  // The lines differ on purpose in ways that must not matter: both kinds of line ending, a blank
  // line with spaces, an indented comment, fields in another order and a last line without an
  // ending.
  const char* text =
      "# a comment\n"
      "\n"
      "{\"frame\": 0, \"key\": \"Escape\", \"action\": \"down\"}\n"
      "   \r\n"
      "  # an indented comment\n"
      "{\"frame\": 0, \"key\": \"Escape\", \"action\": \"up\"}\r\n"
      "{\"frame\": 120, \"key\": \"P\", \"action\": \"down\"}\n"
      "{\"frame\": 130, \"mouse\": [0.25, 0.4], \"action\": \"down\"}\n"
      "{\"action\": \"move\", \"mouse\": [1, 0], \"frame\": 131}\n"
      "{\"frame\": 132, \"mouse\": [0, 1], \"action\": \"up\"}\n"
      "{\"frame\": 140, \"touch\": [0.5, 0.5], \"phase\": \"began\"}\n"
      "{\"frame\": 141, \"touch\": [0.5, 0.6], \"phase\": \"moved\", \"id\": 2}\n"
      "{\"frame\": 142, \"touch\": [0.5, 0.6], \"phase\": \"stationary\"}\n"
      "{\"frame\": 143, \"touch\": [0.5, 0.6], \"phase\": \"ended\"}\n"
      "{\"frame\": 150, \"app\": \"focus lost\"}\n"
      "{\"frame\": 151, \"app\": \"will enter background\"}";  // no final newline
  std::string error;
  auto replay = InputReplay::parse(text, "r.txt", &error);
  ASSERT_TRUE(replay) << error;
  // One entry for each event line, in file order. Only the moved touch names an id, and the two
  // Escape events share frame 0, so equal frames are allowed.
  std::vector<Entry> expected = {
      {0, keyEvent(Key::Escape, Event::Action::Down)},
      {0, keyEvent(Key::Escape, Event::Action::Up)},
      {120, keyEvent(Key::P, Event::Action::Down)},
      {130, mouseEvent(Event::Action::Down, {0.25, 0.4})},
      {131, mouseEvent(Event::Action::Move, {1, 0})},
      {132, mouseEvent(Event::Action::Up, {0, 1})},
      {140, touchEvent(TouchPhase::Began, {0.5, 0.5})},
      {141, touchEvent(TouchPhase::Moved, {0.5, 0.6}, 2)},
      {142, touchEvent(TouchPhase::Stationary, {0.5, 0.6})},
      {143, touchEvent(TouchPhase::Ended, {0.5, 0.6})},
      {150, appEvent(AppEvent::FocusLost)},
      {151, appEvent(AppEvent::WillEnterBackground)},
  };
  EXPECT_EQ(replay->entries(), expected);
}

// An error that ends in a space is only the start of the message, because the JSON library's own
// words follow it.
struct BadLine {
  std::string text;
  std::string error;  // the whole message
};

TEST(InputReplay, MalformedLinesNameTheFileTheLineAndTheProblem) {
  // The good line's frame 5 sets the bound for the bad ones: 6 is accepted as a frame, so those
  // lines fail for the reason under test, while 4 is refused for going backwards.
  const std::string good = "{\"frame\": 5, \"key\": \"R\", \"action\": \"down\"}\n";
  // Each bad line comes third, after a comment and a good line.
  std::vector<BadLine> cases = {
      {"{\"frame\": 6, \"key\": \"R\"", "r.txt:3: malformed JSON: "},
      {"[1, 2]", "r.txt:3: expected a JSON object"},
      {"{\"key\": \"R\", \"action\": \"down\"}", "r.txt:3: missing \"frame\""},
      {"{\"frame\": -1, \"key\": \"R\", \"action\": \"down\"}", "r.txt:3: frame -1 is negative"},
      {"{\"frame\": 6.5, \"key\": \"R\", \"action\": \"down\"}",
       "r.txt:3: \"frame\" must be a whole number"},
      {"{\"frame\": \"6\", \"key\": \"R\", \"action\": \"down\"}",
       "r.txt:3: \"frame\" must be a whole number"},
      {"{\"frame\": 4, \"key\": \"R\", \"action\": \"down\"}",
       "r.txt:3: frame 4 comes after frame 5 (frames must not decrease)"},
      {"{\"frame\": 6, \"key\": \"Q\", \"action\": \"down\"}",
       "r.txt:3: unknown key \"Q\" (expected \"R\", \"D\", \"E\", \"P\" or \"Escape\")"},
      {"{\"frame\": 6, \"key\": \"R\", \"action\": \"press\"}",
       "r.txt:3: unknown key action \"press\" (expected \"down\" or \"up\")"},
      {"{\"frame\": 6, \"key\": \"R\"}", "r.txt:3: missing \"action\""},
      {"{\"frame\": 6, \"mouse\": [0.5, 0.5], \"action\": \"drag\"}",
       "r.txt:3: unknown mouse action \"drag\" (expected \"down\", \"move\" or \"up\")"},
      {"{\"frame\": 6, \"mouse\": [1.5, 0.5], \"action\": \"down\"}",
       "r.txt:3: point [1.5,0.5] is outside the screen (\"mouse\" must be [x, y] with numbers "
       "from 0 to 1)"},
      {"{\"frame\": 6, \"touch\": [0.5, -0.1], \"phase\": \"began\"}",
       "r.txt:3: point [0.5,-0.1] is outside the screen (\"touch\" must be [x, y] with numbers "
       "from 0 to 1)"},
      {"{\"frame\": 6, \"mouse\": [0.5], \"action\": \"down\"}",
       "r.txt:3: \"mouse\" must be [x, y] with numbers from 0 to 1"},
      {"{\"frame\": 6, \"touch\": [0.5, 0.5], \"phase\": \"lifted\"}",
       "r.txt:3: unknown touch phase \"lifted\" (expected \"began\", \"moved\", \"stationary\" "
       "or \"ended\")"},
      {"{\"frame\": 6, \"touch\": [0.5, 0.5], \"phase\": \"began\", \"id\": -2}",
       "r.txt:3: \"id\" must be a whole number from 0"},
      {"{\"frame\": 6, \"touch\": [0.5, 0.5], \"action\": \"down\", \"phase\": \"began\"}",
       "r.txt:3: touch events take \"phase\", not \"action\""},
      {"{\"frame\": 6}",
       "r.txt:3: expected exactly one of \"key\", \"mouse\", \"touch\" or \"app\""},
      {"{\"frame\": 6, \"key\": \"R\", \"mouse\": [0, 0], \"action\": \"down\"}",
       "r.txt:3: expected exactly one of \"key\", \"mouse\", \"touch\" or \"app\""},
      {"{\"frame\": 6, \"app\": \"minimised\"}",
       "r.txt:3: unknown app event \"minimised\" (expected \"focus lost\", \"focus gained\", "
       "\"will enter background\", \"did enter foreground\", \"low memory\" or "
       "\"terminating\")"},
      {"{\"frame\": 6, \"app\": 3}", "r.txt:3: \"app\" must be a string"},
      {"{\"frame\": 6, \"app\": \"focus lost\", \"action\": \"down\"}",
       "r.txt:3: app events take no \"action\""},
      {"{\"frame\": 6, \"key\": \"R\", \"action\": \"down\", \"when\": 1}",
       "r.txt:3: unknown field \"when\""},
      // Hostile lines: a number beyond a double, nesting, a huge value.
      {"{\"frame\": 1e999, \"key\": \"R\", \"action\": \"down\"}",
       "r.txt:3: malformed JSON: number overflow parsing '1e999'"},
      {"{\"frame\": 6, \"mouse\": " + std::string(300, '[') + std::string(300, ']') + "}",
       "r.txt:3: malformed JSON: nested deeper than 256 levels"},
      {"{\"frame\": 6, \"key\": \"" + std::string(1000000, 'Q') + "\", \"action\": \"down\"}",
       "r.txt:3: unknown key \"" + std::string(40, 'Q') +
           "...\" (1000000 bytes) (expected \"R\", \"D\", \"E\", \"P\" or \"Escape\")"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    auto replay = InputReplay::parse("# header\n" + good + c.text + "\n" + good, "r.txt", &error);
    // One bad line rejects the whole file, even with good lines on both sides of it.
    EXPECT_FALSE(replay);
    if (c.error.back() == ' ') {
      EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;  // nlohmann's own explanation follows
    } else {
      // The full text must match, including how long values are cut: a key of 1000000 letters is
      // quoted as its first 40, then "..." and its size, so a message stays short whatever the
      // file holds.
      EXPECT_EQ(error, c.error);
    }
  }
}

TEST(InputReplay, RecordedFileReadsBackTheSameEvents) {
  std::vector<Entry> entries = {
      {0, keyEvent(Key::D, Event::Action::Down)},
      {3, mouseEvent(Event::Action::Down, {0.3997395833333333, 1.0 / 3.0})},
      {3, mouseEvent(Event::Action::Move, {0, 1})},
      {9, touchEvent(TouchPhase::Moved, {0.125, 0.875}, 3)},
      {9, appEvent(AppEvent::DidEnterForeground)},
      {10, appEvent(AppEvent::Terminating)},
      {1u << 31, keyEvent(Key::Escape, Event::Action::Up)},
  };
  auto path = std::filesystem::temp_directory_path() / "fletch-replay-roundtrip.txt";
  {
    InputRecorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.open(path, &error)) << error;
    for (const auto& e : entries) recorder.record(e.frame, e.event);
    EXPECT_TRUE(recorder.good());
  }
  std::string error;
  auto replay = InputReplay::load(path, &error);
  ASSERT_TRUE(replay) << error;
  EXPECT_EQ(replay->entries(), entries);
  EXPECT_EQ(InputReplay::format({120, keyEvent(Key::P, Event::Action::Down)}),
            "{\"frame\":120,\"key\":\"P\",\"action\":\"down\"}");
  std::filesystem::remove(path);

  EXPECT_FALSE(InputReplay::load("/no/such/replay.txt", &error));
  EXPECT_EQ(error, "\"/no/such/replay.txt\": cannot read the file");
}

TEST(InputReplay, TakeGivesEachFramesEventsOnceAndScalesPointsToTheScreen) {
  InputReplay replay({{2, mouseEvent(Event::Action::Down, {0.25, 0.5})},
                      {2, keyEvent(Key::E, Event::Action::Down)},
                      {5, mouseEvent(Event::Action::Up, {1, 1})}});
  // Asking for frames without events gives nothing and uses up nothing.
  EXPECT_TRUE(replay.take(0).empty());
  EXPECT_TRUE(replay.take(1).empty());
  auto two = replay.take(2);
  ASSERT_EQ(two.size(), 2u);
  // Events are handed out once, so asking again for the same frame cannot press a button twice.
  EXPECT_TRUE(replay.take(2).empty());
  // The entry for frame 5 is still waiting, so the replay is not over although frame 2 is used up.
  EXPECT_FALSE(replay.finished());

  Input input;
  // Replay points are fractions of the screen, so one file fits any size: here 0.25 x 1280 = 320
  // and 0.5 x 720 = 360. The events are applied before beginFrame, and the presses are then
  // visible in that frame.
  for (const auto& e : two) e.event.applyTo(input, {1280, 720});
  input.beginFrame();
  EXPECT_TRUE(input.getMouseButtonDown(0));
  EXPECT_EQ(input.mousePosition(), glm::vec2(320, 360));
  EXPECT_TRUE(input.getKeyDown(Key::E));

  // Skipping ahead passes over nothing it should not: frame 5 is still there at 5.
  EXPECT_TRUE(replay.take(4).empty());
  EXPECT_EQ(replay.take(5).size(), 1u);
  // Finished as soon as the last entry has been taken, without asking for a further frame.
  EXPECT_TRUE(replay.finished());
}

}  // namespace
}  // namespace fletch
