/*
 * Collects one position and one gap per crash while a session runs, then turns them into a picture
 * in a single pass at the end. note() reads the recorder's frozen frames and fills the lists that
 * closeness(), spots() and write() later read without changing them. write() fixes the shown
 * stretch of route first, derives the strip layout and scale from it, and then paints back to
 * front: scene meshes, veil, route line, crash dots, waypoint rings, colour scale. Meshes come
 * from the world as it stands when write() is called, while crash positions come from the earlier
 * notes.
 */
#include "app/CrashMap.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/media/MeshRenderer.h"
#include "engine/replay/BoxGap.h"
#include "game/replay/CrashRecorder.h"
#include "game/vehicle/CarClass.h"
#include "game/vehicle/EnemyScript.h"

// A private copy of the PNG writer: the headless program has no renderer to share one with.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace app {

namespace {

// 3 x 5 digits, one row of three bits per line, top first.
constexpr std::array<std::array<std::uint8_t, 5>, 10> kDigits = {{
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
}};

// Channels run from 0 to 1. Values above 1 may be passed in, as brightened mesh colours can be;
// Canvas::set() clamps them while blending.
struct Rgb {
  float r, g, b;
};

// An RGB pixel buffer, three bytes per pixel and row 0 at the top, so y grows downwards. The shape
// methods work out coverage at pixel centres, hence the + 0.5f, and put their pixels down through
// set(), which makes the clip rectangle apply to them all.
class Canvas {
 public:
  Canvas(int w, int h, Rgb fill) : w_(w), h_(h), px_(static_cast<std::size_t>(w) * h * 3) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) set(x, y, fill, 1.0f);
    unclip();
  }
  /// Drawing reaches only pixels in [x0, x1) x [y0, y1) until unclip().
  void clip(int x0, int y0, int x1, int y1) { clip_ = {std::max(0, x0), std::max(0, y0), std::min(w_, x1), std::min(h_, y1)}; }
  void unclip() { clip_ = {0, 0, w_, h_}; }
  // The clip test doubles as the bounds check on px_: clip() intersects its rectangle with the
  // canvas, so shapes may pass coordinates that are negative or past the edge. Any new way of
  // setting clip_ has to keep it inside the canvas.
  void set(int x, int y, Rgb c, float alpha) {
    if (x < clip_[0] || y < clip_[1] || x >= clip_[2] || y >= clip_[3]) return;
    unsigned char* p = &px_[(static_cast<std::size_t>(y) * w_ + x) * 3];
    const float in[3] = {c.r, c.g, c.b};
    for (int i = 0; i < 3; ++i) {
      // Ordinary "over" blending: the old value keeps 1 - alpha of its weight. A channel at 200
      // under black with alpha 0.35 becomes 130.
      const float v = p[i] / 255.0f * (1.0f - alpha) + std::clamp(in[i], 0.0f, 1.0f) * alpha;
      p[i] = static_cast<unsigned char>(std::lround(v * 255.0f));
    }
  }
  // A convex polygon (corners in order), filled.
  void polygon(const std::array<glm::vec2, 4>& c, Rgb colour, float alpha) {
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const glm::vec2& p : c) {
      x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    // The corners' bounding box, cut to the canvas, limits the pixels tested, so a mesh reaching
    // far outside the picture costs no more than the picture's own pixels.
    const int ix0 = std::max(0, static_cast<int>(std::floor(x0))), ix1 = std::min(w_ - 1, static_cast<int>(std::ceil(x1)));
    const int iy0 = std::max(0, static_cast<int>(std::floor(y0))), iy1 = std::min(h_ - 1, static_cast<int>(std::ceil(y1)));
    for (int y = iy0; y <= iy1; ++y)
      for (int x = ix0; x <= ix1; ++x) {
        const glm::vec2 p(x + 0.5f, y + 0.5f);
        int sign = 0;
        bool inside = true;
        for (int k = 0; k < 4 && inside; ++k) {
          const glm::vec2 a = c[k], b = c[(k + 1) % 4];
          // The cross product's sign tells on which side of edge a-b the pixel centre lies. Inside
          // a convex shape the sign agrees for all four edges, whichever way round the corners
          // run, so mirrored or turned meshes need no reordering. Zero means exactly on the edge's
          // line and counts for either side.
          const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
          const int s = cross > 0 ? 1 : cross < 0 ? -1 : 0;
          if (s != 0) {
            if (sign != 0 && s != sign) inside = false;
            sign = s;
          }
        }
        if (inside) set(x, y, colour, alpha);
      }
  }
  void disc(glm::vec2 centre, float radius, Rgb colour, float alpha) {
    for (int y = static_cast<int>(centre.y - radius - 1); y <= static_cast<int>(centre.y + radius + 1); ++y)
      for (int x = static_cast<int>(centre.x - radius - 1); x <= static_cast<int>(centre.x + radius + 1); ++x) {
        const float d = glm::length(glm::vec2(x + 0.5f, y + 0.5f) - centre);
        // Softens the rim: full alpha up to half a pixel inside the radius, falling to half of it
        // at the radius itself. With radius 5, a pixel centre at distance 4.8 gets 0.7 of alpha.
        if (d <= radius) set(x, y, colour, alpha * std::clamp(radius - d + 0.5f, 0.0f, 1.0f));
      }
  }
  void ring(glm::vec2 centre, float radius, float width, Rgb colour) {
    for (int y = static_cast<int>(centre.y - radius - width); y <= static_cast<int>(centre.y + radius + width); ++y)
      for (int x = static_cast<int>(centre.x - radius - width); x <= static_cast<int>(centre.x + radius + width); ++x) {
        // Distance from the circle's middle line, so the band reaches width / 2 to either side of
        // the radius.
        const float d = std::abs(glm::length(glm::vec2(x + 0.5f, y + 0.5f) - centre) - radius);
        if (d <= width * 0.5f) set(x, y, colour, 1.0f);
      }
  }
  // Digits of `n`, each `scale` pixels per font dot, centred on `centre`, with a dark edge.
  void number(int n, glm::vec2 centre, int scale, Rgb colour) {
    // `n` must not be negative: a minus sign has no glyph, and the character is used directly as
    // an index into kDigits. The callers pass waypoint indices and crash counts.
    const std::string text = std::to_string(n);
    // Each digit takes three font dots and a blank one, less the blank after the last. "12" at
    // scale 3 is 2 * 12 - 3 = 21 pixels wide and 15 high.
    const int w = static_cast<int>(text.size()) * 4 * scale - scale, h = 5 * scale;
    const int left = static_cast<int>(centre.x) - w / 2, top = static_cast<int>(centre.y) - h / 2;
    // The dark edges of all digits go down before any digit's body. In a single pass, the edge of
    // one dot would paint over the lit dots already drawn beside it.
    for (int pass = 0; pass < 2; ++pass)
      for (std::size_t i = 0; i < text.size(); ++i) {
        const auto& glyph = kDigits[static_cast<std::size_t>(text[i] - '0')];
        for (int row = 0; row < 5; ++row)
          for (int col = 0; col < 3; ++col) {
            // Bit 4 is the left column, 2 the middle and 1 the right, so a row of 6 lights the
            // left two dots.
            if (!(glyph[row] & (4 >> col))) continue;
            const int x = left + static_cast<int>(i) * 4 * scale + col * scale, y = top + row * scale;
            for (int dy = -1; dy <= scale; ++dy)
              for (int dx = -1; dx <= scale; ++dx) {
                const bool core = dx >= 0 && dy >= 0 && dx < scale && dy < scale;
                if (pass == 0 && !core) set(x + dx, y + dy, {0.05f, 0.05f, 0.08f}, 1.0f);
                if (pass == 1 && core) set(x + dx, y + dy, colour, 1.0f);
              }
          }
      }
  }
  bool write(const std::filesystem::path& file) const {
    return stbi_write_png(file.c_str(), w_, h_, 3, px_.data(), w_ * 3) != 0;
  }
  int width() const { return w_; }
  int height() const { return h_; }

 private:
  int w_, h_;
  std::vector<unsigned char> px_;
  std::array<int, 4> clip_{};
};

