/*
 * Raises the hub's events, each through a function that first writes a trace line and then calls
 * the subscribed handlers. The handlers run inside the call, so the caller continues only after
 * they have returned. Tracing first keeps the log in causal order: an event raised by a handler
 * appears after the one that led to it.
 */
#include "game/foundation/BaseAction.h"

#include "engine/core/Trace.h"

namespace {
const char* Bool(bool b) { return b ? "true" : "false"; }
// A value without a registered name is traced as its number.
std::string Type(FurnitureType t) {
  const char* n = hf::EnumName(t);
  return n ? n : std::to_string(static_cast<int>(t));
}
}  // namespace

// Without arguments the line is the bare event name, with no trailing space. An event is traced
// even when nobody is subscribed.
void BaseAction::TraceRaise(const char* name, const std::string& args) {
  if (!hf::Trace::Enabled()) return;
  hf::Trace::Emit("event", args.empty() ? std::string(name) : std::string(name) + " " + args);
}

void BaseAction::PlayGame() {
  TraceRaise("OnPlayGame");
  OnPlayGame.Raise();
}
void BaseAction::OverGame(const std::string& gameName) {
  TraceRaise("OnOverGame", gameName);
  OnOverGame.Raise(gameName);
}
void BaseAction::SkipGame(const std::string& gameName) {
  TraceRaise("OnSkipGame", gameName);
  OnSkipGame.Raise(gameName);
}
void BaseAction::OpenFridgeBox(bool isOpen) {
  TraceRaise("OnOpenFridgeBox", Bool(isOpen));
  OnOpenFridgeBox.Raise(isOpen);
}
void BaseAction::HandleFridgeItemCount(int count) {
  TraceRaise("OnHandleFridgeItemCount", std::to_string(count));
  OnHandleFridgeItemCount.Raise(count);
}
void BaseAction::FridgeVictory(bool isVictory) {
  TraceRaise("OnFridgeVictory", Bool(isVictory));
  OnFridgeVictory.Raise(isVictory);
}
void BaseAction::RefreshAdBtn(bool isLoaded) {
  TraceRaise("OnRefreshAdBtn", Bool(isLoaded));
  OnRefreshAdBtn.Raise(isLoaded);
}
void BaseAction::LevelDone(bool isOpen) {
  TraceRaise("OnLevelDone", Bool(isOpen));
  OnLevelDone.Raise(isOpen);
}
// The trace carries only the type; the reward record goes to the handlers alone.
void BaseAction::InitBuildContent(FurnitureType type, const UnlockedRewardInfo& rewardInfos) {
  TraceRaise("OnInitBuildContent", Type(type));
  OnInitBuildContent.Raise(type, rewardInfos);
}
// Type and target are joined by a space, so an unnamed type 7 with target 2 traces as "7 2".
void BaseAction::SwitchFurniture(FurnitureType type, int target) {
  TraceRaise("OnSwitchFurniture", Type(type) + " " + std::to_string(target));
  OnSwitchFurniture.Raise(type, target);
}
void BaseAction::NewBuildTip(FurnitureType type, int index) {
  TraceRaise("OnNewBuildTip", Type(type) + " " + std::to_string(index));
  OnNewBuildTip.Raise(type, index);
}
void BaseAction::HandleNewBuild(FurnitureType type, int target) {
  TraceRaise("OnHandleNewBuild", Type(type) + " " + std::to_string(target));
  OnHandleNewBuild.Raise(type, target);
}
