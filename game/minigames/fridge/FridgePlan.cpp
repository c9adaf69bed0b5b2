/*
 * Finds a packing by depth-first search with backtracking: Pack rejects hopeless input, sorts the
 * items largest first because those have the fewest slots to choose from, lets Search try the
 * slots, then maps the answer back to the caller's item order.
 */
#include "game/minigames/fridge/FridgePlan.h"

#include <algorithm>
#include <numeric>

namespace {

struct Search {
  std::vector<int> room;
  std::vector<int> heights;  // largest first
  std::vector<int> slotOf;
  long budget;

  bool Place(size_t i) {
    if (i == heights.size()) return true;
    // One budget serves the whole search, so once it is spent every further attempt to place an
    // item fails.
    if (--budget < 0) return false;
    for (size_t s = 0; s < room.size(); ++s) {
      if (room[s] < heights[i]) continue;
      // Two slots with the same free height are the same choice.
      bool seen = false;
      // With rooms 3, 3, 2 the second 3 is skipped: slot 0 has already failed with the same room.
      for (size_t t = 0; t < s && !seen; ++t) seen = room[t] == room[s];
      if (seen) continue;
      room[s] -= heights[i];
      slotOf[i] = static_cast<int>(s);
      if (Place(i + 1)) return true;
      room[s] += heights[i];
    }
    return false;
  }
};

}  // namespace

std::optional<std::vector<int>> FridgePlan::Pack(const std::vector<int>& capacities, const std::vector<int>& heights,
                                                 long budget) {
  for (int h : heights)
    if (h < 1) return std::nullopt;
  long need = std::accumulate(heights.begin(), heights.end(), 0L);
  long have = 0;
  // A negative capacity counts as 0, so it cannot cancel room in other slots.
  for (int c : capacities) have += std::max(c, 0);
  if (need > have) return std::nullopt;

  std::vector<size_t> order(heights.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return heights[a] > heights[b]; });
  Search search;
  search.room = capacities;
  search.budget = budget;
  for (size_t i : order) search.heights.push_back(heights[i]);
  search.slotOf.assign(heights.size(), -1);
  if (!search.Place(0)) return std::nullopt;
  std::vector<int> result(heights.size(), -1);
  // Heights {1, 3} give the order {1, 0}, so slotOf[0] belongs to item 1.
  for (size_t k = 0; k < order.size(); ++k) result[order[k]] = search.slotOf[k];
  return result;
}
