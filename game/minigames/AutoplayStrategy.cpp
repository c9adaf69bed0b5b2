/*
 * Keeps the factories in order of registration; For asks a fresh object from each in turn, and the
 * first that handles the task is returned.
 */
#include "game/minigames/AutoplayStrategy.h"

std::vector<AutoplayStrategies::Factory>& AutoplayStrategies::Factories() {
  // Created on first use, so registration works whichever source file's static initialisers run
  // first.
  static std::vector<Factory> factories;
  return factories;
}

bool AutoplayStrategies::Register(Factory factory) {
  Factories().push_back(std::move(factory));
  return true;
}

std::unique_ptr<AutoplayStrategy> AutoplayStrategies::For(const LevelStatus& task) {
  for (const Factory& make : Factories()) {
    std::unique_ptr<AutoplayStrategy> s = make();
    if (s && s->Handles(task)) return s;
  }
  return nullptr;
}
