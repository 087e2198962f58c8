#pragma once
// ReplayFile: a frozen recording as a small binary file, and back. The file starts with the
// eight bytes "XTREPLAY" and a version number; everything is little-endian. A file that is
// empty, cut short, of another version or not a replay at all is refused with one line that
// says which, before anything of it is used.
//
//   "XTREPLAY"  u32 version (1)  u32 frames  u64 contact object  f32 x3 contact point
//   u32 names, each: u64 object, u16 length, that many bytes of text
//   frames, each: f64 time, u32 events, body (the subject), u32 near, that many bodies
//   body: u64 object, u32 flags, f32 x3 position, f32 x4 rotation (w x y z),
//         f32 x3 box centre, f32 x3 box half extents, f32 x4 box turn (w x y z)

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/replay/ReplayRecord.h"

namespace engine {

/// A replay file that cannot be read; what() is one line naming the file and the fault.
class ReplayFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ReplayFile {
 public:
  static constexpr std::uint32_t kVersion = 1;
  /// Most frames a file may hold (a minute at 60 steps per second) and most names.
  static constexpr std::uint32_t kMaxFrames = 3600;
  static constexpr std::uint32_t kMaxNames = 4096;
  static constexpr std::size_t kMaxNameLength = 512;

  /// The bytes of `record`'s file.
  static std::string encode(const ReplayRecord& record);
  /// Reads a file's bytes; `label` names it in the message of a ReplayFileError.
  static ReplayRecord decode(std::string_view bytes, const std::string& label);
  /// Reads the file at `file`; throws ReplayFileError (also when it cannot be opened).
  static ReplayRecord read(const std::filesystem::path& file);
  /// Writes `record` to `file`, readable and writable by its owner only; it appears whole or
  /// not at all (written aside, then renamed). False with `error` set on failure.
  static bool write(const std::filesystem::path& file, const ReplayRecord& record, std::string& error);
};

}  // namespace engine
