#include "engine/data/Validation.h"

#include "engine/core/Node.h"
#include "engine/core/OneLine.h"

namespace hf {

void ValidationReport::Fault(const Node* node, const std::string& message) {
  Fault((node ? node->Path() : std::string("/")) + ": " + message);
}

void ValidationReport::Fault(const std::string& message) {
  // Node paths and the names a check quotes come from the scene: one fault stays one line.
  faults_.push_back(EscapeControls(file + ": " + message));
}

}  // namespace hf
