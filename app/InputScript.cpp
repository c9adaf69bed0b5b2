/*
 * Turns the JSON text of an input script into a checked list of events. Load reads the file and
 * hands its text to Parse, which checks the outer object and passes each list entry to ReadEvent;
 * that finds the one action, rejects fields that do not belong to it, and then reads the values
 * through ReadTarget, ReadPoint and ReadSeconds. The first fault ends the reading, and each level
 * puts its own context in front of the message. Node paths are not looked up here, so a path to a
 * node that does not exist still parses.
 */
#include "app/InputScript.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/data/JsonFile.h"

namespace hf::app {

namespace {

using Json = nlohmann::json;

struct ActionName {
  const char* name;
  ScriptAction action;
};
// ReadEvent matches keys against this table and ScriptActionName searches it backwards, so a new
// action needs a row here as well as a case in ReadEvent's switch.
constexpr ActionName kActions[] = {
    {"tap", ScriptAction::Tap},     {"hold", ScriptAction::Hold},   {"drag", ScriptAction::Drag},
    {"swipe", ScriptAction::Swipe}, {"click", ScriptAction::Click}, {"down", ScriptAction::Down},
    {"move", ScriptAction::Move},   {"up", ScriptAction::Up},       {"screenshot", ScriptAction::Screenshot},
    {"quit", ScriptAction::Quit},
};

// Fields an event may carry besides its action, and which actions take them.
bool FieldApplies(const std::string& field, ScriptAction a) {
  if (field == "at" || field == "after" || field == "delay") return true;
  if (field == "for") return a == ScriptAction::Hold || a == ScriptAction::Drag || a == ScriptAction::Swipe;
  if (field == "to") return a == ScriptAction::Drag;
  if (field == "from") return a == ScriptAction::Swipe;
  return false;
}

std::string Kind(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "true/false";
    case Json::value_t::string: return "a string";
    case Json::value_t::array: return "a list";
    case Json::value_t::object: return "an object";
    // The remaining types that parsed text can yield are signed, unsigned and floating-point
    // numbers, which a script's author need not tell apart.
    default: return "a number";
  }
}

bool ReadPoint(const Json& j, Vector2& out) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
  out = {j[0].get<float>(), j[1].get<float>()};
  // The check comes after the conversion to float, because a number that is finite as a double can
  // be too large for a float.
  return std::isfinite(out.x) && std::isfinite(out.y);
}

bool ReadTarget(const Json& j, ScriptTarget& out, bool pointsAllowed, std::string& error) {
  if (j.is_string()) {
    out.path = j.get<std::string>();
    if (out.path.empty() || out.path == "/") {
      error = "empty node path";
      return false;
    }
    return true;
  }
  // A point leaves out.path empty, which is what IsNode() goes by; for the same reason an empty
  // path string is refused above instead of being stored.
  if (pointsAllowed && ReadPoint(j, out.point)) return true;
  error = pointsAllowed ? "expected a node path or a point [x, y], found " + Kind(j)
                        : "expected a node path, found " + Kind(j);
  return false;
}

bool ReadSeconds(const Json& j, double& out) {
  if (!j.is_number()) return false;
  out = j.get<double>();
  return std::isfinite(out) && out >= 0;
}

