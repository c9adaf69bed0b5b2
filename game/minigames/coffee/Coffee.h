#pragma once
// Coffee: the player picks a kind of beans with a button, then stops a power
// gauge. Inside the middle window the can of those beans slides over the
// machine's hopper, tips and opens, fifty beans pour in, coffee runs into the
// cup and the task is won; outside it the can slides too far, the beans spill
// all the same and the task is lost as the can leaves.
//
// Scene: the task node (under the level parent) carries this component, its
// tap BoxCollider, "Canvas", "DonePosition" and the camera point `playCamera`,
// a VirtualCamera on a node that starts inactive (the coffee is seen through
// it; the task switches it on and lets it go again after Next). The UI
// belongs to the task: coffeeUi (hidden) holding switchBeans (a canvas group at
// alpha 0, one Button child per bean kind) and storage (a canvas group at alpha
// 0) with the arrow (left of 400) and the stop button (hidden). The can holder
// createBeanCanPos, the bean spout createBeanPos, the cup's coffee gameCoffee
// (hidden) and the pour point pourCoffee are the task's too. The three
// templates lists (beanCans, beans, pourEffects) hold at least one entry per
// button; a can has a child "Cover", a bean a Rigidbody, a collider and a
// BeanController, a pour effect a ParticleEffect.
//
// The machine and cup stay in the room: mapCoffee, the finished cup shown once
// done, lives outside the task node (the CoffeeModel prefab, referenced as
// "/CoffeeModel/...").
//
// Relies on the base for finishing once (Win/EndPlay, Own, Live) and for the
// Choose done look; it replaces the base start (no tool, no game camera).

#include <memory>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/LevelStatus.h"

class Coffee : public LevelStatus {
  HF_COMPONENT(Coffee, LevelStatus)
  HF_FIELDS(Coffee, coffeeUi, switchBeans, storage, storageArrow, checkStorageBtn, beanCans, beans, pourEffects,
            createBeanCanPos, createBeanPos, mapCoffee, gameCoffee, pourCoffee)

 public:
  // --- scene fields
  /// Root of the coffee UI; shown when the choice starts, hidden on a win.
  hf::Ptr<hf::Node> coffeeUi;
  /// The bean choice panel (canvas group); child i is the button of bean kind i.
  hf::Ptr<hf::Node> switchBeans;
  /// The gauge panel (canvas group).
  hf::Ptr<hf::Node> storage;
  /// The gauge arrow; its anchored X is swept and read.
  hf::Ptr<hf::RectTransform> storageArrow;
  /// The stop button.
  hf::Ptr<hf::Button> checkStorageBtn;
  /// Per bean kind: the can that slides in and pours (with a child "Cover").
  std::vector<hf::Ptr<hf::Node>> beanCans;
  /// Per bean kind: one bean (Rigidbody, collider, BeanController).
  std::vector<hf::Ptr<hf::Node>> beans;
  /// Per bean kind: the coffee pouring effect.
  std::vector<hf::Ptr<hf::Node>> pourEffects;
  /// The can holder; slides along its local X and receives the can as child "Model".
  hf::Ptr<hf::Node> createBeanCanPos;
  /// Where new beans appear.
  hf::Ptr<hf::Node> createBeanPos;
  /// The finished coffee shown in the room after a win.
  hf::Ptr<hf::Node> mapCoffee;
  /// The coffee inside the cup; shown and raised while it fills.
  hf::Ptr<hf::Node> gameCoffee;
  /// Where the pouring effect is created.
  hf::Ptr<hf::Node> pourCoffee;

  /// The gauge's winning window, both bounds excluded.
  static constexpr float kWindowLow = 400;
  static constexpr float kWindowHigh = 600;
  static constexpr int kBatches = 10;
  static constexpr int kBeansPerBatch = 5;
  static constexpr float kBatchGap = 0.1f;

  /// True when a stop at anchored X `x` pours the coffee.
  static bool InWindow(float x) { return x > kWindowLow && x < kWindowHigh; }

  // --- properties (the autoplay and the tests read the state of play)
  bool IsSwitchBean() const { return isSwitchBean; }
  int NowSwitchBean() const { return nowSwitchBean; }
  /// True while the stop button may be used.
  bool IsPlay() const { return isPlay; }
  /// Beans poured so far in this play.
  int BeanCount() const { return beanCount; }

  /// The contract above, and the three lists at least as long as the buttons.
  void Validate(hf::ValidationReport& report) const override;
  std::optional<LevelType> RequiredLevelType() const override { return LevelType::Choose; }

 protected:
  void GamePlay() override;
  void DoneChooseLevel() override;

 private:
  void ShowChoice();
  void SwitchBean(int index);
  void CheckStorage();
  void CreateBeanCan();
  void PourCan(bool isVictory);
  hf::Routine CreateBeans(bool isVictory);
  void FillCup();
  void Victory();
  hf::Node* CanModel() const;
  int ButtonCount() const;

  bool isSwitchBean = false;
  int nowSwitchBean = 0;
  bool isPlay = false;
  int beanCount = 0;
};
