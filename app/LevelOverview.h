#pragma once
// `homefix levels`: one line per level scene for the people who design levels,
// starting with its number: the room's theme, its level type and its tasks.

namespace hf::app {

/// Prints the overview; 1 when a level scene cannot be read (its error printed).
int PrintLevels();

}  // namespace hf::app
