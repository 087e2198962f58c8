/*
 * Writes a crash record out as text, taking the last frame as the moment of contact. Both boxes
 * are described from that frame, while the closest approach is searched for in the frames before
 * it. Gaps are measured between the turned boxes, not between their centres. Without a vehicle in
 * the last frame the box and gap lines are left out, but the taps are still listed.
 */
#include "app/ReplaySummary.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include <glm/gtc/quaternion.hpp>

#include "engine/replay/BoxGap.h"

namespace app {

namespace {

std::string vec(const glm::vec3& v) {
  char s[96];
  std::snprintf(s, sizeof s, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
  return s;
}

// Heading of a box, degrees round the up axis (0 along +z, 90 along +x).
double heading(const engine::RecordedBox& b) {
  // The result runs from -180 to 180, so a box facing along -x reads -90.
  const glm::vec3 forward = glm::normalize(b.turn) * glm::vec3(0, 0, 1);
  return std::atan2(forward.x, forward.z) * 180.0 / 3.14159265358979323846;
}

std::string boxLine(const engine::RecordedBody& b) {
  char s[200];
  std::snprintf(s, sizeof s, "centre %s, half size %s, heading %.1f deg", vec(b.box.centre).c_str(),
                vec(b.box.half).c_str(), heading(b.box));
  return s;
}

// A named object appears in quotes; an unnamed one as the fallback and its id, such as vehicle 7.
std::string nameOr(const engine::ReplayRecord& r, std::uint64_t object, const char* fallback) {
  const std::string& n = r.nameOf(object);
  return n.empty() ? std::string(fallback) + " " + std::to_string(object) : "\"" + n + "\"";
}

}  // namespace

ReplaySummary::Approach ReplaySummary::approach(const engine::ReplayRecord& r) {
  Approach a;
  if (r.frames.size() < 2 || r.contactObject == 0) return a;
  // Starting at infinity lets the first measured gap replace it, however large.
  a.gap = std::numeric_limits<float>::infinity();
  // Stops one short of the end to leave out the contact frame: of 5 frames, 0 to 3 are searched.
  for (std::size_t k = 0; k + 1 < r.frames.size(); ++k) {
    const engine::RecordedBody* v = r.bodyIn(k, r.contactObject);
    // A frame without the vehicle, or without a box for it, is passed over rather than counted as
    // a gap of zero.
    if (!v || !(v->flags & engine::RecordedBody::kHasBox)) continue;
    const float gap = engine::BoxGap::between(r.frames[k].subject.box.oriented(), v->box.oriented()).distance;
    // Strictly less, so the earliest of equal gaps is kept: 0.8, 0.3, 0.3 reports the time of the
    // second.
    if (gap < a.gap) {
      a.gap = gap;
      a.time = r.frames[k].time;
      a.seen = true;
    }
  }
  // Keeps infinity from reaching the caller. A gap of 0 can also mean touching boxes, so check
  // seen first.
  if (!a.seen) a.gap = 0.0f;
  return a;
}

void ReplaySummary::print(const engine::ReplayRecord& r, const std::string& label, std::ostream& out) {
  char line[256];
  out << "replay " << label << "\n";
  if (r.frames.empty()) {
    out << "no frames\n";
    return;
  }
  std::snprintf(line, sizeof line, "recorded: %.2f s in %zu frame%s, %.2f s to %.2f s of the run's clock\n", r.span(),
                r.frames.size(), r.frames.size() == 1 ? "" : "s", r.frames.front().time, r.frames.back().time);
  out << line;
  const engine::RecordedFrame& last = r.frames.back();
  out << "bus: " << nameOr(r, last.subject.object, "object") << "\n";
  // The early return above ensures there is a last frame, so the subtraction cannot wrap round.
  // The lookup may also give back the bus's own body, which the next test treats as no vehicle.
  const engine::RecordedBody* vehicle = r.bodyIn(r.frames.size() - 1, r.contactObject);
  if (!vehicle || vehicle == &last.subject) {
    std::snprintf(line, sizeof line, "contact at %.2f s: no vehicle near the bus in the last frame\n", last.time);
    out << line;
  } else {
    const float gap = engine::BoxGap::between(last.subject.box.oriented(), vehicle->box.oriented()).distance;
    std::snprintf(line, sizeof line, "contact at %.2f s: %s%s\n", last.time, nameOr(r, r.contactObject, "vehicle").c_str(),
                  gap > 0.0f ? " (its box does not touch the bus's: the crash came from another volume)" : "");
    out << line;
    out << "  bus box:     " << boxLine(last.subject) << "\n";
    out << "  vehicle box: " << boxLine(*vehicle) << "\n";
    out << "  boxes met at " << vec(r.contactPoint) << "\n";
    const Approach a = approach(r);
    if (!a.seen) {
      out << "smallest gap before contact: none recorded (the vehicle was beyond the recorded radius until the contact)\n";
    } else {
      std::snprintf(line, sizeof line, "smallest gap before contact: %.2f at %.2f s (%.2f s before the contact)\n", a.gap,
                    a.time, last.time - a.time);
      out << line;
    }
  }
  std::string taps;
  for (const engine::RecordedFrame& f : r.frames)
    if (f.events & engine::RecordedFrame::kTap) {
      // The separator goes before every entry but the first: 1.20 s, 3.45 s.
      std::snprintf(line, sizeof line, "%s%.2f s", taps.empty() ? "" : ", ", f.time);
      taps += line;
    }
  out << "taps: " << (taps.empty() ? "none" : taps) << "\n";
}

}  // namespace app
