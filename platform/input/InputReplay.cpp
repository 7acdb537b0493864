#include "platform/input/InputReplay.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/JsonErrors.h"

namespace fletch {

namespace {

using Event = InputReplay::Event;

// A bad line; the parser adds the file and line number.
struct LineError {
  std::string what;
};

const char* actionName(Event::Action a) {
  switch (a) {
    case Event::Action::Down:
      return "down";
    case Event::Action::Move:
      return "move";
    case Event::Action::Up:
      return "up";
  }
  return "down";
}

// A value for a message, cut short: a line may hold a megabyte of junk.
std::string quoted(const nlohmann::json& j) {
  if (j.is_string()) return shortQuote(j.get<std::string>());
  std::string text = j.dump();
  if (text.size() <= 40) return text;
  // A value that dumps to 100 bytes shows its first 40, then "... (100 bytes)".
  return text.substr(0, 40) + "... (" + std::to_string(text.size()) + " bytes)";
}

std::string readString(const nlohmann::json& obj, const char* field) {
  auto it = obj.find(field);
  if (it == obj.end()) throw LineError{std::string("missing \"") + field + "\""};
  if (!it->is_string()) throw LineError{std::string("\"") + field + "\" must be a string"};
  return it->get<std::string>();
}

Key readKey(const nlohmann::json& j) {
  // Names must match exactly, so "r" is refused; a value that is not a string falls through to the
  // same error.
  if (j.is_string())
    for (int i = 0; i < kKeyCount; ++i)
      if (j.get<std::string>() == keyName(Key(i))) return Key(i);
  throw LineError{"unknown key " + quoted(j) +
                  " (expected \"R\", \"D\", \"E\", \"P\" or \"Escape\")"};
}

glm::dvec2 readPoint(const nlohmann::json& j, const char* field) {
  std::string expected = std::string("\"") + field + "\" must be [x, y] with numbers from 0 to 1";
  // The types are checked before get<double>(), which would throw the JSON library's own exception
  // on a string, and parse() catches only LineError.
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
    throw LineError{expected};
  glm::dvec2 p(j[0].get<double>(), j[1].get<double>());
  // Both limits are allowed: [0, 1] is the top-left corner, while [1.2, 0.5] is refused.
  if (p.x < 0 || p.x > 1 || p.y < 0 || p.y > 1)
    throw LineError{"point " + quoted(j) + " is outside the screen (" + expected + ")"};
  return p;
}

InputReplay::Entry readEntry(const nlohmann::json& obj) {
  if (!obj.is_object()) throw LineError{"expected a JSON object"};
  static const char* const known[] = {"frame", "key",    "mouse", "touch",
                                      "app",   "action", "phase", "id"};
  // Runs before the required fields are looked up, so a misspelt "fram" is reported by its own
  // name and not as a missing "frame".
  for (auto it = obj.begin(); it != obj.end(); ++it)
    if (std::find_if(std::begin(known), std::end(known),
                     [&](const char* k) { return it.key() == k; }) == std::end(known))
      throw LineError{"unknown field " + shortQuote(it.key())};

  InputReplay::Entry entry;
  auto frame = obj.find("frame");
  if (frame == obj.end()) throw LineError{"missing \"frame\""};
  // Tested before the whole-number check because -1 is an integer too: it would pass that check
  // and wrap to a huge frame number in the unsigned conversion below.
  if (frame->is_number_integer() && !frame->is_number_unsigned() && frame->get<int64_t>() < 0)
    throw LineError{"frame " + quoted(*frame) + " is negative"};
  if (!frame->is_number_integer()) throw LineError{"\"frame\" must be a whole number"};
  entry.frame = frame->get<uint64_t>();

  int devices = int(obj.contains("key")) + int(obj.contains("mouse")) + int(obj.contains("touch")) +
                int(obj.contains("app"));
  // With exactly one device present, the last branch below can take the event for a touch without
  // testing.
  if (devices != 1)
    throw LineError{"expected exactly one of \"key\", \"mouse\", \"touch\" or \"app\""};
  Event& e = entry.event;
  if (obj.contains("app")) {
    e.device = Event::Device::App;
    std::string what = readString(obj, "app");
    bool found = false;
    // Comparing with appEventName() keeps the accepted names the same as those format() writes.
    for (AppEvent a : {AppEvent::FocusLost, AppEvent::FocusGained, AppEvent::WillEnterBackground,
                       AppEvent::DidEnterForeground, AppEvent::LowMemory, AppEvent::Terminating})
      if (what == appEventName(a)) e.app = a, found = true;
    if (!found)
      throw LineError{"unknown app event " + shortQuote(what) +
                      " (expected \"focus lost\", \"focus gained\", \"will enter background\", "
                      "\"did enter foreground\", \"low memory\" or \"terminating\")"};
    if (obj.contains("action")) throw LineError{"app events take no \"action\""};
  } else if (obj.contains("key")) {
    e.device = Event::Device::Key;
    e.key = readKey(obj["key"]);
    std::string action = readString(obj, "action");
    if (action == "down")
      e.action = Event::Action::Down;
    else if (action == "up")
      e.action = Event::Action::Up;
    else
      throw LineError{"unknown key action " + shortQuote(action) +
                      " (expected \"down\" or \"up\")"};
  } else if (obj.contains("mouse")) {
    e.device = Event::Device::Mouse;
    e.point = readPoint(obj["mouse"], "mouse");
    std::string action = readString(obj, "action");
    if (action == "down")
      e.action = Event::Action::Down;
    else if (action == "move")
      e.action = Event::Action::Move;
    else if (action == "up")
      e.action = Event::Action::Up;
    else
      throw LineError{"unknown mouse action " + shortQuote(action) +
                      " (expected \"down\", \"move\" or \"up\")"};
  } else {
    e.device = Event::Device::Touch;
    e.point = readPoint(obj["touch"], "touch");
    std::string phase = readString(obj, "phase");
    bool found = false;
    // The bound is the number of TouchPhase values and must grow with the enum and the table in
    // touchPhaseName().
    for (int i = 0; i < 4 && !found; ++i)
      if (phase == touchPhaseName(TouchPhase(i))) {
        e.phase = TouchPhase(i);
        found = true;
      }
    if (!found)
      throw LineError{"unknown touch phase " + shortQuote(phase) +
                      " (expected \"began\", \"moved\", \"stationary\" or \"ended\")"};
    if (auto id = obj.find("id"); id != obj.end()) {
      // The upper limit keeps the id within an int. An unsigned value too big for int64_t turns
      // negative in the conversion, so it is refused as well.
      if (!id->is_number_integer() || id->get<int64_t>() < 0 || id->get<int64_t>() > 1000000)
        throw LineError{"\"id\" must be a whole number from 0"};
      e.id = id->get<int>();
    }
  }
  // Fields that belong to another device are a sign of a typo, not something to ignore.
  if (e.device != Event::Device::Touch && obj.contains("phase"))
    throw LineError{"\"phase\" belongs to touch events"};
  if (e.device != Event::Device::Touch && obj.contains("id"))
    throw LineError{"\"id\" belongs to touch events"};
  if (e.device == Event::Device::Touch && obj.contains("action"))
    throw LineError{"touch events take \"phase\", not \"action\""};
  return entry;
}

}  // namespace

void InputReplay::Event::applyTo(Input& input, glm::ivec2 screen) const {
  // On a 1280 x 720 screen the point (0.25, 0.4) becomes (320, 288). Y is not flipped, since both
  // sides measure from the bottom edge.
  glm::vec2 pixels(float(point.x * screen.x), float(point.y * screen.y));
  switch (device) {
    case Device::Key:
      // Any action but Up counts as a press; readEntry() gives keys only Down or Up.
      if (action == Action::Up)
        input.keyUp(key);
      else
        input.keyDown(key);
      break;
    case Device::Mouse:
      if (action == Action::Down)
        input.pressMouse(pixels);
      else if (action == Action::Move)
        input.moveMouse(pixels);
      else
        input.releaseMouse(pixels);
      break;
    case Device::Touch:
      input.touch(id, pixels, phase);
      break;
    case Device::App:
      break;
  }
}

std::optional<InputReplay> InputReplay::parse(std::string_view text, const std::string& file,
                                              std::string* error) {
  std::vector<Entry> entries;
  size_t lineNo = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    // The last line may lack its newline: pos then goes one past the end and the loop stops. Empty
    // text gives a replay without events, not an error.
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    // Counted before blank and comment lines are skipped, so the number in an error matches the
    // one an editor shows.
    ++lineNo;
    // Without this, a blank line in a file with Windows line ends would hold a lone carriage
    // return, miss the blank test and reach the JSON parser.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos || line[first] == '#') continue;
    try {
      JsonProblem problem;
      std::optional<nlohmann::json> j = parseJson(line, &problem);
      if (!j) throw LineError{problem.what};
      Entry entry = readEntry(*j);
      // Equal frames are fine, as several events may share one: 5, 5, 7 passes, but 5, 7, 6 fails
      // at the third entry.
      if (!entries.empty() && entry.frame < entries.back().frame)
        throw LineError{"frame " + std::to_string(entry.frame) + " comes after frame " +
                        std::to_string(entries.back().frame) + " (frames must not decrease)"};
      entries.push_back(entry);
    } catch (const LineError& e) {
      if (error) *error = file + ":" + std::to_string(lineNo) + ": " + e.what;
      return std::nullopt;
    }
  }
  return InputReplay(std::move(entries));
}

