#pragma once
// Base of the managers of which one live instance is wanted per type. A second
// instance removes its whole node at the end of the frame; the first stays.

#include "engine/core/Engine.h"

template <class T>
class Singleton : public hf::Component {
 public:
  static T* Instance() { return instance; }
  static bool IsInitialized() { return instance != nullptr; }

 protected:
  /// Subclasses that override this run the base step first.
  void Awake() override {
    if (instance) {
      hf::Engine::Current().Destroy(GetNode());
      return;
    }
    instance = static_cast<T*>(this);
  }
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }

 private:
  static inline T* instance = nullptr;
};