// From cool to hot: blue, cyan, yellow, orange, red, for t in 0..1.
Rgb heat(float t) {
  static const Rgb stops[] = {{0.2f, 0.4f, 1.0f}, {0.1f, 0.9f, 0.9f}, {1.0f, 0.95f, 0.2f}, {1.0f, 0.55f, 0.1f}, {0.9f, 0.1f, 0.1f}};
  // Five stops make four segments: the whole part picks the segment, the fraction blends within
  // it. For t = 0.6 this gives 2.4, so 40 % of the way from yellow to orange. At t = 1 the index
  // is held at 3 with a fraction of 1, which yields the last stop without reading past it.
  t = std::clamp(t, 0.0f, 1.0f) * 4.0f;
  const int i = std::min(3, static_cast<int>(t));
  const float f = t - static_cast<float>(i);
  return {stops[i].r + (stops[i + 1].r - stops[i].r) * f, stops[i].g + (stops[i + 1].g - stops[i].g) * f,
          stops[i].b + (stops[i + 1].b - stops[i].b) * f};
}

bool underVehicle(const engine::GameObject& o) {
  // Climbs from the object itself to the root, because the mesh may sit on a child while the
  // vehicle's script sits on an ancestor.
  for (const engine::GameObject* p = &o; p; p = p->parent())
    if (p->getComponent<game::EnemyScript>() || p->getComponent<game::CarClass>()) return true;
  return false;
}

}  // namespace