// Returns an empty string on success, else the fault.
std::string ReadEvent(const Json& j, ScriptEvent& e) {
  if (!j.is_object()) return "expected an object, found " + Kind(j);
  const ActionName* action = nullptr;
  // The whole object is searched because the action may stand beside its fields in any order. The
  // library's default object type sorts its keys, so {"tap": ..., "click": ...} is reported as
  // having "click" and "tap", in that order.
  for (auto it = j.begin(); it != j.end(); ++it) {
    for (auto& a : kActions)
      if (it.key() == a.name) {
        if (action) return std::string("has two actions, \"") + action->name + "\" and \"" + a.name + "\"";
        action = &a;
      }
  }
  if (!action) {
    // Without an action, a key that is no field either is most likely a misspelt action, so it is
    // named: {"tpa": "Room/Tile", "at": 1} gives unknown action "tpa", while {"at": 1} alone falls
    // through to the message below. Hold, drag and swipe between them accept every field name, so
    // asking about these three is enough.
    for (auto it = j.begin(); it != j.end(); ++it)
      if (!FieldApplies(it.key(), ScriptAction::Hold) && !FieldApplies(it.key(), ScriptAction::Drag) &&
          !FieldApplies(it.key(), ScriptAction::Swipe))
        return "unknown action \"" + it.key() + "\"";
    return "has no action (tap, hold, drag, swipe, click, down, move, up, screenshot or quit)";
  }
  e.action = action->action;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    if (k == action->name) continue;
    // This list only separates two messages: "too" on a drag is an unknown field, whereas "to" on
    // a tap is a known one that does not apply. A new field has to be added both here and in
    // FieldApplies.
    bool known = k == "at" || k == "after" || k == "delay" || k == "for" || k == "to" || k == "from";
    if (!known) return "unknown field \"" + k + "\"";
    if (!FieldApplies(k, e.action)) return "field \"" + k + "\" does not apply to " + action->name;
  }

  if (j.contains("at") && j.contains("after")) return "has both \"at\" and \"after\"";
  if (j.contains("at")) {
    // Reading into a local first leaves e.at unset unless the value is good; an unset `at` differs
    // from 0, which is a valid time.
    double s = 0;
    if (!ReadSeconds(j["at"], s)) return "\"at\" needs seconds (0 or more)";
    e.at = s;
  }
  if (j.contains("after")) {
    if (!j["after"].is_string() || j["after"].get<std::string>().empty())
      return "\"after\" needs a trace line prefix such as \"task Microwave start\"";
    e.after = j["after"].get<std::string>();
  }
  if (j.contains("delay") && !ReadSeconds(j["delay"], e.delay)) return "\"delay\" needs seconds (0 or more)";

  // On a const object, operator[] requires the key to exist. The action's key was found above, and
  // the optional fields are each looked up only after contains().
  const Json& v = j[action->name];
  std::string fault;
  switch (e.action) {
    case ScriptAction::Tap:
    case ScriptAction::Hold:
      if (!ReadTarget(v, e.target, true, fault)) return std::string(action->name) + ": " + fault;
      break;
    case ScriptAction::Click:
      // A click takes only a node path, so points are not allowed here, unlike for a tap.
      if (!ReadTarget(v, e.target, false, fault)) return "click: " + fault;
      break;
    case ScriptAction::Drag:
      if (!ReadTarget(v, e.target, true, fault)) return "drag: " + fault;
      if (!j.contains("to")) return "drag needs \"to\" (a node path or a point)";
      if (!ReadTarget(j["to"], e.to, true, fault)) return "to: " + fault;
      break;
    case ScriptAction::Swipe:
      if (!ReadPoint(v, e.swipe)) return "swipe needs a movement [dx, dy] in pixels";
      if (j.contains("from")) {
        if (!ReadTarget(j["from"], e.target, true, fault)) return "from: " + fault;
        e.hasFrom = true;
      }
      break;
    case ScriptAction::Down:
    case ScriptAction::Move:
    case ScriptAction::Up:
      if (!ReadPoint(v, e.target.point)) return std::string(action->name) + " needs a screen point [x, y]";
      break;
    case ScriptAction::Screenshot:
      if (!v.is_string() || v.get<std::string>().empty()) return "screenshot needs a file name";
      e.file = v.get<std::string>();
      break;
    case ScriptAction::Quit:
      break;
  }
  if (e.action == ScriptAction::Hold || e.action == ScriptAction::Drag || e.action == ScriptAction::Swipe) {
    // A hold has no sensible default length, so it must give one; a drag or swipe may leave it
    // out. A given 0 is accepted for all three.
    if (!j.contains("for")) {
      if (e.action == ScriptAction::Hold) return "hold needs \"for\" (seconds)";
      e.duration = 0.5;  // a deliberate but quick stroke
    } else if (!ReadSeconds(j["for"], e.duration)) {
      return "\"for\" needs seconds (0 or more)";
    }
  }
  return {};
}

// "line L, column C" for a byte offset into the text.
std::string Where(const std::string& text, size_t byte) {
  int line = 1, col = 1;
  for (size_t i = 0; i < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      col = 1;
    } else {
      ++col;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

}  // namespace

const char* ScriptActionName(ScriptAction a) {
  for (auto& n : kActions)
    if (n.action == a) return n.name;
  return "?";
}

bool InputScript::Load(const std::string& path, InputScript& out, std::string& error) {
  std::string text;
  if (!ReadTextFile(path, text)) {
    error = "script " + path + ": cannot open the file";
    return false;
  }
  return Parse(text, path, out, error);
}

bool InputScript::Parse(const std::string& text, const std::string& file, InputScript& out, std::string& error) {
  const std::string head = "script " + file + ": ";
  Json j;
  try {
    j = Json::parse(text);
  } catch (const Json::parse_error& e) {
    // The parser's byte is one past where it stopped.
    error = head + "not valid JSON at " + Where(text, e.byte > 0 ? e.byte - 1 : 0);
    return false;
  }
  if (!j.is_object() || !j.contains("events")) {
    error = head + "expected {\"events\": [...]}";
    return false;
  }
  // Refusing other top-level keys makes a misspelt or misplaced setting an error instead of
  // something silently ignored.
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "events") {
      error = head + "unknown field \"" + it.key() + "\" (only \"events\")";
      return false;
    }
  if (!j["events"].is_array()) {
    error = head + "\"events\" must be a list";
    return false;
  }
  // Events are gathered in a local and moved to `out` only at the end, so a caller's script stays
  // as it was when any event is faulty.
  InputScript s;
  s.file = file;
  int n = 0;
  for (const Json& ej : j["events"]) {
    ScriptEvent e;
    e.number = ++n;
    std::string fault = ReadEvent(ej, e);
    if (!fault.empty()) {
      error = head + "event " + std::to_string(n) + ": " + fault;
      return false;
    }
    s.events.push_back(std::move(e));
  }
  out = std::move(s);
  return true;
}

}  // namespace hf::app
