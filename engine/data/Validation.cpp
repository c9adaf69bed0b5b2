/*
 * Builds each fault line from the current file name, the node's path if a node is given ("/" for a
 * null one) and the message.
 */
#include "engine/data/Validation.h"

#include "engine/core/Node.h"

namespace hf {

void ValidationReport::Fault(const Node* node, const std::string& message) {
  faults_.push_back(file + ": " + (node ? node->Path() : std::string("/")) + ": " + message);
}

void ValidationReport::Fault(const std::string& message) { faults_.push_back(file + ": " + message); }

}  // namespace hf
