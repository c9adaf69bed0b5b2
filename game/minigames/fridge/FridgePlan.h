#pragma once
// Whether a set of items fits into a set of slots, and how: each slot takes
// items while their heights add up to no more than its free height. Used by the
// fridge's scene check (every fridge must be winnable) and by the autoplay.

#include <optional>
#include <vector>

struct FridgePlan {
  /// For each item (by index into `heights`), the slot (index into `capacities`) it
  /// goes to; nothing when they cannot all fit or the search gives up (`budget` steps).
  static std::optional<std::vector<int>> Pack(const std::vector<int>& capacities, const std::vector<int>& heights,
                                              long budget = 200000);
};
