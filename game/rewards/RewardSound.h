#pragma once
// Sound effects of the reward panel and the build screen; silent when the run has
// no sound player (a scene started on its own, or a test).

#include "game/services/AudioManager.h"

namespace RewardSound {
inline void Play(AudioType type) {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(type);
}
}  // namespace RewardSound
