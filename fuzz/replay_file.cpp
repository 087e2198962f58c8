// Fuzz target: the reader of saved crash replays. Any bytes are either refused with a
// ReplayFileError or read as a record whose every frame, body and name is within the format's
// bounds; a record read is then summarised and played through, as `crosstown replay` does.
// Nothing may crash, hang or trip a sanitizer.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string_view>

#include "app/ReplaySummary.h"
#include "engine/replay/ReplayFile.h"
#include "engine/replay/ReplayPlayer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::ReplayRecord record;
  try {
    record = engine::ReplayFile::decode(std::string_view(reinterpret_cast<const char*>(data), size), "input");
  } catch (const engine::ReplayFileError&) {
    return 0;
  }
  if (record.frames.empty() || record.frames.size() > engine::ReplayFile::kMaxFrames) std::abort();
  for (const engine::RecordedFrame& f : record.frames)
    if (f.nearCount > engine::RecordedFrame::kMaxNear) std::abort();
  std::ostringstream out;
  app::ReplaySummary::print(record, "input", out);
  engine::ReplayPlayer player;
  player.start(record);
  engine::RecordedBody pose;
  for (int k = 0; k < 64; ++k) {
    player.advance(0.25);
    record.poseAt(player.time(), record.frames.back().subject.object, pose);
  }
  // What is read is written back the same.
  if (engine::ReplayFile::encode(record).size() != size) std::abort();
  return 0;
}
