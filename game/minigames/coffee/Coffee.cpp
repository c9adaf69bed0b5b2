/*
 * Plays the coffee task as a forward chain in which one stage starts the next. ShowChoice wires
 * the bean buttons, SwitchBean starts the gauge, CheckStorage stops the arrow and judges it, and
 * PourCan moves the can and then starts the CreateBeans routine, which ends in Lose or Victory.
 * The outcome is settled at the gauge and passed along as isVictory; the beans just act it out.
 * nowSwitchBean, set by the choice, picks the can, the bean and the pour effect by the same index.
 */
#include "game/minigames/coffee/Coffee.h"

#include <string>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/data/Validation.h"
#include "engine/particles/ParticleEffect.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"
#include "game/minigames/coffee/BeanController.h"
#include "game/minigames/gauge/PowerGauge.h"

namespace {
// CreateBeanCan gives this name to the copied can, so the paths here work whatever the template is
// called.
constexpr const char* kModel = "Model";
constexpr const char* kCover = "Model/Cover";

hf::CanvasGroup* GroupOf(hf::Node* node) { return node ? node->GetComponent<hf::CanvasGroup>() : nullptr; }

// Gives null for a negative index, one past the end or an unset entry, so a short list drops a
// visual instead of being read out of range.
template <class T>
T* At(const std::vector<hf::Ptr<T>>& list, int index) {
  return index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)].Get() : nullptr;
}
}  // namespace

// Looked up at each call rather than stored, so the copied can is found only once CreateBeanCan
// has named it.
hf::Node* Coffee::CanModel() const { return createBeanCanPos ? createBeanCanPos->Find(kModel) : nullptr; }

// Counts direct children that carry a Button. Validate uses the result as the least length of the
// three lists indexed by bean kind.
int Coffee::ButtonCount() const {
  int count = 0;
  if (hf::Node* panel = switchBeans.Get())
    for (int i = 0; i < panel->ChildCount(); ++i)
      if (panel->GetChild(i)->GetComponent<hf::Button>()) ++count;
  return count;
}

// ------------------------------------------------------------------ start

void Coffee::GamePlay() {
  // The view goes back to the room when the player leaves through Next.
  GamePlayOnOwnCamera(OwnView::GivenBackAtNext);
  Invoke("ShowChoice", 0.5f, Live(&Coffee::ShowChoice));
}

void Coffee::ShowChoice() {
  if (coffeeUi) coffeeUi->SetActive(true);
  Own(hf::UiTweens::Fade(GroupOf(switchBeans.Get()), 1, 0.3f));
  // The captured i is the child's place in the panel, not a count of buttons: with a plain child
  // at 0, the first button would choose kind 1. Validate therefore wants a Button on each child.
  if (hf::Node* panel = switchBeans.Get())
    for (int i = 0; i < panel->ChildCount(); ++i)
      if (auto* button = panel->GetChild(i)->GetComponent<hf::Button>())
        button->onClick.Add(Live([this, i] { SwitchBean(i); }));
  isPlay = true;
}

// ------------------------------------------------------------------ the bean choice and the gauge

void Coffee::SwitchBean(int index) {
  // The buttons take 0.3 s to fade out, so a second tap can still arrive; isSwitchBean keeps the
  // first choice and stops the gauge from being started twice.
  if (isSwitchBean || IsOver()) return;
  isSwitchBean = true;
  Own(hf::UiTweens::Fade(GroupOf(switchBeans.Get()), 0, 0.3f));
  nowSwitchBean = index;
  PowerGauge::Run run =
      PowerGauge::Begin(storage.Get(), storageArrow.Get(), checkStorageBtn.Get(), Live(&Coffee::CheckStorage));
  Own(run.fade);
  if (run.sweep.IsActive()) Own(run.sweep);
}

void Coffee::CheckStorage() {
  if (!isPlay || IsOver()) return;
  // Cleared before anything else happens, so another press of the button cannot pour a second can.
  isPlay = false;
  hf::Tween fadeOut;
  float x = PowerGauge::Freeze(storage.Get(), storageArrow.Get(), &fadeOut);
  Own(fadeOut);
  PourCan(InWindow(x));
}

// ------------------------------------------------------------------ the can and the beans

void Coffee::CreateBeanCan() {
  hf::Node* holder = createBeanCanPos.Get();
  hf::Node* can = At(beanCans, nowSwitchBean);
  // Without a holder or a can nothing is copied, and PourCan goes on without the can's own tweens.
  if (!holder || !can) return;
  // A copy is used so the template keeps its pose; it is switched on below because a template may
  // be hidden.
  hf::Node* model = hf::Instantiate(can, holder);
  model->SetName(kModel);
  model->SetLocalPosition(hf::Vector3::Zero());
  model->SetLocalEulerAngles(hf::Vector3::Zero());
  model->SetActive(true);
}

