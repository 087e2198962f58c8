/*
 * Turns a replay record into a flat byte string and back, and moves that string to and from disk.
 * The bytes carry no field tags, so encode and decode must name the same fields in the same order,
 * and a change to one needs the same change to the other and a new kVersion. Reading goes through
 * a Reader that checks each value as it takes it and throws ReplayFileError at the first bad one,
 * so a caller gets a whole record or none. Writing reports failure by its return value and a
 * message instead.
 */
#include "engine/replay/ReplayFile.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

namespace engine {

namespace {

// Eight characters with no terminating zero, so decode can step over them as one u64.
constexpr char kMagic[8] = {'X', 'T', 'R', 'E', 'P', 'L', 'A', 'Y'};
// Positions and sizes beyond these are no recording of this game's world.
constexpr float kFarthest = 1.0e7f;

// ---- writing ---------------------------------------------------------------------------------

void putBytes(std::string& out, const void* p, std::size_t n) { out.append(static_cast<const char*>(p), n); }
// The integer writers shift bytes out lowest first, so the file is the same whatever the machine's
// byte order: 0x1234 becomes 34 12.
void putU16(std::string& out, std::uint16_t v) {
  const unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
  putBytes(out, b, 2);
}
void putU32(std::string& out, std::uint32_t v) {
  unsigned char b[4];
  for (int i = 0; i < 4; ++i) b[i] = static_cast<unsigned char>(v >> (8 * i));
  putBytes(out, b, 4);
}
void putU64(std::string& out, std::uint64_t v) {
  unsigned char b[8];
  for (int i = 0; i < 8; ++i) b[i] = static_cast<unsigned char>(v >> (8 * i));
  putBytes(out, b, 8);
}
// Stores the exact bit pattern, so a value comes back unchanged, with no rounding through text.
void putF32(std::string& out, float f) {
  std::uint32_t v;
  std::memcpy(&v, &f, 4);
  putU32(out, v);
}
void putF64(std::string& out, double d) {
  std::uint64_t v;
  std::memcpy(&v, &d, 8);
  putU64(out, v);
}
void putVec(std::string& out, const glm::vec3& v) {
  for (int i = 0; i < 3; ++i) putF32(out, v[i]);
}
// The order w, x, y, z is spelled out here and in Reader::quat, so the file does not depend on how
// glm lays out a quaternion in memory.
void putQuat(std::string& out, const glm::quat& q) {
  putF32(out, q.w);
  putF32(out, q.x);
  putF32(out, q.y);
  putF32(out, q.z);
}
// Takes 80 bytes: 8 for the object, 4 for the flags, 12 for each of three vectors and 16 for each
// of two rotations. The smallest frame size that decode counts with rests on this.
void putBody(std::string& out, const RecordedBody& b) {
  putU64(out, b.object);
  putU32(out, b.flags);
  putVec(out, b.position);
  putQuat(out, b.rotation);
  putVec(out, b.box.centre);
  putVec(out, b.box.half);
  putQuat(out, b.box.turn);
}

// ---- reading ---------------------------------------------------------------------------------

class Reader {
 public:
  // Keeps a view of the bytes and a reference to the label, so both must outlive the reader.
  Reader(std::string_view bytes, const std::string& label) : bytes_(bytes), label_(label) {}
  [[noreturn]] void refuse(const std::string& what) const {
    throw ReplayFileError(label_ + ": " + what);
  }
  // Every read calls this before touching the bytes. As at_ never passes the end, the subtraction
  // cannot wrap, whereas at_ + n could for a huge n.
  void need(std::size_t n, const char* what) {
    if (bytes_.size() - at_ < n)
      refuse("the replay is cut short at byte " + std::to_string(bytes_.size()) + " (in " + what + ")");
  }
  std::uint16_t u16(const char* what) {
    need(2, what);
    const auto* b = reinterpret_cast<const unsigned char*>(bytes_.data() + at_);
    at_ += 2;
    return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
  }
  // Builds the value from the highest byte down, undoing putU32: 78 56 34 12 gives 0x12345678.
  std::uint32_t u32(const char* what) {
    need(4, what);
    const auto* b = reinterpret_cast<const unsigned char*>(bytes_.data() + at_);
    at_ += 4;
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | b[i];
    return v;
  }
  std::uint64_t u64(const char* what) {
    need(8, what);
    const auto* b = reinterpret_cast<const unsigned char*>(bytes_.data() + at_);
    at_ += 8;
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | b[i];
    return v;
  }
  float f32(const char* what) {
    const std::uint32_t v = u32(what);
    float f;
    std::memcpy(&f, &v, 4);
    // NaN compares false with everything, so the range test alone would let it through; isfinite
    // catches it.
    if (!std::isfinite(f) || std::abs(f) > kFarthest) refuse(std::string("a number out of range in ") + what);
    return f;
  }
  double f64(const char* what) {
    const std::uint64_t v = u64(what);
    double d;
    std::memcpy(&d, &v, 8);
    if (!std::isfinite(d) || std::abs(d) > 1.0e12) refuse(std::string("a time out of range in ") + what);
    return d;
  }
  glm::vec3 vec(const char* what) {
    glm::vec3 v;
    for (int i = 0; i < 3; ++i) v[i] = f32(what);
    return v;
  }
  glm::quat quat(const char* what) {
    glm::quat q;
    q.w = f32(what);
    q.x = f32(what);
    q.y = f32(what);
    q.z = f32(what);
    const float len = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
    // The length must be known to be well above zero before the division below. Slight drift is
    // accepted and evened out: (0.9, 0, 0, 0) comes back as (1, 0, 0, 0), while an all-zero
    // rotation is refused.
    if (!(len > 0.5f && len < 2.0f)) refuse(std::string("a rotation that is not a turn in ") + what);
    return q / len;
  }
  RecordedBody body(const char* what) {
    RecordedBody b;
    b.object = u64(what);
    b.flags = u32(what);
    // A bit outside this mask is an error, not ignored, so a new body flag has to be added here
    // before files that use it can be read.
    if (b.flags & ~(RecordedBody::kArmed | RecordedBody::kHasBox)) refuse(std::string("unknown flags in ") + what);
    b.position = vec(what);
    b.rotation = quat(what);
    b.box.centre = vec(what);
    b.box.half = vec(what);
    if (b.box.half.x < 0 || b.box.half.y < 0 || b.box.half.z < 0) refuse(std::string("a box of negative size in ") + what);
    b.box.turn = quat(what);
    return b;
  }
  std::string text(std::size_t n, const char* what) {
    need(n, what);
    std::string s(bytes_.substr(at_, n));
    at_ += n;
    // Read as unsigned so that bytes from 0x80 up do not turn negative and look like control
    // characters; UTF-8 names pass.
    for (unsigned char c : s)
      if (c < 0x20 || c == 0x7f) refuse(std::string("a control character in ") + what);
    return s;
  }
  bool atEnd() const { return at_ == bytes_.size(); }
  std::size_t at() const { return at_; }

