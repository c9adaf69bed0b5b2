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

// The pairs in touch, looked up once per manifold each step: an open-addressed
// table (ids start at 1, so a zero id marks a free slot) that keeps its memory.
class PairSet {
 public:
  bool Contains(const PairKey& k) const {
    if (size_ == 0) return false;
    for (size_t i = PairHash()(k) & mask_;; i = (i + 1) & mask_) {
      const PairKey& s = slots_[i];
      if (s.a == 0) return false;
      if (s == k) return true;
    }
  }
  void Insert(const PairKey& k) {
    if ((size_ + 1) * 2 > slots_.size()) Grow();
    for (size_t i = PairHash()(k) & mask_;; i = (i + 1) & mask_) {
      PairKey& s = slots_[i];
      if (s.a == 0) {
        s = k;
        ++size_;
        return;
      }
      if (s == k) return;
    }
  }
  void Clear() {
    if (size_ == 0) return;
    std::fill(slots_.begin(), slots_.end(), PairKey{0, 0});
    size_ = 0;
  }
  template <class F>
  void ForEach(F&& f) const {
    if (size_ == 0) return;
    for (const PairKey& s : slots_)
      if (s.a != 0) f(s);
  }
  // Rare (a collider going): rebuilt without the pairs `drop` names.
  template <class F>
  void EraseIf(F&& drop) {
    bool any = false;
    ForEach([&](const PairKey& k) { any = any || drop(k); });
    if (!any) return;
    std::vector<PairKey> keep;
    ForEach([&](const PairKey& k) {
      if (!drop(k)) keep.push_back(k);
    });
    Clear();
    for (const PairKey& k : keep) Insert(k);
  }
  size_t Size() const { return size_; }

 private:
  void Grow() {
    std::vector<PairKey> old;
    old.swap(slots_);
    slots_.assign(std::max<size_t>(64, old.size() * 2), PairKey{0, 0});
    mask_ = slots_.size() - 1;
    size_ = 0;
    for (const PairKey& k : old)
      if (k.a != 0) Insert(k);
  }
  std::vector<PairKey> slots_;
  size_t mask_ = 0;
  size_t size_ = 0;
};

}  // namespace hf