std::optional<InputReplay> InputReplay::load(const std::filesystem::path& path,
                                             std::string* error) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  if (!in || in.bad()) {
    if (error) *error = quotePath(path.string()) + ": cannot read the file";
    return std::nullopt;
  }
  // Named as every path from the command line is in messages: quoted, escaped and cut.
  return parse(text.str(), quotePath(path.string()), error);
}

std::string InputReplay::format(const Entry& entry) {
  // Ordered so that the frame leads, as in hand-written files.
  nlohmann::ordered_json j;
  j["frame"] = entry.frame;
  const Event& e = entry.event;
  switch (e.device) {
    case Event::Device::Key:
      j["key"] = keyName(e.key);
      j["action"] = actionName(e.action);
      break;
    case Event::Device::Mouse:
      // Two numbers in braces become a JSON array, the form readPoint() expects. The library
      // writes doubles with enough digits to read back unchanged.
      j["mouse"] = {e.point.x, e.point.y};
      j["action"] = actionName(e.action);
      break;
    case Event::Device::Touch:
      j["touch"] = {e.point.x, e.point.y};
      j["phase"] = touchPhaseName(e.phase);
      // Id 0 can be left out because readEntry() then keeps the event's default of 0.
      if (e.id != 0) j["id"] = e.id;
      break;
    case Event::Device::App:
      j["app"] = appEventName(e.app);
      break;
  }
  return j.dump();
}

// With entries at frames 3, 5, 5 and 9, take(5) skips the first, returns the next two and stops at
// the last; a second take(5) returns nothing. The span points into entries_, so it must not
// outlive this replay.
std::span<const InputReplay::Entry> InputReplay::take(uint64_t frame) {
  while (next_ < entries_.size() && entries_[next_].frame < frame) ++next_;
  size_t begin = next_;
  while (next_ < entries_.size() && entries_[next_].frame == frame) ++next_;
  return std::span<const Entry>(entries_.data() + begin, next_ - begin);
}

}  // namespace fletch
