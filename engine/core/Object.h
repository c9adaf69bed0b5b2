#pragma once
// Base of nodes and components, and Ptr<T>: a reference that turns null once
// its object is destroyed, so game code can hold scene references safely.

#include <cstdint>
#include <memory>
#include <string>

namespace hf {

class Object {
 public:
  struct Life {};
  Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  /// Unique for the run, never reused.
  uint64_t InstanceId() const { return instanceId_; }
  /// True once Destroy was called on it (the object itself goes at the end of the frame).
  bool IsDestroyRequested() const { return destroyRequested_; }
  std::weak_ptr<Life> LifeToken() const { return life_; }
  /// Objects destroyed so far in the run: while it stands still, no life token has expired.
  static uint64_t DestroyedCount();

 protected:
  friend class Engine;
  bool destroyRequested_ = false;

 private:
  std::shared_ptr<Life> life_;
  uint64_t instanceId_;
};

/// Non-owning reference that reads as null after its object has been destroyed.
template <class T>
class Ptr {
 public:
  Ptr() = default;
  Ptr(std::nullptr_t) {}
  Ptr(T* p) { Reset(p); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ptr(const Ptr<U>& o) {
    Reset(o.Get());
  }

  void Reset(T* p = nullptr) {
    p_ = p;
    life_ = p ? static_cast<const Object*>(p)->LifeToken() : std::weak_ptr<Object::Life>{};
  }
  T* Get() const { return (p_ && !life_.expired()) ? p_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  operator T*() const { return Get(); }
  bool operator==(const Ptr& o) const { return Get() == o.Get(); }
  bool operator==(const T* o) const { return Get() == o; }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }

 private:
  T* p_ = nullptr;
  std::weak_ptr<Object::Life> life_;
};

}  // namespace hf
