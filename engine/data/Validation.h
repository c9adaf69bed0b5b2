#pragma once
// What `homefix validate` collects: one line per fault in the scene data.

#include <string>
#include <vector>

namespace hf {

class Node;

class ValidationReport {
 public:
  /// The scene file being checked; prefixed to every fault.
  std::string file;
  /// Records "<file>: <node path>: <message>" as one line (control characters escaped).
  void Fault(const Node* node, const std::string& message);
  void Fault(const std::string& message);
  const std::vector<std::string>& Faults() const { return faults_; }
  bool Ok() const { return faults_.empty(); }

 private:
  std::vector<std::string> faults_;
};

}  // namespace hf
