#pragma once
// The base of every mini-game (task) of a level scene. A task is one child of
// the level manager's level parent; its node carries the LevelStatus subclass,
// a box collider for the tap, a child "Canvas" (the start prompt) and a child
// "DonePosition" (where the done effect goes).
//
// Read top to bottom as a task is played: tap → GamePlay → (subclass plays,
// wins or loses through the menu's GameOver; a win sets levelInfo.isDone and
// calls SaveData) → GameDone when the level manager raises OnOverGame with this
// task's name. A skipped task finishes through the skip sequence instead.
//
// The task's record is stored under <scene name><node name>_<levelRounds>, so
// each cycle of the level list starts every task afresh.
//
// A task finishes once. Every family relies on this base for it:
//   - Win() and Lose() are the end of play; each returns false and does nothing
//     once the task is over (won, lost, skipped or restored done), so a late
//     callback, a second tap or a skip racing a win cannot end it twice;
//   - SaveData() counts the task with the level manager at most once per scene;
//   - the skip, the done looks and GameDone() run StopTask(): the task's own
//     invokes, routines and the tweens it marked with Own() stop, and callbacks
//     made with Live() do nothing from then on (tweens keep running on an
//     inactive node, so a skipped task's late completion must find nothing to do).

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/data/ComponentRegistry.h"
#include "engine/tween/Tween.h"
#include "game/flow/HandController.h"

class GameManager;

/// Kind of task: a Choose task lets the player pick among variants.
enum class LevelType : int32_t { Default = 0, Choose = 1 };
HF_ENUM(LevelType, {"Default", LevelType::Default}, {"Choose", LevelType::Choose})

/// A task's stored record.
struct LevelInfo {
  LevelType levelType = LevelType::Default;
  /// Won or skipped in the current cycle.
  bool isDone = false;
  /// The variant chosen in a Choose task.
  int chooseIndex = 0;
  HF_RECORD(LevelInfo, levelType, isDone, chooseIndex)
};

class LevelStatus : public hf::Component {
  HF_COMPONENT(LevelStatus, hf::Component)
  HF_FIELDS(LevelStatus, levelInfo, playCamera, cameraFieldOfView, isThereTool, toolType, winModel)

 public:
  const LevelInfo& GetLevelInfo() const { return levelInfo; }
  /// The preference key of this task's record in the current cycle.
  std::string StorageKey() const;

  /// True once the task was won, lost or skipped in this scene, or restored done.
  bool IsOver() const { return isOver; }
  /// True once the task has been counted done with the level manager in this scene.
  bool IsCounted() const { return isCounted; }

  /// The term of the one line the menu shows while this task is played: "Hint/" and
  /// the family's class name, so every task of a family says the same.
  std::string HintTerm() const;

  /// The level type this family's done look needs (a family that overrides only
  /// the Choose look must be a Choose task); none when either serves.
  virtual std::optional<LevelType> RequiredLevelType() const { return std::nullopt; }

  /// A box collider, the children "Canvas" and "DonePosition", a camera point, a
  /// place under a level manager's level parent, the level type its done look needs,
  /// and its hint line in the localization table.
  void Validate(hf::ValidationReport& report) const override;

 protected:
  // --- lifecycle steps subclasses may extend (run the base step first where it applies)

  /// Finds the children "Canvas" and "DonePosition" and takes the hands from the game manager.
  void Awake() override;
  /// Reads the stored record; a task already done this cycle leaves the count and shows done.
  void Start() override;
  void OnEnable() override;
  /// Unsubscribes the three hub handlers.
  void OnDisable() override;
  /// The tap, a press on the task released where it began: starts the task unless
  /// the press was over the UI.
  void OnPointerDown() override;
  void OnPointerUp() override;

  // --- overridable steps of the task

  /// Called last in the skip sequence.
  virtual void SkipGame();
  /// The start of play: hides the prompt, hands over to the level manager, gives the
  /// hand its tool and takes the level manager's task camera to `playCamera`.
  virtual void GamePlay();
  /// The task ended and the view is back in the room: deactivates the node.
  virtual void GameDone();
  /// Done look of a Default task: deactivates the node.
  virtual void DoneDefaultLevel();
  /// Done look of a Choose task: deactivates the node.
  virtual void DoneChooseLevel();

