#pragma once
// A list wrapped so that it is stored as {"target":[...]}.

#include <utility>
#include <vector>

#include "engine/data/Reflect.h"

template <class T>
struct Serialization {
  std::vector<T> target;
  Serialization() = default;
  explicit Serialization(std::vector<T> list) : target(std::move(list)) {}
  std::vector<T> ToList() const { return target; }
  HF_RECORD(Serialization, target)
};
