// Replay files: what is written reads back the same, and a damaged or foreign file is refused
// with one line naming the fault.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include <glm/gtc/quaternion.hpp>

#include "engine/replay/ReplayFile.h"

namespace engine::tests {
namespace {

// Builds one small record in memory and uses it for every check on the replay format. Encoding and
// decoding it must give back the same values; altered copies of the encoded bytes must raise
// ReplayFileError; and writing it to disk must leave one complete file with tight permissions.
// Frame k has k near bodies, so the sample covers a frame with none, one with a single body and
// one with two. Flags, events and poses differ between frames, so values stored in the wrong place
// show up.
ReplayRecord sample() {
  ReplayRecord r;
  r.contactObject = 42;
  r.contactPoint = {1.5f, 0.25f, -3.0f};
  r.names = {{7, "CARS/Bus"}, {42, "Level1Traffic/Car 3"}};
  r.frames.resize(3);
  for (std::size_t k = 0; k < 3; ++k) {
    RecordedFrame& f = r.frames[k];
    f.time = 20.0 + k / 30.0;
    f.events = k == 0 ? RecordedFrame::kTap : 0;
    f.subject.object = 7;
    f.subject.flags = RecordedBody::kHasBox;
    f.subject.position = {0, 0, k * 0.5f};
    f.subject.rotation = glm::angleAxis(0.3f * k, glm::vec3(0, 1, 0));
    f.subject.box = {{0, 1, k * 0.5f}, {1, 1, 2}, f.subject.rotation};
    f.nearCount = static_cast<std::uint32_t>(k);
    for (std::size_t n = 0; n < k; ++n) {
      f.near[n].object = 42 + n;
      f.near[n].flags = RecordedBody::kHasBox | (n ? 0 : RecordedBody::kArmed);
      f.near[n].position = {3.0f - k, 0, 0};
      f.near[n].box = {{3.0f - k, 1, 0}, {1, 1, 2}, glm::quat(1, 0, 0, 0)};
    }
  }
  return r;
}

TEST(ReplayFileTest, ReadsBackWhatWasWritten) {
  const ReplayRecord a = sample();
  const ReplayRecord b = ReplayFile::decode(ReplayFile::encode(a), "sample");
  ASSERT_EQ(b.frames.size(), a.frames.size());
  EXPECT_EQ(b.contactObject, 42u);
  EXPECT_EQ(b.contactPoint, a.contactPoint);
  EXPECT_EQ(b.nameOf(42), "Level1Traffic/Car 3");
  for (std::size_t k = 0; k < a.frames.size(); ++k) {
    // Times must survive bit for bit, while the rotation below is allowed a small error.
    EXPECT_EQ(b.frames[k].time, a.frames[k].time);
    EXPECT_EQ(b.frames[k].events, a.frames[k].events);
    EXPECT_EQ(b.frames[k].nearCount, a.frames[k].nearCount);
    EXPECT_EQ(b.frames[k].subject.box.centre, a.frames[k].subject.box.centre);
    EXPECT_NEAR(b.frames[k].subject.rotation.y, a.frames[k].subject.rotation.y, 1e-6f);
    for (std::size_t n = 0; n < a.frames[k].nearCount; ++n) {
      EXPECT_EQ(b.frames[k].near[n].object, a.frames[k].near[n].object);
      EXPECT_EQ(b.frames[k].near[n].flags, a.frames[k].near[n].flags);
    }
  }
}

TEST(ReplayFileTest, RefusesDamagedAndForeignFiles) {
  const std::string good = ReplayFile::encode(sample());
  // Overwrites bytes in place from the given offset, so the length stays that of the good file and
  // the fault is in the value, not the size. With offset 12 and four bytes, bytes 12 to 15 change.
  auto with = [&](std::size_t at, std::string bytes) {
    std::string s = good;
    s.replace(at, bytes.size(), bytes);
    return s;
  };
  // The length is given because the literal starts with zero bytes; without it the string would
  // end at the first one and come out empty. The same holds for the four-byte patches in the
  // table.
  const std::string nan("\x00\x00\xc0\x7f", 4);
  struct Case {
    const char* what;
    std::string bytes;
    const char* says;
  };
  const Case cases[] = {
      {"empty", "", "empty"},
      {"not a replay", "PNG\x89 and then some bytes of a picture", "not a replay"},
      {"a replay's name only", "XTREP", "not a replay"},
      {"another version", with(8, std::string("\x02\x00\x00\x00", 4)), "version 2"},
      {"no frames", with(12, std::string("\x00\x00\x00\x00", 4)), "no frames"},
      {"a huge frame count", with(12, std::string("\xff\xff\xff\x7f", 4)), "frames"},
      {"cut in the header", good.substr(0, 20), "cut short"},
      {"cut in a frame", good.substr(0, good.size() - 7), "cut short"},
      {"bytes after the end", good + "x", "after the last frame"},
      {"a contact point that is no number", with(24, nan), "out of range"},
  };
  for (const Case& c : cases) {
    try {
      // A call that returns is a failure in itself. An exception of another type is not caught
      // here and ends the test, so the type of the error is part of the rule.
      ReplayFile::decode(c.bytes, "crash.replay");
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const ReplayFileError& e) {
      const std::string m = e.what();
      // Searching backwards from position 0 can match at the start alone, so this tests that the
      // message begins with the file's name.
      EXPECT_EQ(m.rfind("crash.replay: ", 0), 0u) << c.what << ": " << m;
      EXPECT_NE(m.find(c.says), std::string::npos) << c.what << ": " << m;
      EXPECT_EQ(m.find('\n'), std::string::npos) << c.what << ": one line";
    }
  }
}

TEST(ReplayFileTest, WritesAnOwnerOnlyFileWhole) {
  // The process id keeps test runs going on at the same time out of each other's directory.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("replay-file-test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::filesystem::path file = dir / "Crash1.replay";
  std::string error;
  ASSERT_TRUE(ReplayFile::write(file, sample(), error)) << error;
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  // The mask drops the file type bits of st_mode and leaves the permissions: read and write for
  // the owner, nothing for group or others.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // A leftover under the .partial name would mean the write was not finished off.
  EXPECT_FALSE(std::filesystem::exists(dir / "Crash1.replay.partial"));
  EXPECT_EQ(ReplayFile::read(file).frames.size(), 3u);
  // The parent directory does not exist, and write reports that through its return value and the
  // error text, whereas read throws.
  EXPECT_FALSE(ReplayFile::write(dir / "missing" / "x.replay", sample(), error));
  EXPECT_NE(error.find("cannot write"), std::string::npos);
  EXPECT_THROW(ReplayFile::read(dir / "absent.replay"), ReplayFileError);
  // A directory exists and has a path like a file's, but must be refused with the same error type.
  EXPECT_THROW(ReplayFile::read(dir), ReplayFileError);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine::tests
