#pragma once
// The engine service that owns every running tween and advances them once per
// frame, after routines and delayed calls (frame step 5).
//
// Its list is an array of entries in the order the tweens were made, so that of
// two tweens writing one value the later wins. An entry whose tween has started
// and is inside one loop also holds a copy of what that frame needs (the loop's
// window, the ease, what it writes and how), and the loop advances it from there
// with no virtual or function-object call; every other frame (a loop's end, a
// delay, a sequence, a path, an update callback) goes through the tween's Tick.
// The entry then keeps the playhead; anything that reads or changes the tween
// from outside (a handle, a kill) first gives it back (TweenCore::Settle).
// A guard is looked at only in frames after an object has been destroyed.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/Ease.h"

namespace hf {

namespace detail {
class TweenCore;
}

class TweenManager final : public EngineService {
 public:
  /// What a new tween starts with unless told otherwise.
  struct Defaults {
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    bool autoKill = true;
  };

  TweenManager();
  ~TweenManager() override;

  /// The current engine's manager, added on first use.
  static TweenManager& Get();

  Defaults defaults;

  /// Kills every tween (sequences included); `complete` runs completions first.
  /// Returns how many were killed.
  int KillAll(bool complete = false);
  int Kill(std::string_view id, bool complete = false);
  int Kill(const Object* target, bool complete = false);
  /// Active tweens (not killed, target alive), sequences counted once with their contents.
  int ActiveCount() const;
  /// Active and neither paused nor finished.
  int PlayingCount() const;
  int Count(std::string_view id) const;
  int Count(const Object* target) const;

  /// Takes a new tween; it starts with the defaults and counts from the end of this frame.
  void Add(const std::shared_ptr<detail::TweenCore>& tween);

  void AfterUpdate(float dt, float unscaledDt) override;

 private:
  template <class Match>
  int KillWhere(Match&& match, bool complete);
  template <class Match>
  int CountWhere(Match&& match) const;

  friend class detail::TweenCore;
  struct Entry;
  /// Fills entry `i` when the tween's next frames can come from it.
  void Bind(size_t i, int64_t frame);
  /// Gives the playhead back to tween `i`, which runs through Tick from then on.
  void Settle(size_t i);
  enum class HotStep : uint8_t {
    NotHere,     ///< this frame needs the tween's Tick
    Ran,
    RanOutside,  ///< and ran code outside the engine (a setter), which may have changed any tween
  };
  /// Advances tween `i` from its entry; `checkGuards`: an object has gone since the last look.
  HotStep RunHot(size_t i, float dt, float unscaledDt, bool checkGuards);

  std::vector<std::shared_ptr<detail::TweenCore>> tweens_;
  std::vector<Entry> entries_;  ///< one for each of tweens_, at the same index
  uint64_t destroyedSeen_ = 0;  ///< Object::DestroyedCount() when every guard was last known alive
};

}  // namespace hf
