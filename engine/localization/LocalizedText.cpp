/*
 * Shows a term's text on the Text component of the same node. Enabling registers the label with
 * Localization, which then calls Apply on language changes; disabling removes it.
 */
#include "engine/localization/LocalizedText.h"

#include "engine/core/Log.h"
#include "engine/data/Validation.h"
#include "engine/localization/Localization.h"
#include "engine/ui/Text.h"

namespace hf {

HF_REGISTER_COMPONENT(LocalizedText)

Text* LocalizedText::Label() const { return GetNode() ? GetNode()->GetComponent<Text>() : nullptr; }

void LocalizedText::SetTerm(std::string t) {
  term = std::move(t);
  // A disabled label only stores the term; OnEnable shows it later.
  if (IsActiveAndEnabled()) Apply();
}

void LocalizedText::Apply() {
  Text* label = Label();
  if (!label) {
    Log::ErrorOnce((GetNode() ? GetNode()->Path() : std::string("?")) + ": LocalizedText: no Text on the node");
    return;
  }
  // With no term, the Text keeps whatever it already shows.
  if (term.empty()) return;
  std::string text = Localization::GetText(term);
  // Only the first "{0}" is replaced: in "Room {0}" it is found at 5, and its three characters
  // give way to the argument.
  if (size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, argument);
  label->SetText(text);
}

void LocalizedText::OnEnable() {
  Localization::AddLabel(this);
  Apply();
}

void LocalizedText::OnDisable() { Localization::RemoveLabel(this); }

void LocalizedText::Validate(ValidationReport& report) const {
  if (!Label()) report.Fault(GetNode(), "LocalizedText: the node has no Text to show the term on");
  if (term.empty()) report.Fault(GetNode(), "LocalizedText: term is empty");
  else if (!Localization::HasTerm(term))
    report.Fault(GetNode(), "LocalizedText: term \"" + term + "\" is not in the localization table");
}

}  // namespace hf