 private:
  std::string_view bytes_;
  const std::string& label_;
  std::size_t at_ = 0;
};

}  // namespace

// Does not check the record against the reader's limits: decode refuses zero frames, more than
// kMaxFrames frames or kMaxNames names, and numbers out of range, so the caller must stay within
// them.
std::string ReplayFile::encode(const ReplayRecord& record) {
  std::string out;
  // Only an estimate, to save regrowth: a frame with four near bodies takes 96 + 4 * 80 = 416
  // bytes, within the 420 allowed here. More bodies or long names just make the string grow.
  out.reserve(64 + record.frames.size() * (100 + 80 * 4));
  putBytes(out, kMagic, sizeof kMagic);
  putU32(out, kVersion);
  putU32(out, static_cast<std::uint32_t>(record.frames.size()));
  putU64(out, record.contactObject);
  putVec(out, record.contactPoint);
  putU32(out, static_cast<std::uint32_t>(record.names.size()));
  for (const RecordedName& n : record.names) {
    // Cut to the longest name decode accepts; the length counts bytes, not characters.
    const std::size_t length = std::min(n.name.size(), kMaxNameLength);
    putU64(out, n.object);
    putU16(out, static_cast<std::uint16_t>(length));
    putBytes(out, n.name.data(), length);
  }
  for (const RecordedFrame& f : record.frames) {
    putF64(out, f.time);
    putU32(out, f.events);
    putBody(out, f.subject);
    // The count written is the clamped one, so it matches the bodies that follow and the loop
    // stays inside f.near.
    const std::uint32_t n = std::min<std::uint32_t>(f.nearCount, RecordedFrame::kMaxNear);
    putU32(out, n);
    for (std::uint32_t k = 0; k < n; ++k) putBody(out, f.near[k]);
  }
  return out;
}

ReplayRecord ReplayFile::decode(std::string_view bytes, const std::string& label) {
  Reader in(bytes, label);
  if (bytes.empty()) in.refuse("the file is empty, not a replay");
  // The size is tested first so that memcmp cannot read past a short file.
  if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
    in.refuse("not a replay (it does not start with XTREPLAY)");
  ReplayRecord record;
  (void)in.u64("the header");  // the magic, checked above
  const std::uint32_t version = in.u32("the header");
  // Checked before any later field, since another version may lay them out differently.
  if (version != kVersion)
    in.refuse("a replay of version " + std::to_string(version) + "; this game reads version " + std::to_string(kVersion));
  const std::uint32_t frames = in.u32("the header");
  if (frames == 0) in.refuse("a replay with no frames");
  if (frames > kMaxFrames) in.refuse("a replay of " + std::to_string(frames) + " frames, more than the " + std::to_string(kMaxFrames) + " a replay holds");
  record.contactObject = in.u64("the header");
  record.contactPoint = in.vec("the header");
  const std::uint32_t names = in.u32("the name table");
  // Bounding the count here also bounds the reserve below, whatever the file claims.
  if (names > kMaxNames) in.refuse("a replay naming " + std::to_string(names) + " objects, more than " + std::to_string(kMaxNames));
  record.names.reserve(names);
  for (std::uint32_t k = 0; k < names; ++k) {
    RecordedName n;
    n.object = in.u64("the name table");
    const std::uint16_t length = in.u16("the name table");
    if (length > kMaxNameLength) in.refuse("a name longer than " + std::to_string(kMaxNameLength) + " bytes");
    n.name = in.text(length, "the name table");
    record.names.push_back(std::move(n));
  }
  // Each frame takes at least 96 bytes: a count that the rest of the file cannot hold is refused
  // before anything is reserved for it.
  if ((bytes.size() - in.at()) / 96 < frames) in.refuse("the replay is cut short: it promises " + std::to_string(frames) + " frames");
  record.frames.resize(frames);
  for (std::uint32_t k = 0; k < frames; ++k) {
    const std::string where = "frame " + std::to_string(k + 1) + " of " + std::to_string(frames);
    RecordedFrame& f = record.frames[k];
    f.time = in.f64(where.c_str());
    // Equal times in neighbouring frames are accepted; only a step back is refused.
    if (k > 0 && f.time < record.frames[k - 1].time) in.refuse("time runs backwards in " + where);
    f.events = in.u32(where.c_str());
    if (f.events & ~RecordedFrame::kTap) in.refuse("unknown events in " + where);
    f.subject = in.body(where.c_str());
    if (f.subject.object == 0) in.refuse("no subject in " + where);
    f.nearCount = in.u32(where.c_str());
    // Must come before the loop, which indexes f.near with a count taken from the file.
    if (f.nearCount > RecordedFrame::kMaxNear)
      in.refuse(std::to_string(f.nearCount) + " bodies in " + where + ", more than " + std::to_string(RecordedFrame::kMaxNear));
    for (std::uint32_t n = 0; n < f.nearCount; ++n) f.near[n] = in.body(where.c_str());
  }
  if (!in.atEnd()) in.refuse("bytes after the last frame: not a replay this game wrote");
  return record;
}

ReplayRecord ReplayFile::read(const std::filesystem::path& file) {
  std::error_code ec;
  // Opening a folder as a stream can succeed on some systems and fail only on reading, so it is
  // told apart first. A missing path gives false here and is reported by the open below.
  if (std::filesystem::is_directory(file, ec)) throw ReplayFileError(file.string() + ": a folder, not a replay file");
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ReplayFileError(file.string() + ": cannot be opened");
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw ReplayFileError(file.string() + ": cannot be read");
  return decode(bytes, file.string());
}

// Builds the file under a second name beside the target and renames it at the end, so a failed
// write leaves an earlier replay at that path as it was. Returns false with the reason in `error`,
// which is left untouched on success.
bool ReplayFile::write(const std::filesystem::path& file, const ReplayRecord& record, std::string& error) {
  const std::string bytes = encode(record);
  std::filesystem::path partial = file;
  partial += ".partial";
  std::error_code ec;
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    if (!out) {
      error = "cannot write " + partial.string();
      return false;
    }
    // Owner-only before anything is in it.
    std::filesystem::permissions(partial, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::replace, ec);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Pushes buffered bytes out now, so that a full disk shows in the stream state tested next and
    // not unnoticed in the destructor.
    out.flush();
    if (!out) {
      // Closed before the removal because some systems will not delete an open file.
      out.close();
      std::filesystem::remove(partial, ec);
      error = "cannot write " + partial.string();
      return false;
    }
  }
  // Comes after the inner block so that the stream is closed by then. The partial file shares the
  // target's folder, which keeps this a rename within one directory.
  std::filesystem::rename(partial, file, ec);
  if (ec) {
    std::filesystem::remove(partial, ec);
    error = "cannot put the replay in place as " + file.string();
    return false;
  }
  return true;
}

}  // namespace engine
