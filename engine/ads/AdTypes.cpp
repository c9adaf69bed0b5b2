/*
 * Turns advertising modes and kinds into words, and parses a mode back by comparing the text with
 * those same words, so that both directions share one spelling.
 */
#include "engine/ads/AdTypes.h"

namespace hf {

const char* AdModeName(AdMode mode) {
  switch (mode) {
    case AdMode::Fill: return "fill";
    case AdMode::Empty: return "empty";
    case AdMode::Flaky: return "flaky";
    case AdMode::Off: return "off";
  }
  return "?";
}

bool ParseAdMode(std::string_view text, AdMode& out) {
  // A mode absent from this list cannot be parsed, even if AdModeName knows it.
  for (AdMode m : {AdMode::Fill, AdMode::Empty, AdMode::Flaky, AdMode::Off})
    if (text == AdModeName(m)) {
      out = m;
      return true;
    }
  return false;
}

const char* AdKindName(AdKind kind) {
  switch (kind) {
    case AdKind::Interstitial: return "interstitial";
    case AdKind::Rewarded: return "rewarded";
  }
  return "?";
}

}  // namespace hf
