#pragma once
// std::atomic<std::shared_ptr<T>> where the standard library has it; a small
// locked form with the same load and compare-exchange where it has not (libc++ 13,
// the browser toolchain's).

#include <atomic>
#include <memory>
#include <mutex>
#include <utility>

namespace hf {

#if defined(__cpp_lib_atomic_shared_ptr) && __cpp_lib_atomic_shared_ptr >= 201711L
template <class T>
using AtomicSharedPtr = std::atomic<std::shared_ptr<T>>;
#else
template <class T>
class AtomicSharedPtr {
 public:
  AtomicSharedPtr() = default;
  AtomicSharedPtr(const AtomicSharedPtr&) = delete;
  AtomicSharedPtr& operator=(const AtomicSharedPtr&) = delete;

  std::shared_ptr<T> load() const {
    std::lock_guard lock(mutex_);
    return value_;
  }
  void store(std::shared_ptr<T> v) {
    std::lock_guard lock(mutex_);
    value_.swap(v);
  }
  bool compare_exchange_weak(std::shared_ptr<T>& expected, std::shared_ptr<T> desired) {
    std::lock_guard lock(mutex_);
    if (value_ == expected && !value_.owner_before(expected) && !expected.owner_before(value_)) {
      value_.swap(desired);
      return true;
    }
    expected = value_;
    return false;
  }

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<T> value_;
};
#endif

}  // namespace hf
