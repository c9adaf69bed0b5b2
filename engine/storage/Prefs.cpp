/*
 * Keeps one store and one write listener behind a mutex and hands the listener to whichever store
 * is current, so it survives a swap and may be set before or after Install.
 */
#include "engine/storage/Prefs.h"

#include <mutex>

namespace hf {

namespace {
struct Installed {
  std::mutex mutex;
  std::unique_ptr<PrefStore> store;
  Prefs::WriteListener listener;
};
Installed& State() {
  static Installed s;
  return s;
}
}  // namespace

void Prefs::Install(std::unique_ptr<PrefStore> store) {
  auto& s = State();
  // Declared outside the lock so the replaced store is destroyed after the mutex is released.
  std::unique_ptr<PrefStore> old;
  {
    std::lock_guard lock(s.mutex);
    if (store) store->SetWriteListener(s.listener);
    old = std::move(s.store);
    s.store = std::move(store);
  }
}

PrefStore& Prefs::Store() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  if (!s.store) {
    s.store = PrefStore::InMemory();
    s.store->SetWriteListener(s.listener);
  }
  return *s.store;
}

void Prefs::SetWriteListener(WriteListener listener) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.listener = std::move(listener);
  if (s.store) s.store->SetWriteListener(s.listener);
}

}  // namespace hf