void Coffee::PourCan(bool isVictory) {
  // Must come first, since the lookups of the model and its cover below need the copy to be there.
  CreateBeanCan();
  hf::Node* holder = createBeanCanPos.Get();
  // With all parts present, the holder moves from 0 to 0.5 s, the can tips from 0.5 to 1 s and the
  // lid opens from 0.75 to 1.25 s; the beans start after that.
  hf::TweenSequence pour = hf::Tweens::Sequence();
  // Too far on a miss: the beans land beside the hopper.
  if (holder) pour.Insert(0, hf::Tweens::MoveLocalX(holder, isVictory ? 0.1f : 0.25f, 0.5f));
  if (hf::Node* model = CanModel()) pour.Insert(0.5f, hf::Tweens::RotateLocal(model, {0, 0, 115}, 0.5f));
  if (hf::Node* cover = holder ? holder->Find(kCover) : nullptr)
    pour.Insert(0.75f, hf::Tweens::RotateLocal(cover, {0, 0, -135}, 0.5f));
  Own(pour.OnComplete(Live([this, isVictory] { StartRoutine(CreateBeans(isVictory), "CreateBeans"); })));
}

hf::Routine Coffee::CreateBeans(bool isVictory) {
  hf::Node* bean = At(beans, nowSwitchBean);
  for (int batch = 0; batch < kBatches; ++batch) {
    // The null tests sit in the inner loop, so with no bean to copy the batch gaps are still
    // waited out and the result comes at the usual time.
    for (int i = 0; i < kBeansPerBatch && bean && createBeanPos; ++i) {
      hf::Node* copy = hf::Instantiate(bean, createBeanPos.Get());
      // A small random offset, up to 0.01 to either side and 0.05 upwards, keeps the beans of a
      // batch from starting inside one another.
      copy->SetLocalPosition({hf::Random::Range(-0.01f, 0.01f), hf::Random::Range(0.0f, 0.05f), 0});
      copy->SetLocalEulerAngles(hf::Vector3::Zero());
      copy->SetLocalScale(hf::Vector3::One());
      copy->SetActive(true);
      ++beanCount;
    }
    co_await hf::WaitSeconds{kBatchGap};
  }
  co_await hf::WaitSeconds{0.5f};
  // The can slides away on a hit and on a miss alike, before the result is acted on.
  if (hf::Node* model = CanModel()) Own(hf::Tweens::MoveLocalX(model, 1, 0.5f));
  if (!isVictory) {
    Lose("Lose/Spilled");
    co_return;
  }
  // Stays null when the chosen kind has no effect or pourCoffee is unset; the waits below still
  // run and the cup is filled all the same.
  hf::Node* effect = nullptr;
  if (hf::Node* pour = At(pourEffects, nowSwitchBean); pour && pourCoffee) {
    effect = hf::Instantiate(pour, pourCoffee.Get());
    effect->SetActive(true);
    if (auto* particles = effect->GetComponent<hf::ParticleEffect>()) particles->Play();
  }
  co_await hf::WaitSeconds{1};
  if (auto* particles = effect ? effect->GetComponent<hf::ParticleEffect>() : nullptr) particles->Stop();
  FillCup();
  // The cup takes 1 s to rise, so this leaves it in view for another 0.5 s before the win.
  co_await hf::WaitSeconds{1.5f};
  Victory();
}

void Coffee::FillCup() {
  if (hf::Node* cup = gameCoffee.Get()) {
    cup->SetActive(true);
    Own(hf::Tweens::MoveLocalY(cup, 0.04f, 1));
  }
}

// ------------------------------------------------------------------ the win and the way back

void Coffee::Victory() {
  // The finished coffee appears and the task's UI goes away only if the base accepts the win.
  if (!Win()) return;
  if (mapCoffee) mapCoffee->SetActive(true);
  if (coffeeUi) coffeeUi->SetActive(false);
}

void Coffee::DoneChooseLevel() {
  LevelStatus::DoneChooseLevel();
  ReleaseOwnCamera();
  // Repeated from Victory, so the coffee also stands in the room when the done look is applied
  // without the pour having been played.
  if (mapCoffee) mapCoffee->SetActive(true);
}

// ------------------------------------------------------------------ scene checks

