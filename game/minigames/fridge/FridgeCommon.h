#pragma once
// What the fridge pieces share: the scene conventions they rely on and the
// sound call.

#include "game/services/AudioManager.h"

namespace fridge {

inline constexpr const char* kBoxTag = "FridgeBox";
inline constexpr const char* kLocationTag = "FridgeLocation";
inline constexpr const char* kListTag = "FridgeList";
/// Physics layer of the item boxes in the list.
inline constexpr int kItemBoxLayer = 13;
inline constexpr uint32_t kItemBoxMask = 1u << kItemBoxLayer;  // 8192
/// Local units of stacking height per height unit of a slot.
inline constexpr float kHeightUnit = 0.3f;

/// Plays an effect when the run has a sound player (tests may leave it out).
inline void PlaySound(AudioType type) {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(type);
}

}  // namespace fridge
