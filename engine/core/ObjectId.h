#pragma once
// The identity of a scene object: a slot in the world's table plus a serial number that is never
// reused in the process, so a handle to a destroyed object (or to an object of an unloaded scene)
// can never point at a newcomer in the same slot.

#include <cstdint>

namespace engine {

/// Slot index and process-unique serial of a GameObject. serial 0 means "no object".
struct ObjectId {
  std::uint32_t index = 0;
  std::uint64_t serial = 0;
  bool operator==(const ObjectId&) const = default;
};

}  // namespace engine