  /// Stores levelInfo and counts the task done with the level manager, once per
  /// scene. Call after setting levelInfo.isDone on a win (Win() does all of it).
  void SaveData();

  // --- the end of play, once

  /// The look of a win, once per task: the done effect at "DonePosition" turned to
  /// face the viewer, and a short scale punch of `winModel` about its bounds' centre,
  /// which ends with the model exactly as it was (also when StopTask cuts it short).
  void PlayDoneEffect();

  /// The usual win: PlayDoneEffect, the menu's victory panel,
  /// the record stored done and counted. False, doing nothing, once the task is over.
  bool Win();
  /// The usual loss: the menu's lose panel, with the line `reasonTerm` (a localization
  /// term; empty for none) saying why; nothing is stored. False once over.
  bool Lose(const std::string& reasonTerm = {});
  /// The end of a win whose own looks a family has already started (after EndPlay):
  /// the menu's victory panel and the record stored done and counted, in one commit
  /// with the reward the victory counts.
  void SaveWin();
  /// Marks the task over without the usual win or loss (a family with its own
  /// order calls this first and goes on only when it returns true). False once
  /// over, and while the menu handles a skip, which then ends the task.
  bool EndPlay();

  /// Stops what the task itself has running: its invokes, its routines and the
  /// tweens marked with Own(); Live() callbacks go quiet. Run by the skip, the
  /// done looks and GameDone; a family may call it earlier.
  void StopTask();
  /// Marks a tween or sequence as the task's own, so StopTask kills it.
  template <class T>
  T Own(T tween) {
    ownTweens.erase(std::remove_if(ownTweens.begin(), ownTweens.end(),
                                   [](const OwnTween& t) { return !t.handle.IsActive(); }),
                    ownTweens.end());
    ownTweens.push_back({tween, [tween]() mutable { tween.Kill(); }});
    return tween;
  }
  /// Own(), and `onStop` runs when StopTask kills the tween before it has finished.
  template <class T>
  T Own(T tween, std::function<void()> onStop) {
    Own(tween);
    ownTweens.back().kill = [tween, onStop = std::move(onStop)]() mutable {
      tween.Kill();
      if (onStop) onStop();
    };
    return tween;
  }
  /// `fn` made safe to run later: it does nothing once this component is gone or
  /// the task was stopped.
  template <class F>
  std::function<void()> Live(F fn) {
    int generation = stopGeneration;
    return WhileAlive([this, generation, fn = std::move(fn)]() mutable {
      if (stopGeneration == generation) fn();
    });
  }
  /// A member function of the subclass bound the same way: Live(&Coffee::PourBeans).
  template <class T>
  std::function<void()> Live(void (T::*method)()) {
    T* me = static_cast<T*>(this);
    return Live([me, method] { (me->*method)(); });
  }

  /// Shared scene checks for the families; each fault names this task's type.
  /// A field the scene must set: "<Type>.<field> is not set" on the task node, with `why`
  /// in brackets when given. True when it is set.
  template <class P>
  bool ExpectSet(hf::ValidationReport& report, const P& value, const char* field, const char* why = nullptr) const {
    if (value) return true;
    FaultUnset(report, field, why);
    return false;
  }
  /// "<Type>.<field> is not set" on the task node, for a field found missing another way.
  void FaultUnset(hf::ValidationReport& report, const char* field, const char* why = nullptr) const;
  /// `node`, the field `field`, must start hidden when set (play shows it; `why` says when).
  void ExpectFieldHidden(hf::ValidationReport& report, const hf::Node* node, const char* field,
                         const char* why = nullptr) const;
  /// The same for a part of the task named by `what` rather than by a field.
  void ExpectHidden(hf::ValidationReport& report, const hf::Node* node, const std::string& what,
                    const char* why = nullptr) const;
  /// The child at `path` (`purpose` says what it is) must be there and start hidden. It, or null.
  const hf::Node* ExpectHiddenChild(hf::ValidationReport& report, const char* path, const char* purpose,
                                    const char* why = nullptr) const;
  /// Every level manager in this task's scene, for checks of what the task takes from it.
  std::vector<GameManager*> SceneGameManagers() const;
  /// `node` must lie inside this task's node (it vanishes with the task once done).
  void ExpectInside(hf::ValidationReport& report, const hf::Node* node, const char* what) const;
  /// `node` must lie outside this task's node (it stays in the room once done).
  void ExpectOutside(hf::ValidationReport& report, const hf::Node* node, const char* what) const;
  /// A list indexed up to `needed` entries must hold at least that many.
  void ExpectAtLeast(hf::ValidationReport& report, size_t count, size_t needed, const char* what) const;

