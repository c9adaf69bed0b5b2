/*
 * Pairs each new object with a fresh id and a life token.
 */
#include "engine/core/Object.h"

#include <atomic>

namespace hf {

namespace {
std::atomic<uint64_t> g_nextId{1};
}

Object::Object() : life_(std::make_shared<Life>()), instanceId_(g_nextId++) {}
Object::~Object() = default;

}  // namespace hf
