#pragma once
// A localized label: shows the text of its term in the current language on the
// Text of its node, and shows it again at once whenever the language changes
// (also when it is enabled, so a label hidden during a change is right when shown).

#include <string>

#include "engine/core/Component.h"
#include "engine/data/ComponentRegistry.h"

namespace hf {

class Text;

class LocalizedText : public Component {
  HF_COMPONENT(LocalizedText, Component)
  HF_FIELDS(LocalizedText, term, argument)

 public:
  std::string term;
  /// Put in place of "{0}" in the term's text ("Room {0}" with 3 shows "Room 3").
  std::string argument;

  const std::string& Term() const { return term; }
  /// Changes the term and shows its text.
  void SetTerm(std::string t);
  /// Writes the current text into the node's label.
  void Apply();
  Text* Label() const;

  void Validate(ValidationReport& report) const override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace hf