std::string CrashMap::cannotWrite(const std::filesystem::path& file) {
  const std::string name = file.string();
  if (file.empty()) return "--crash-map needs a file name";
  if (file.extension() != ".png") return "the crash map " + name + " must be a .png file";
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) return "cannot write the crash map " + name + ": it is a folder";
  // A bare name such as "map.png" has no parent path; it stands for the current folder.
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  if (!std::filesystem::is_directory(folder, ec))
    return "cannot write the crash map " + name + ": the folder " + folder.string() + " does not exist";
  // A file made and removed again in the folder is the only sure test (permission bits say
  // nothing of a read-only mount, and nothing at all to the superuser).
  const std::filesystem::path probe = folder / (".crash-map-probe-" + std::to_string(::getpid()));
  // O_EXCL makes the open fail if the name is already taken, so the unlink below can only remove a
  // file created here. The process id in the name keeps two programs testing the same folder
  // apart.
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
  if (fd < 0)
    return "cannot write the crash map " + name + ": the folder " + folder.string() + " is not writable (" +
           std::strerror(errno) + ")";
  ::close(fd);
  ::unlink(probe.c_str());
  return "";
}

// Call once per frozen crash; a second call would count it again. An empty record is passed over
// entirely, otherwise one entry goes into both crashes_ and lastGaps_, and closeness() relies on
// the two staying equal in length.
void CrashMap::note(const engine::World& world, const game::CrashRecorder& recorder) {
  const engine::ReplayRecord& r = recorder.frozen();
  if (r.empty()) return;
  crashes_.push_back(r.frames.back().subject.position);
  const std::size_t last = r.frames.size() - 1;
  const engine::RecordedBody* now = r.bodyIn(last, r.contactObject);
  const std::size_t earlier = r.frameAt(r.contactTime() - 0.1 - 1e-6);  // a tenth of a second before
  const engine::RecordedBody* before = earlier < last ? r.bodyIn(earlier, r.contactObject) : nullptr;
  // A contact object missing from the last frame counts as apart too, since no touch can be shown
  // for it.
  if (!now || engine::BoxGap::between(r.frames[last].subject.box.oriented(), now->box.oriented()).distance > 0.0f) ++apart_;
  // The -1 marks a crash without an earlier gap: either the vehicle was not in that earlier frame,
  // or there is no frame before the last one to look at. closeness() leaves these out of the
  // median and reports their number.
  lastGaps_.push_back(before ? engine::BoxGap::between(r.frames[earlier].subject.box.oriented(), before->box.oriented()).distance
                             : -1.0f);
  // The route is copied once and kept; as long as no waypoints were found, the next crash tries
  // again.
  if (!waypoints_.empty()) return;
  if (auto car = world.findObjectOfType<game::CarClass>(); car && car->Targets)
    for (std::size_t k = 0; k < car->Targets->childCount(); ++k) waypoints_.push_back(car->Targets->child(k).position());
}

std::string CrashMap::closeness() const {
  std::vector<float> gaps;
  for (float g : lastGaps_)
    if (g >= 0.0f) gaps.push_back(g);
  std::sort(gaps.begin(), gaps.end());
  char line[240];
  std::snprintf(line, sizeof line,
                "crash boxes: %zu of %zu touched at the contact; their gap 0.1 s before: median %.2f, "
                "largest %.2f, %zu with the vehicle not yet in view",
                crashes_.size() - static_cast<std::size_t>(apart_), crashes_.size(),
                gaps.empty() ? 0.0f : gaps[gaps.size() / 2], gaps.empty() ? 0.0f : gaps.back(), lastGaps_.size() - gaps.size());
  return line;
}

