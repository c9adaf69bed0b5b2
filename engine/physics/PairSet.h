#pragma once
// The pairs of colliders in touch, as the contact pass keeps them from one step to
// the next. Private to the physics area.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace hf {

struct ColliderHandle;

struct PairKey {
  uint64_t a, b;
  // The handles of a and b (not compared): a pair is dropped before its collider goes.
  const ColliderHandle* ha = nullptr;
  const ColliderHandle* hb = nullptr;
  bool operator==(const PairKey& o) const { return a == o.a && b == o.b; }
  bool operator<(const PairKey& o) const { return a != o.a ? a < o.a : b < o.b; }
};
struct PairHash {
  size_t operator()(const PairKey& k) const {
    uint64_t h = (k.a * 0x9E3779B97F4A7C15ull) ^ (k.b + 0x632BE59BD9B4E019ull + (k.a << 6));
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    return size_t(h ^ (h >> 32));
  }
};

// The pairs in touch after the last step and those found in this one, looked up
// once per manifold each step: an open-addressed table (ids start at 1, so a zero
// id marks a free slot) that keeps its memory. Each pair carries the steps it was
// last in touch, so a step starts without clearing anything; pairs out of touch
// are dropped when the table fills up.
class PairSet {
 public:
  /// Starts a step: what was in touch in this one becomes what was in touch before.
  void BeginStep() { ++step_; }
  /// In touch after the previous step.
  bool WasTouching(const PairKey& k) const {
    const Slot* s = Find(k);
    return s && s->Before(step_);
  }
  /// If the pair was in touch after the previous step, marks it in touch after this
  /// one too (the one lookup a pair that stays in touch costs).
  bool KeepIfWasTouching(const PairKey& k) {
    Slot* s = Find(k);
    if (!s || !s->Before(step_)) return false;
    s->Touch(step_);
    return true;
  }
  /// In touch after this step.
  void MarkTouching(const PairKey& k) {
    if (Slot* s = Find(k)) {
      s->Touch(step_);
      return;
    }
    if ((used_ + 1) * 2 > slots_.size()) Rebuild([](const PairKey&) { return false; });
    Slot& s = FreeSlot(k);
    s.key = k;
    s.touched = step_;
    s.before = 0;
    ++used_;
  }
  /// Marks in touch after this step each pair that was in touch before and `keep` names.
  template <class F>
  void KeepWhere(F&& keep) {
    if (used_ == 0) return;
    for (Slot& s : slots_)
      if (s.key.a != 0 && s.Before(step_) && keep(s.key)) s.Touch(step_);
  }
  /// Rare (a collider going): rebuilt without the pairs `drop` names.
  template <class F>
  void EraseIf(F&& drop) {
    bool any = false;
    for (const Slot& s : slots_) any = any || (s.key.a != 0 && drop(s.key));
    if (any) Rebuild(drop);
  }

 private:
  struct Slot {
    PairKey key{0, 0};
    uint64_t touched = 0;  // the last step in touch
    uint64_t before = 0;   // the one before that, once touched is this step
    bool Before(uint64_t step) const { return (touched == step ? before : touched) == step - 1; }
    void Touch(uint64_t step) {
      if (touched == step) return;
      before = touched;
      touched = step;
    }
  };
  const Slot* Find(const PairKey& k) const {
    if (used_ == 0) return nullptr;
    if (last_ < slots_.size() && slots_[last_].key == k) return &slots_[last_];
    for (size_t i = PairHash()(k) & mask_;; i = (i + 1) & mask_) {
      const Slot& s = slots_[i];
      if (s.key.a == 0) return nullptr;
      if (s.key == k) {
        last_ = i;
        return &s;
      }
    }
  }
  Slot* Find(const PairKey& k) { return const_cast<Slot*>(static_cast<const PairSet*>(this)->Find(k)); }
  Slot& FreeSlot(const PairKey& k) {
    size_t i = PairHash()(k) & mask_;
    while (slots_[i].key.a != 0) i = (i + 1) & mask_;
    last_ = i;
    return slots_[i];
  }
  // Keeps the pairs in touch before or in this step that `drop` does not name, in a
  // table at most a quarter full.
  template <class F>
  void Rebuild(F&& drop) {
    std::vector<Slot> old;
    old.swap(slots_);
    size_t keep = 0;
    for (const Slot& s : old)
      if (s.key.a != 0 && s.touched + 1 >= step_ && !drop(s.key)) ++keep;
    size_t size = 64;
    while (size < keep * 4) size *= 2;
    slots_.assign(size, Slot{});
    mask_ = size - 1;
    used_ = 0;
    for (const Slot& s : old)
      if (s.key.a != 0 && s.touched + 1 >= step_ && !drop(s.key)) {
        FreeSlot(s.key) = s;
        ++used_;
      }
    last_ = size_t(-1);
  }

  std::vector<Slot> slots_;
  size_t mask_ = 0;
  size_t used_ = 0;
  uint64_t step_ = 1;  // 0 is never
  mutable size_t last_ = size_t(-1);  // the slot found last: a manifold asks, then marks
};

}  // namespace hf