  /// The lens for a task framed at `designed` degrees on a 9:16 screen, on this screen:
  /// a taller screen keeps the width of the view.
  static float FieldOfViewForScreen(float designed);

  /// What becomes of a task's own view once it is won.
  enum class OwnView {
    /// It stays on until the task goes (a view that outranks the room's holds until then).
    KeptUntilDone,
    /// It is let go when the player leaves through Next, as the room's camera comes back.
    GivenBackAtNext,
  };
  /// The start of play, in place of GamePlay, for a family seen through its own view
  /// rather than the level manager's camera: hides the prompt, hands over to the level
  /// manager (no tool) and turns on `playCamera`, its lens (as the scene sets it) made
  /// right for this screen.
  void GamePlayOnOwnCamera(OwnView afterWin);
  /// Turns the own view `playCamera` off.
  void ReleaseOwnCamera();

  // Every camera a task turns on gets its lens through this or GamePlayOnOwnCamera, so
  // every task view keeps its width on a taller screen.
  /// The level manager's task camera to `target`, with `cameraFieldOfView` for this screen.
  void SetTaskCamera(hf::Node* target, bool isAnim);

  /// Shows or hides the start prompt and switches the tap collider with it.
  void SetTappable(bool on);

  LevelInfo levelInfo;
  /// Camera point under which the mini-game camera sits while the task is played.
  hf::Ptr<hf::Node> playCamera;
  /// Lens field of view of the mini-game camera for this task, degrees.
  float cameraFieldOfView = 60;
  /// Child "DonePosition".
  hf::Ptr<hf::Node> donePosition;
  /// Child "Canvas": the start prompt.
  hf::Ptr<hf::Node> canvas;
  /// The model that gives a short scale punch when the task is won (may be unset).
  hf::Ptr<hf::Node> winModel;
  /// The game manager's hands, as it has them when the task wakes (unset without one).
  hf::Ptr<HandController> playerHand;
  hf::Ptr<hf::Node> leftHand;
  hf::Ptr<hf::Node> rightHand;
  /// The player hand's node, or null.
  hf::Node* PlayerHandNode() const { return playerHand ? playerHand->GetNode() : nullptr; }

  /// Turns `hand` to the local angles `euler` over `seconds` after `delay` (a tween the task
  /// owns), remembering how it stood: a hand that works turned so its lit side and its tool face
  /// the camera. Null hand: nothing, and an empty tween.
  hf::Tween TurnHand(hf::Node* hand, hf::Vector3 euler, float seconds, float delay = 0);
  /// The turned hand as it stood before, at once (a skip, the done look); nothing if none is turned.
  void TurnHandBack();
  /// The same over `seconds` after `delay`, as the hand leaves after a win.
  void TurnHandBack(float seconds, float delay);

 private:
  void LoadData();
  void LevelDone();
  /// The first steps of every start: the prompt hidden, the level manager told.
  void HandOverToLevel();
  void TurnOnOwnCamera();
  /// OnLevelDone while the own view waits to be given back at Next.
  void GiveBackOwnCameraAtNext(bool isOpen);
  // Hub handlers.
  void PlayGame();
  void OverGame(std::string target);
  void SkipGame(std::string target);
  void RunSkipSequence();
  void TraceDone();
  void PunchWinModel();

  struct OwnTween {
    hf::TweenHandle handle;
    std::function<void()> kill;
  };

  bool isThereTool = false;
  ToolType toolType = ToolType::Hammer;
  bool tracedDone = false;
  bool isDoneEffectPlayed = false;
  bool isOver = false;
  bool isCounted = false;
  /// A press began on the task's collider and has not come up yet.
  bool isPressed = false;
  /// The own camera's lens as the scene set it, once TurnOnOwnCamera has read it.
  std::optional<float> ownLensDesigned;
  /// Subscribed to OnLevelDone to give the own view back at Next.
  bool givesBackOwnCamera = false;
  int stopGeneration = 0;
  std::vector<OwnTween> ownTweens;
  /// The hand TurnHand turned and how it stood before.
  hf::Ptr<hf::Node> turnedHand;
  hf::Vector3 turnedHandRest;
};
