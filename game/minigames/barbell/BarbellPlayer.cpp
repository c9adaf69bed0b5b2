#include "game/minigames/barbell/BarbellPlayer.h"

#include "engine/core/Engine.h"
#include "game/minigames/barbell/Barbell.h"
#include "game/minigames/barbell/DumbbellPlate.h"

namespace {
// How far from its place, along the bar, a plate may be let go and still fall into the catch zone
// (the zone reaches 0.07 to either side and the plate is 0.05 thick: 0.095, less a margin).
constexpr float kReach = 0.07f;
}  // namespace

bool BarbellPlayer::Handles(const LevelStatus& task) const { return dynamic_cast<const Barbell*>(&task); }

void BarbellPlayer::Step(LevelStatus& task, hf::InputState& input, float dt) {
  auto& game = static_cast<Barbell&>(task);
  if (finger.Busy() || input.HasPendingEvents()) {
    finger.Step(input, dt);
    return;
  }
  DumbbellPlate* plate = game.CurrentPlate();
  hf::Node* bar = game.barbell.Get();
  if (!game.IsPlay() || !plate || !bar || game.NowIndex() == tappedIndex || plate->IsEnd() ||
      plate->GetNode()->Parent() != game.gamePoint.Get())
    return;
  if (heldFor != game.NowIndex()) {
    timer = autoplay::GaugeTimer(plate->point.x - kReach, plate->point.x + kReach, 0, 0);
    heldFor = game.NowIndex();
  }
  // The swinging plate's place along the bar, as a player judges it against the bar's end.
  float along = bar->InverseTransformPoint(plate->GetNode()->Position()).x;
  if (!timer.ShouldPress(along)) return;
  const hf::Engine& e = hf::Engine::Current();
  finger.Tap({float(e.ScreenWidth()) * 0.5f, float(e.ScreenHeight()) * 0.5f});
  finger.Step(input, dt);
  tappedIndex = game.NowIndex();
}

HF_REGISTER_AUTOPLAY(BarbellPlayer)
