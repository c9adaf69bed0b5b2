#pragma once
// The event hub: thirteen named events that couple the game's components.
// Raiser and listeners never hold references to each other. Subscribe and
// unsubscribe swap the handler list atomically; a raise delivers to the list
// as it stood when the raise began.

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/AtomicShared.h"
#include "game/foundation/FurnitureRecords.h"

class FridgeItemParent;

template <class... Args>
class HubEvent {
 public:
  /// Appends a handler; the same owner and operation may be subscribed more than once.
  template <class T>
  void Subscribe(T* owner, void (T::*method)(Args...)) {
    Handler h = Make(owner, method);
    Update([&](std::vector<Handler>& list) { list.push_back(h); });
  }
  /// Removes the last occurrence of an equal handler; a missing one is ignored.
  template <class T>
  void Unsubscribe(T* owner, void (T::*method)(Args...)) {
    Handler h = Make(owner, method);
    Update([&](std::vector<Handler>& list) {
      for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (it->Same(h)) {
          list.erase(std::next(it).base());
          return;
        }
    });
  }
  /// Calls every handler of the list read at the start, in subscription order.
  void Raise(Args... args) const {
    std::shared_ptr<const std::vector<Handler>> list = list_.load();
    if (!list || list->empty()) return;
    for (const Handler& h : *list) h.fn(args...);
  }
  size_t Count() const {
    auto list = list_.load();
    return list ? list->size() : 0;
  }

 private:
  struct Handler {
    const void* owner = nullptr;
    std::array<unsigned char, 16> method{};
    std::function<void(Args...)> fn;
    bool Same(const Handler& o) const { return owner == o.owner && method == o.method; }
  };
  template <class T>
  static Handler Make(T* owner, void (T::*method)(Args...)) {
    static_assert(sizeof(method) <= 16, "member function pointer wider than expected");
    Handler h;
    h.owner = owner;
    std::memcpy(h.method.data(), &method, sizeof(method));
    h.fn = [owner, method](Args... a) { (owner->*method)(a...); };
    return h;
  }
  template <class F>
  void Update(F&& change) {
    std::shared_ptr<const std::vector<Handler>> cur = list_.load();
    for (;;) {
      auto next = std::make_shared<std::vector<Handler>>(cur ? *cur : std::vector<Handler>{});
      change(*next);
      std::shared_ptr<const std::vector<Handler>> frozen = std::move(next);
      if (list_.compare_exchange_weak(cur, frozen)) return;
    }
  }

  hf::AtomicSharedPtr<const std::vector<Handler>> list_;
};

class BaseAction {
 public:
  BaseAction() = delete;

  static inline HubEvent<> OnPlayGame;
  static inline HubEvent<std::string> OnOverGame;
  static inline HubEvent<std::string> OnSkipGame;
  static inline HubEvent<FridgeItemParent*> OnSwitchItemBox;
  static inline HubEvent<bool> OnOpenFridgeBox;
  static inline HubEvent<int> OnHandleFridgeItemCount;
  static inline HubEvent<bool> OnFridgeVictory;
  static inline HubEvent<bool> OnRefreshAdBtn;
  static inline HubEvent<bool> OnLevelDone;
  static inline HubEvent<FurnitureType, UnlockedRewardInfo> OnInitBuildContent;
  static inline HubEvent<FurnitureType, int> OnSwitchFurniture;
  static inline HubEvent<FurnitureType, int> OnNewBuildTip;
  static inline HubEvent<FurnitureType, int> OnHandleNewBuild;

  static void PlayGame();
  static void OverGame(const std::string& gameName);
  static void SkipGame(const std::string& gameName);
  /// Defined with the fridge's item types.
  static void SwitchItemBox(FridgeItemParent* itemBox);
  static void OpenFridgeBox(bool isOpen);
  static void HandleFridgeItemCount(int count);
  static void FridgeVictory(bool isVictory);
  static void RefreshAdBtn(bool isLoaded);
  static void LevelDone(bool isOpen);
  static void InitBuildContent(FurnitureType type, const UnlockedRewardInfo& rewardInfos);
  static void SwitchFurniture(FurnitureType type, int target);
  static void NewBuildTip(FurnitureType type, int index);
  static void HandleNewBuild(FurnitureType type, int target);

  /// Writes the trace line "event <name> [args]".
  static void TraceRaise(const char* name, const std::string& args = {});
};
