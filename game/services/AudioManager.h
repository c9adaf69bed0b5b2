#pragma once
// The one sound player of the run: short effects chosen by id, played on a
// growing set of sources so that they may overlap, and one music track that
// stops and resumes at the same position. Both follow the player's settings.
//
// The sound table is the data asset "AudioData", content/resources/AudioData.json:
//   {"data": [{"audioType": "Check", "audio": "Check", "volume": 0.8}, ...]}
// where "audio" names a clip (content/sounds/Check.wav). Several entries may
// share an id; the first counts.

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/RecordAsset.h"
#include "game/foundation/Singleton.h"

/// Id of a sound effect.
enum class AudioType : int32_t {
  Check = 0,
  Microwave = 1,
  MicrowaveDone = 2,
  Victory = 3,
  FridgeCheck = 4,
  FridgePull = 5,
  FridgePush = 6,
  FridgeError = 7,
  Photograph = 8,
  SwitchFurniture = 9,
  Fail = 10,
  Check2 = 11,
  Synthesis = 12,
  Brick = 13,
  LevelDone = 14,
  BarbellFail = 15,
  BarbellVictory = 16,
};
HF_ENUM(AudioType, {"Check", AudioType::Check}, {"Microwave", AudioType::Microwave},
        {"MicrowaveDone", AudioType::MicrowaveDone}, {"Victory", AudioType::Victory},
        {"FridgeCheck", AudioType::FridgeCheck}, {"FridgePull", AudioType::FridgePull},
        {"FridgePush", AudioType::FridgePush}, {"FridgeError", AudioType::FridgeError},
        {"Photograph", AudioType::Photograph}, {"SwitchFurniture", AudioType::SwitchFurniture},
        {"Fail", AudioType::Fail}, {"Check2", AudioType::Check2}, {"Synthesis", AudioType::Synthesis},
        {"Brick", AudioType::Brick}, {"LevelDone", AudioType::LevelDone},
        {"BarbellFail", AudioType::BarbellFail}, {"BarbellVictory", AudioType::BarbellVictory})

/// One entry of the sound table.
struct AudioItemData {
  AudioType audioType = AudioType::Check;
  std::shared_ptr<hf::AudioClip> audio;
  /// 0..1, the volume the clip is played at.
  float volume = 1;
  HF_RECORD(AudioItemData, audioType, audio, volume)
};

/// The sound table, loaded by the name "AudioData".
struct AudioData : hf::Asset {
  std::vector<AudioItemData> data;
  /// The first entry for `type`, or null.
  const AudioItemData* Find(AudioType type) const;
  HF_RECORD(AudioData, data)
};

/// What the sound player asks of the player's settings; the settings manager
/// registers one. With none registered, music and effects are allowed.
class AudioSettings {
 public:
  virtual ~AudioSettings();
  virtual bool MusicAllowed() const = 0;
  virtual bool SoundAllowed() const = 0;

  static void Register(AudioSettings* settings);
  /// Clears the registration if `settings` is the registered one.
  static void Unregister(AudioSettings* settings);
  static AudioSettings* Registered();
};

class AudioManager : public Singleton<AudioManager> {
  HF_COMPONENT(AudioManager, Singleton<AudioManager>)
  HF_FIELDS(AudioManager, audioSource, background)

 public:
  /// After the scene's default-order components, so a settings manager is registered first.
  int ExecutionOrder() const override { return 1; }

  /// The sound table; null when the resource is missing or unreadable.
  std::shared_ptr<AudioData> audioData;
  /// The first effect source; its node also holds every effect source added later.
  /// When unset, the manager's own node holds them.
  hf::Ptr<hf::AudioSource> audioSource;
  /// The music source, with the music track.
  hf::Ptr<hf::AudioSource> background;
  /// Seconds into the music where it was last stopped.
  float backgroundTime = 0;

  /// Plays effect `type` once, on the first idle effect source or on a new one.
  void PlayAudio(AudioType type);
  /// Brings the music in line with the music setting (resumes it at backgroundTime, or stops it).
  void GetBackground();
  /// Stops the music if it plays, remembering where.
  void StopBackground();
  /// Music allowed.
  bool GetBackAudio() const;
  /// Effects allowed.
  bool GetSoundAudio() const;

  /// True while the music source plays.
  bool IsBackgroundPlaying() const;
  /// Every effect source, the scene's first, then those added since.
  std::vector<hf::AudioSource*> EffectSources() const;

  void Validate(hf::ValidationReport& report) const override;

 protected:
  void Awake() override;

 private:
  hf::Node* EffectNode() const;
};
