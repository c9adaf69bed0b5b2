/*
 * Gives each object a fresh life token and a rising id, and counts destructions in process-wide
 * atomics.
 */
#include "engine/core/Object.h"

#include <atomic>

namespace hf {

namespace {
std::atomic<uint64_t> g_nextId{1};
std::atomic<uint64_t> g_destroyed{0};
}  // namespace

Object::Object() : life_(std::make_shared<Life>()), instanceId_(g_nextId++) {}
// The count rises before life_ is released, because members are destroyed after this body.
Object::~Object() { g_destroyed.fetch_add(1, std::memory_order_relaxed); }

uint64_t Object::DestroyedCount() { return g_destroyed.load(std::memory_order_relaxed); }

}  // namespace hf
