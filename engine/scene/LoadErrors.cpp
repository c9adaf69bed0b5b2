#include "engine/scene/LoadErrors.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/OneLine.h"

namespace hf {

void LoadErrors::Add(std::string_view file, std::string_view nodePath, std::string_view field,
                     std::string_view problem) {
  std::string line;
  for (std::string_view part : {file, nodePath, field, problem}) {
    if (part.empty()) continue;
    if (!line.empty()) line += ": ";
    line += part;
  }
  AddLine(std::move(line));
}

void LoadErrors::AddMissing(std::string_view file, std::string_view nodePath, std::string_view field,
                            std::string_view problem) {
  Add(file, nodePath, field, problem);
  if (missing_.empty() && !lines_.empty()) missing_ = lines_.back();
}

void LoadErrors::AddLine(std::string line) {
  // Node names, keys and asset names come from the file: one fault stays one line.
  if (HoldsControls(line)) line = EscapeControls(line);
  // A prefab used many times repeats its faults; one line each says it all.
  if (std::find(lines_.begin(), lines_.end(), line) != lines_.end()) return;
  if (log_) Log::Error(line);
  lines_.push_back(std::move(line));
}

namespace {
size_t EditDistance(std::string_view a, std::string_view b) {
  // Two rows of the edit distance table are enough: prev[j] is the cost of turning the first i - 1
  // letters of a into the first j of b.
  std::vector<size_t> prev(b.size() + 1), cur(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) prev[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    cur[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      auto lower = [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); };
      size_t sub = prev[j - 1] + (lower(a[i - 1]) == lower(b[j - 1]) ? 0 : 1);
      cur[j] = std::min({prev[j] + 1, cur[j - 1] + 1, sub});
    }
    std::swap(prev, cur);
  }
  return prev[b.size()];
}
}  // namespace

std::string ClosestName(std::string_view word, const std::vector<std::string>& candidates) {
  std::string best;
  // One above the largest distance accepted: 7 letters give max(2, 2) + 1 = 3, so up to 2 edits
  // pass, and 12 letters allow 4. Of equally close candidates the earliest wins.
  size_t bestDistance = std::max<size_t>(2, word.size() / 3) + 1;
  for (auto& c : candidates) {
    size_t d = EditDistance(word, c);
    // A word that shares nothing with the candidate is no misspelling of it.
    if (d < bestDistance && d < word.size() && d < c.size()) {
      bestDistance = d;
      best = c;
    }
  }
  return best;
}

std::string DidYouMean(std::string_view word, const std::vector<std::string>& candidates) {
  std::string c = ClosestName(word, candidates);
  return c.empty() ? std::string() : " (did you mean " + Quoted(c) + "?)";
}

}  // namespace hf