void Coffee::Validate(hf::ValidationReport& report) const {
  LevelStatus::Validate(report);
  const hf::Node* self = GetNode();
  // Checks that a panel can be faded in from nothing; one starting above alpha 0 would be seen
  // before its turn. An unset node passes silently, as ExpectSet has already reported it.
  auto clear = [&](const hf::Node* node, const char* field) {
    const hf::CanvasGroup* group = node ? node->GetComponent<hf::CanvasGroup>() : nullptr;
    if (!node) return;
    if (!group) report.Fault(node, std::string("Coffee.") + field + " needs a CanvasGroup to fade");
    else if (group->alpha != 0) report.Fault(node, std::string("Coffee.") + field + ": its canvas group must start at alpha 0");
  };
  ExpectSet(report, coffeeUi, "coffeeUi");
  ExpectFieldHidden(report, coffeeUi.Get(), "coffeeUi");
  ExpectSet(report, switchBeans, "switchBeans");
  clear(switchBeans.Get(), "switchBeans");
  ExpectSet(report, storage, "storage");
  clear(storage.Get(), "storage");
  // ExpectSet comes first so that an unset arrow is not read. The comparison is strict: an arrow
  // starting exactly at kWindowLow is reported too.
  if (ExpectSet(report, storageArrow, "storageArrow") && !(storageArrow->anchoredPosition.x < kWindowLow))
    report.Fault(storageArrow->GetNode(), "Coffee.storageArrow must start left of 400 (anchored X " +
                                              std::to_string(storageArrow->anchoredPosition.x) + ")");
  if (ExpectSet(report, checkStorageBtn, "checkStorageBtn"))
    ExpectFieldHidden(report, checkStorageBtn->GetNode(), "checkStorageBtn");
  ExpectSet(report, createBeanCanPos, "createBeanCanPos");
  ExpectSet(report, createBeanPos, "createBeanPos");
  ExpectSet(report, pourCoffee, "pourCoffee");
  ExpectSet(report, gameCoffee, "gameCoffee");
  ExpectFieldHidden(report, gameCoffee.Get(), "gameCoffee");
  ExpectSet(report, mapCoffee, "mapCoffee");
  ExpectFieldHidden(report, mapCoffee.Get(), "mapCoffee");
  ExpectOutside(report, mapCoffee.Get(), "mapCoffee (the finished coffee)");
  ExpectInside(report, coffeeUi.Get(), "coffeeUi");
  ExpectInside(report, createBeanCanPos.Get(), "createBeanCanPos");
  ExpectInside(report, gameCoffee.Get(), "gameCoffee");
  if (const hf::Node* cam = playCamera.Get()) {
    if (!cam->GetComponent<hf::VirtualCamera>())
      report.Fault(cam, "Coffee.playCamera needs a VirtualCamera (the coffee is seen through it)");
    else if (cam->ActiveSelf())
      report.Fault(cam, "Coffee.playCamera must start inactive (it takes the view while the coffee is made)");
  }

  int buttons = ButtonCount();
  if (switchBeans && buttons == 0) report.Fault(switchBeans.Get(), "Coffee.switchBeans holds no bean button");
  if (const hf::Node* panel = switchBeans.Get())
    for (int i = 0; i < panel->ChildCount(); ++i)
      if (!panel->GetChild(i)->GetComponent<hf::Button>())
        report.Fault(panel->GetChild(i), "Coffee.switchBeans: every child must be a Button (child i chooses kind i)");
  // A button's index is used in all three lists, so each needs at least as many entries as there
  // are buttons. With three buttons, two cans are reported and four are accepted, though the loops
  // below check the extra entry as well.
  ExpectAtLeast(report, beanCans.size(), static_cast<size_t>(buttons), "beanCans (one can per bean button)");
  ExpectAtLeast(report, beans.size(), static_cast<size_t>(buttons), "beans (one bean per bean button)");
  ExpectAtLeast(report, pourEffects.size(), static_cast<size_t>(buttons), "pourEffects (one effect per bean button)");
  // The lid is sought directly under the template here; the "Model" part of kCover exists only
  // once a copy hangs on the holder.
  for (size_t i = 0; i < beanCans.size(); ++i) {
    const hf::Node* can = beanCans[i].Get();
    if (!can) report.Fault(self, "Coffee.beanCans: entry " + std::to_string(i) + " is not set");
    else if (!can->Find("Cover")) report.Fault(can, "Coffee.beanCans: the can needs a child \"Cover\" (its lid)");
  }
  // The copies are poured under physics, so the template itself must bring the body, the collider
  // and the component that handles its contacts.
  for (size_t i = 0; i < beans.size(); ++i) {
    const hf::Node* bean = beans[i].Get();
    if (!bean) report.Fault(self, "Coffee.beans: entry " + std::to_string(i) + " is not set");
    else if (!bean->GetComponent<hf::Rigidbody>() || !bean->GetComponent<hf::Collider>() ||
             !bean->GetComponent<BeanController>())
      report.Fault(bean, "Coffee.beans: a bean needs a Rigidbody, a collider and a BeanController");
  }
  for (size_t i = 0; i < pourEffects.size(); ++i) {
    const hf::Node* effect = pourEffects[i].Get();
    if (!effect) report.Fault(self, "Coffee.pourEffects: entry " + std::to_string(i) + " is not set");
    else if (!effect->GetComponent<hf::ParticleEffect>())
      report.Fault(effect, "Coffee.pourEffects: the effect needs a ParticleEffect");
  }
}

HF_REGISTER_COMPONENT(Coffee)