std::vector<CrashMap::Spot> CrashMap::spots() const {
  // Keyed by square grid cell on the ground plane; height plays no part. Each cell holds the sum
  // of its positions and their count, so a spot ends up at the average of its crashes, not at the
  // cell's centre.
  std::map<std::pair<int, int>, std::pair<glm::vec3, int>> cells;
  for (const glm::vec3& c : crashes_) {
    // floor() rather than a plain cast, which rounds towards zero and would merge the cells on
    // both sides of it: x = -0.5 belongs to cell -1, x = 0.5 to cell 0.
    auto& cell = cells[{static_cast<int>(std::floor(c.x / kSpot)), static_cast<int>(std::floor(c.z / kSpot))}];
    cell.first += c;
    ++cell.second;
  }
  std::vector<Spot> out;
  for (const auto& [key, cell] : cells) out.push_back({cell.first / static_cast<float>(cell.second), cell.second});
  // Stable, so spots with equal counts keep the map's cell order and the same crashes give the
  // same list.
  std::stable_sort(out.begin(), out.end(), [](const Spot& a, const Spot& b) { return a.count > b.count; });
  return out;
}

bool CrashMap::write(const engine::World& world, const std::filesystem::path& file, std::string& error) const {
  // The route shown runs from its start to a few waypoints past the farthest crash (the rest of
  // the road is no different, and no run got there).
  std::vector<glm::vec3> route = waypoints_;
  // Guarantees at least one point, which the bounds below start from: the car's position, or the
  // origin when there is no car.
  if (route.empty()) {
    if (auto car = world.findObjectOfType<game::CarClass>()) route.push_back(car->gameObject().position());
    else route.push_back(glm::vec3(0.0f));
  }
  std::size_t shown = route.size();
  if (!crashes_.empty() && route.size() > 1) {
    std::size_t farthest = 0;
    for (const glm::vec3& c : crashes_) {
      std::size_t nearest = 0;
      for (std::size_t k = 1; k < route.size(); ++k)
        if (glm::distance(route[k], c) < glm::distance(route[nearest], c)) nearest = k;
      farthest = std::max(farthest, nearest);
    }
    // Keeps three waypoints beyond the one nearest the farthest crash: if that is index 5, the
    // route is cut to indices 0 to 8.
    shown = std::min(route.size(), farthest + 4);
  }
  route.resize(shown);
  glm::vec3 lo = route[0], hi = route[0];
  for (const glm::vec3& m : route) lo = glm::min(lo, m), hi = glm::max(hi, m);
  for (const glm::vec3& m : crashes_) lo = glm::min(lo, m), hi = glm::max(hi, m);
  // The road runs along its longer side (u); it is folded into strips laid side by side across
  // the picture, each showing the road's width (v) and a stretch of its length, driving upwards.
  const int along = (hi.x - lo.x) >= (hi.z - lo.z) ? 0 : 2, across = 2 - along;
  const float halfWidth = 0.5f * (hi[across] - lo[across]) + 26.0f;
  const float middle = 0.5f * (hi[across] + lo[across]);
  const float start = lo[along] - 8.0f, length = std::max(1.0f, hi[along] - lo[along] + 16.0f);
  // With n strips the picture is n * 2 * halfWidth wide and length / n high; setting width = 1.4 *
  // height and solving for n gives this root. A length of 1000 with halfWidth 30 gives 4.83, so 5
  // strips of 200 units each.
  const int strips = std::max(1, static_cast<int>(std::lround(std::sqrt(1.4f * length / (2.0f * halfWidth)))));
  const float stripLength = length / static_cast<float>(strips);
  const float gapUnits = 3.0f;
  // Fits the larger of the map's two sides into kLongSide. In the same example the width is 5 * 63
  // = 315 units against a height of 200, so the scale is about 3.81 pixels per unit.
  const float scale = static_cast<float>(kLongSide) / std::max(strips * (2.0f * halfWidth + gapUnits), stripLength);
  const int stripW = static_cast<int>(std::lround(2.0f * halfWidth * scale)), gap = static_cast<int>(std::lround(gapUnits * scale));
  const int legend = 44;
  const int w = std::max(64, strips * stripW + (strips - 1) * gap), h = std::max(64, static_cast<int>(std::lround(stripLength * scale)) + legend);
  const int mapH = h - legend;
  auto stripOf = [&](const glm::vec3& p) {
    // The clamp puts points on the far end of the last strip, where the division gives `strips`,
    // into that strip.
    return std::clamp(static_cast<int>(std::floor((p[along] - start) / stripLength)), 0, strips - 1);
  };
  // The strip is passed in instead of derived from the point, because a mesh crossing a fold is
  // drawn once in each strip it touches, with some corners outside that strip; the clip rectangle
  // cuts off the rest.
  auto toPixel = [&](const glm::vec3& p, int strip) {
    const float x = static_cast<float>(strip * (stripW + gap)) + (p[across] - middle + halfWidth) * scale;
    const float y = static_cast<float>(mapH) - (p[along] - start - static_cast<float>(strip) * stripLength) * scale;
    return glm::vec2(x, y);
  };
  Canvas canvas(w, h, {0.08f, 0.08f, 0.1f});

  // The scene's meshes as seen from above, lowest first so what stands higher covers it; the
  // traffic and the bus are left out (they are anywhere at the end of a session).
  struct Piece {
    float top, from, to;  // height, and extent along the road
    std::array<glm::vec3, 4> corners;
    Rgb colour;
  };
  std::vector<Piece> pieces;
  for (const engine::MeshRenderer* m : world.allOfType<engine::MeshRenderer>()) {
    const engine::GameObject& o = m->gameObject();
    // Meshes less than half opaque are dropped, as the pieces are painted solid and would hide
    // what lies beneath them.
    if (!m->enabled || !o.activeInHierarchy() || m->color.a < 0.5f || underVehicle(o)) continue;
    const glm::mat4 to = o.localToWorld();
    Piece piece{};
    piece.top = -1e30f;
    piece.from = 1e30f;
    piece.to = -1e30f;
    const glm::vec2 square[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    bool near = false;
    for (int k = 0; k < 4; ++k) {
      // Takes the upper face of a unit cube, local y = 0.5, through the object's transform, so
      // position, scale and rotation all show in the outline.
      const glm::vec3 p(to * glm::vec4(square[k].x, 0.5f, square[k].y, 1.0f));
      piece.top = std::max(piece.top, p.y);
      piece.from = std::min(piece.from, p[along]);
      piece.to = std::max(piece.to, p[along]);
      piece.corners[static_cast<std::size_t>(k)] = p;
      near = near || std::abs(p[across] - middle) < halfWidth + 40.0f;
    }
    if (!near || piece.to < start || piece.from > start + length) continue;
    // Higher things a little brighter, so buildings stand out from the road.
    const float lift = std::clamp(piece.top / 20.0f, 0.0f, 0.35f);
    piece.colour = {m->color.r * (0.75f + lift), m->color.g * (0.75f + lift), m->color.b * (0.75f + lift)};
    pieces.push_back(piece);
  }
  std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.top < b.top; });
  for (int strip = 0; strip < strips; ++strip) {
    const int left = strip * (stripW + gap);
    canvas.clip(left, 0, left + stripW, mapH);
    const float s0 = start + static_cast<float>(strip) * stripLength, s1 = s0 + stripLength;
    for (const Piece& p : pieces) {
      if (p.to < s0 || p.from > s1) continue;
      std::array<glm::vec2, 4> c;
      for (std::size_t k = 0; k < 4; ++k) c[k] = toPixel(p.corners[k], strip);
      canvas.polygon(c, p.colour, 1.0f);
    }
    // A veil over the ground so the marks stand out.
    for (int y = 0; y < mapH; ++y)
      for (int x = left; x < left + stripW; ++x) canvas.set(x, y, {0.0f, 0.0f, 0.0f}, 0.35f);
  }

  // The route as a line, each point in the strip that holds it (a leg across a fold is drawn
  // up to the fold in one strip and on from it in the next).
  const float line = std::max(1.5f, scale * 0.3f);
  for (std::size_t k = 0; k + 1 < route.size(); ++k) {
    // About one step per pixel, so the dots join into a line. The + 1 keeps the divisor below from
    // being zero when two waypoints coincide.
    const int steps = static_cast<int>(glm::distance(route[k], route[k + 1]) * scale) + 1;
    for (int s = 0; s <= steps; ++s) {
      const glm::vec3 p = route[k] + (route[k + 1] - route[k]) * (static_cast<float>(s) / steps);
      const int strip = stripOf(p);
      canvas.clip(strip * (stripW + gap), 0, strip * (stripW + gap) + stripW, mapH);
      canvas.disc(toPixel(p, strip), line * 0.5f, {1, 1, 1}, 0.5f);
    }
  }
  // Crashes: one dot per spot, bigger and hotter with more crashes there; the busiest on top.
  const std::vector<Spot> all = spots();
  const int most = all.empty() ? 1 : all.front().count;
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    // Scaled between one crash and the busiest spot: with a maximum of 5, a spot of 2 gets t =
    // 0.25, which is cyan. When no spot has more than one crash, they are all drawn at the hot
    // end. The square root in the radius lets small counts already grow visibly.
    const float t = most > 1 ? static_cast<float>(it->count - 1) / static_cast<float>(most - 1) : 1.0f;
    const float radius = std::max(3.0f, scale * kSpot * (0.4f + 0.9f * std::sqrt(t)));
    const int strip = stripOf(it->at);
    canvas.clip(strip * (stripW + gap), 0, strip * (stripW + gap) + stripW, mapH);
    canvas.disc(toPixel(it->at, strip), radius + 1.5f, {0, 0, 0}, 0.8f);
    canvas.disc(toPixel(it->at, strip), radius, heat(t), 0.95f);
  }
  // Waypoints: a ring each, numbered from 0 as the bot's table counts them; where they stand
  // close together only every second or fifth carries its number.
  const int digit = std::clamp(static_cast<int>(scale * 0.7f), 2, 4);
  const float spacing = route.size() > 1 ? glm::distance(route[0], route[1]) * scale : 1000.0f;
  // Judged by the first leg alone, in pixels. At digit size 2, a number goes to every waypoint
  // above 28 pixels of spacing, every second above 14, and every fifth otherwise.
  const std::size_t every = spacing > 14.0f * digit ? 1 : spacing > 7.0f * digit ? 2 : 5;
  for (std::size_t k = 0; k < route.size(); ++k) {
    const int strip = stripOf(route[k]);
    canvas.clip(strip * (stripW + gap), 0, strip * (stripW + gap) + stripW, mapH);
    const glm::vec2 at = toPixel(route[k], strip);
    canvas.ring(at, std::max(3.0f, scale * 0.8f), std::max(1.5f, scale * 0.25f), {1, 1, 1});
    if (k % every == 0) canvas.number(static_cast<int>(k), at + glm::vec2(std::max(10.0f, scale * 3.0f) + 6.0f * digit, 0.0f), digit, {1, 1, 1});
  }
  // The colour scale lies below mapH, outside all the strips' clip rectangles, so without this
  // none of it would appear.
  canvas.unclip();
  // The colour scale: one crash at the left, the busiest spot's count at the right.
  const int barW = std::min(w - 40, 360), barH = 12, barX = 20, barY = h - 8 - barH;
  for (int x = 0; x < barW; ++x)
    for (int y = 0; y < barH; ++y) canvas.set(barX + x, barY + y, heat(static_cast<float>(x) / (barW - 1)), 1.0f);
  canvas.number(1, {static_cast<float>(barX + 4), static_cast<float>(barY - 12)}, 3, {1, 1, 1});
  canvas.number(most, {static_cast<float>(barX + barW - 8), static_cast<float>(barY - 12)}, 3, {1, 1, 1});

  // Writes beside the target and renames afterwards, so a failed write leaves an earlier picture
  // under `file` as it was. The partial file stays in the same folder, because a rename cannot
  // cross file systems.
  std::filesystem::path partial = file;
  partial += ".partial";
  if (!canvas.write(partial)) {
    std::error_code ignored;
    std::filesystem::remove(partial, ignored);
    error = "cannot write the crash map " + partial.string();
    return false;
  }
  std::error_code ec;
  std::filesystem::rename(partial, file, ec);
  if (ec) {
    std::filesystem::remove(partial, ec);
    error = "cannot put the crash map in place as " + file.string() + ": " + ec.message();
    return false;
  }
  return true;
}

}  // namespace app
