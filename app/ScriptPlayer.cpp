/*
 * Plays a script's events strictly in order, one gesture at a time, into the engine's input queue.
 * OnTraceLine stores trace lines as they come; Update first moves or ends the running gesture,
 * then starts events until one is not yet due or begins a gesture. DueTime works from the game
 * clock, a stored trace line or the previous event's end. The times given to Update and those in
 * the trace lines must come from one clock, as they are compared.
 */
#include "app/ScriptPlayer.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>

#include "engine/core/Log.h"

namespace hf::app {

ScriptPlayer::ScriptPlayer(InputScript script, Hooks hooks) : script_(std::move(script)), hooks_(std::move(hooks)) {}

void ScriptPlayer::OnTraceLine(const std::string& line) {
  // Once the last event has started no line can matter, so the list stops growing.
  if (next_ >= script_.events.size()) return;
  auto space = line.find(' ');
  if (space == std::string::npos) return;
  double t = std::strtod(line.c_str(), nullptr);
  lines_.push_back({t, line.substr(space + 1)});
}

// Gives -1 while the awaited trace line has not come. A match at 2.5 with a delay of 0.5 gives
// 3.0.
double ScriptPlayer::DueTime() {
  const ScriptEvent& e = script_.events[next_];
  if (e.at) return *e.at + e.delay;
  if (!e.after.empty()) {
    // The match is remembered across frames because its line is erased. With three lines and a
    // match on the second, two go and the third stays; with no match all go, so a line is tested
    // once.
    if (matchedAt_ < 0) {
      size_t i = 0;
      while (i < lines_.size() && lines_[i].text.compare(0, e.after.size(), e.after) != 0) ++i;
      if (i < lines_.size()) matchedAt_ = lines_[i].time;
      // Lines up to the match no longer matter; those after it may start the event after this one.
      lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(std::min(i + 1, lines_.size())));
    }
    return matchedAt_ < 0 ? -1 : matchedAt_ + e.delay;
  }
  return previousEnd_ + e.delay;
}

bool ScriptPlayer::Resolve(const ScriptEvent& e, const ScriptTarget& t, bool ui, Vector2& out, std::string& error) {
  if (!t.IsNode()) {
    out = t.point;
    return true;
  }
  std::string why;
  if (hooks_.locate && hooks_.locate(t.path, ui, out, why)) return true;
  error = "script " + script_.file + ": event " + std::to_string(e.number) + ": " + ScriptActionName(e.action) +
          ": " + (why.empty() ? "cannot find \"" + t.path + "\"" : why);
  return false;
}

bool ScriptPlayer::Start(const ScriptEvent& e, double now, InputState& input, std::string& error) {
  Vector2 p, q;
  switch (e.action) {
    case ScriptAction::Tap:
    case ScriptAction::Click:
      if (!Resolve(e, e.target, e.action == ScriptAction::Click, p, error)) return false;
      // The input applies one press or release per frame, so this is a down frame then an up frame.
      input.QueueDown(p);
      input.QueueUp(p);
      break;
    case ScriptAction::Hold:
      if (!Resolve(e, e.target, false, p, error)) return false;
      input.QueueDown(p);
      gesture_ = {Gesture::Hold, now, e.duration, p, p};
      break;
    case ScriptAction::Drag:
      // Both ends are found before the press, so a missing node leaves no pointer held down. They
      // are fixed here and do not follow a moving node.
      if (!Resolve(e, e.target, false, p, error) || !Resolve(e, e.to, false, q, error)) return false;
      input.QueueDown(p);
      gesture_ = {Gesture::Drag, now, e.duration, p, q};
      break;
    case ScriptAction::Swipe:
      p = hooks_.screenSize * 0.5f;
      if (e.hasFrom && !Resolve(e, e.target, false, p, error)) return false;
      input.QueueDown(p);
      gesture_ = {Gesture::Drag, now, e.duration, p, p + e.swipe};
      break;
    case ScriptAction::Down: input.QueueDown(e.target.point); break;
    case ScriptAction::Move: input.QueueMove(e.target.point); break;
    case ScriptAction::Up: input.QueueUp(e.target.point); break;
    case ScriptAction::Screenshot: {
      // Not fatal: the same script should run in a window and headless, where nothing is drawn.
      std::string why = "no screen to capture";
      if (!hooks_.screenshot || !hooks_.screenshot(e.file, why))
        Log::Error("script " + script_.file + ": event " + std::to_string(e.number) + ": screenshot: " + why);
      break;
    }
    case ScriptAction::Quit: quit_ = true; break;
  }
  return true;
}

bool ScriptPlayer::Update(double now, InputState& input, std::string& error) {
  if (gesture_.kind != Gesture::None) {
    // A zero duration counts as complete, which avoids the division; the release then comes in the
    // next Update.
    double t = gesture_.duration > 0 ? (now - gesture_.start) / gesture_.duration : 1.0;
    if (t >= 1.0 - 1e-9) {
      // The last interpolated point may lie short of the end, so the pointer is put there before
      // the release.
      if (gesture_.kind == Gesture::Drag) input.QueueMove(gesture_.to);
      input.QueueUp(gesture_.to);
      gesture_.kind = Gesture::None;
      previousEnd_ = now;
    } else if (gesture_.kind == Gesture::Drag) {
      // A drag from x 100 to 300 over 0.5 s is at t = 0.5 after 0.25 s, so x is 200.
      input.QueueMove(Vector2::Lerp(gesture_.from, gesture_.to, static_cast<float>(t)));
    }
  }
  // Events without a duration can start in the same Update; a gesture or a quit holds back the
  // rest.
  while (gesture_.kind == Gesture::None && next_ < script_.events.size() && !quit_) {
    double due = DueTime();
    if (due < 0 || now + 1e-9 < due) break;
    const ScriptEvent& e = script_.events[next_++];
    // For an event without a gesture its start is also its end; a gesture overwrites this on
    // release.
    previousEnd_ = now;
    matchedAt_ = -1;
    if (!Start(e, now, input, error)) return false;
  }
  return true;
}

}  // namespace hf::app
