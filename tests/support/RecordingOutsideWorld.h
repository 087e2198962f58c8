#pragma once
// The headless outside world of the tests: links and quits recorded as headless, and every screen
// capture asked for remembered, refused as headless (the default) or taken as a device would.

#include <filesystem>
#include <vector>

#include "engine/platform/HeadlessOutsideWorld.h"

namespace testkit {

/// HeadlessOutsideWorld that also remembers each capture asked for.
class RecordingOutsideWorld : public engine::HeadlessOutsideWorld {
 public:
  struct Capture {
    std::filesystem::path file;
    int factor;
  };
  /// True: a capture succeeds without a file written (as on a device, no error logged); false:
  /// it is refused as headless, with its one error-log line.
  bool capturesSucceed = false;

  bool captureScreen(const std::filesystem::path& file, int factor) override {
    captures.push_back({file, factor});
    return capturesSucceed || HeadlessOutsideWorld::captureScreen(file, factor);
  }
  /// The captures asked for, oldest first.
  std::vector<Capture> captures;
};

}  // namespace testkit
