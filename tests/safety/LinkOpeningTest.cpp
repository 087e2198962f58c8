// External links leave the game only as http or https, and only as one argument to the opener:
// a link carrying shell syntax opens that link (or nothing) and runs nothing else.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/HeadlessOutsideWorld.h"
#include "engine/platform/OutsideWorld.h"
#include "tests/support/TempFolder.h"
#ifdef CROSSTOWN_TEST_DESKTOP_OUTSIDE
#include "app/desktop/DesktopOutsideWorld.h"
#endif

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

TEST(OpenableUrl, OnlyHttpAndHttpsLinksWithoutControlCharacters) {
  const struct {
    std::string url;
    bool openable;
  } cases[] = {
      {"https://example.org/", true},
      {"http://example.org/privacy?lang=en#top", true},
      {"https://x; rm -rf ~", true},  // odd but harmless as a single argument: the browser gets it
      {"https://x$(touch /tmp/pwned)", true},
      {"", false},
      {"example.org", false},
      {"$(touch /tmp/pwned)", false},
      {"`touch /tmp/pwned`", false},
      {"; rm -rf ~", false},
      {"--help", false},  // would read as the opener's own option
      {"-https://example.org", false},
      {" https://example.org", false},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"ftp://example.org/", false},
      {"mailto:a@example.org", false},
      {"market://details?id=x", false},
      {"https:/example.org", false},
      {"https//example.org", false},
      {"https://example.org/\nrm -rf ~", false},
      {"https://example.org/\r", false},
      {std::string("https://example.org/\0; rm -rf ~", 31), false},
      {"https://example.org/\x7f", false},
      {"https://example.org/\x1b]0;title\x07", false},
  };
  for (const auto& c : cases) EXPECT_EQ(engine::isOpenableUrl(c.url), c.openable) << c.url;
}

TEST(HeadlessOutsideWorld, LogsWhatWouldOpenAndRefusesTheRestAndRunsNothing) {
  testkit::TempFolder folder;
  const fs::path marker = folder.path() / "pwned";
  engine::Log log;
  engine::HeadlessOutsideWorld outside(&log);
  outside.openUrl("https://x; touch " + marker.string());
  outside.openUrl("$(touch " + marker.string() + ")");
  outside.openUrl("file://" + marker.string());

  EXPECT_EQ(outside.openedUrls().size(), 3u) << "every request is recorded, refused ones too";
  ASSERT_EQ(log.lines().size(), 3u);
  EXPECT_EQ(log.lines()[0].level, engine::LogLine::Level::Info);
  EXPECT_EQ(log.lines()[0].text, "open link: https://x; touch " + marker.string());
  EXPECT_EQ(log.lines()[1].level, engine::LogLine::Level::Error);
  EXPECT_EQ(log.lines()[2].level, engine::LogLine::Level::Error);
  EXPECT_FALSE(fs::exists(marker));
}

#ifdef CROSSTOWN_TEST_DESKTOP_OUTSIDE
// A stand-in for xdg-open that appends its argument count and arguments to a file.
class RecordingOpener {
 public:
  explicit RecordingOpener(const fs::path& dir) : program_(dir / "opener"), record_(dir / "opened.txt") {
    std::ofstream(program_) << "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } >> '"
                            << record_.string() << "'\n";
    fs::permissions(program_, fs::perms::owner_all);
  }
  const fs::path& program() const { return program_; }
  /// The lines recorded once `lines` of them are there (the opener runs detached), or what is
  /// there after ten seconds.
  std::vector<std::string> waitFor(std::size_t lines) const {
    std::vector<std::string> out;
    for (int i = 0; i < 1000; ++i) {
      out.clear();
      std::ifstream in(record_);
      for (std::string l; std::getline(in, l);) out.push_back(l);
      if (out.size() >= lines) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return out;
  }

 private:
  fs::path program_, record_;
};

// The window's outside world with the stand-in opener, and a file that shell syntax in a link
// would create if anything ran it.
class DesktopLinks : public ::testing::Test {
 protected:
  void SetUp() override { outside.setOpener(opener.program().string()); }
  testkit::TempFolder folder;
  const fs::path marker = folder.path() / "pwned";
  RecordingOpener opener{folder.path()};
  engine::Log log;
  app::DesktopOutsideWorld outside{&log};
};

TEST_F(DesktopLinks, LinkReachesTheOpenerAsOneArgumentAndNoShellRunsIt) {
  const std::string hostile = "https://x; touch " + marker.string() + " $(touch " + marker.string() + ") `touch " +
                              marker.string() + "` | touch " + marker.string();
  outside.openUrl(hostile);
  EXPECT_THAT(opener.waitFor(2), ElementsAre("1", hostile));
  EXPECT_FALSE(fs::exists(marker));
  EXPECT_THAT(outside.openedUrls(), ElementsAre(hostile));
}

TEST_F(DesktopLinks, RefusedLinksNeverReachTheOpener) {
  const std::vector<std::string> refused = {"$(touch " + marker.string() + ")", "--version", "file://" + marker.string(),
                                            "https://x\n; touch " + marker.string()};
  for (const std::string& url : refused)
    outside.openUrl(url);
  EXPECT_TRUE(outside.openedUrls().empty());
  EXPECT_EQ(log.errorCount(), 4u);
  // The refusals happen before anything starts; a link opened after them is the only one recorded.
  outside.openUrl("https://example.org/");
  EXPECT_THAT(opener.waitFor(2), ElementsAre("1", "https://example.org/"));
  EXPECT_FALSE(fs::exists(marker));
}
#endif

}  // namespace
