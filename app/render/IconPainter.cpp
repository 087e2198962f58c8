/*
 * Draws small symbols by name out of the UI renderer's plain shapes, so no icon images are
 * involved. A name is looked up in a table of drawing functions that is built on the first lookup
 * and constant afterwards. The function found gets a short-lived Pen, which maps the icon's unit
 * square to the wanted centre, size and colour and passes each shape on to the UiRenderer. Shapes
 * are issued back to front: darker details come after the body they sit on.
 */
#include "app/render/IconPainter.h"

#include <cmath>
#include <functional>
#include <map>

#include "app/render/UiRenderer.h"

namespace app {

namespace {

constexpr float kTwoPi = 6.28318530718f;

// Drawing in the icon's own square: coordinates from -0.5 to 0.5, y down.
struct Pen {
  // Held by reference, so a Pen must not outlive the draw call that made it.
  UiRenderer& ui;
  glm::vec2 center;
  float size;
  glm::vec4 color;

  // With center (100, 50) and size 40, at(0.5, -0.5) gives (120, 30), the square's top right
  // corner.
  glm::vec2 at(float x, float y) const { return center + glm::vec2(x, y) * size; }
  // Scales only red, green and blue; alpha stays, so a detail fades together with the rest of the
  // icon.
  glm::vec4 shade(float f) const { return {color.r * f, color.g * f, color.b * f, color.a}; }
  // x and y are the rectangle's centre, not its corner. The default colour's alpha of -1 is a
  // marker for "use the pen's colour"; a real colour must have an alpha of 0 or more.
  void rect(float x, float y, float w, float h, float r = 0.0f, glm::vec4 c = glm::vec4(-1)) const {
    ui.rect(at(x, y), glm::vec2(w, h) * size, c.a < 0 ? color : c, r * size);
  }
  void disc(float x, float y, float r, glm::vec4 c = glm::vec4(-1)) const { ui.disc(at(x, y), r * size, c.a < 0 ? color : c); }
  // `inner` is a fraction of the outer radius, so it is not multiplied by size: r 0.22 with inner
  // 0.62 leaves a band from 0.136 to 0.22. `fill` and `start` are in turns, clockwise from the top
  // like around().
  void ring(float x, float y, float r, float inner, float fill = 1.0f, float start = 0.0f) const {
    ui.ring(at(x, y), r * size, inner, color, fill, start);
  }
  void tri(float ax, float ay, float bx, float by, float cx, float cy, glm::vec4 c = glm::vec4(-1)) const {
    ui.triangle(at(ax, ay), at(bx, by), at(cx, cy), c.a < 0 ? color : c);
  }
  void line(float ax, float ay, float bx, float by, float w) const { ui.line(at(ax, ay), at(bx, by), w * size, color); }
  // Joins neighbouring points with separate lines; fewer than two points draw nothing. `prev`
  // points into the list's own array, which lives until the call returns.
  void polyline(std::initializer_list<glm::vec2> points, float w) const {
    const glm::vec2* prev = nullptr;
    for (const glm::vec2& p : points) {
      if (prev) line(prev->x, prev->y, p.x, p.y, w);
      prev = &p;
    }
  }
  // A point on a circle, `turn` clockwise from the top.
  static glm::vec2 around(float turn, float r) { return {std::sin(turn * kTwoPi) * r, -std::cos(turn * kTwoPi) * r}; }
};

void speaker(const Pen& p) {
  p.rect(-0.27f, 0.0f, 0.16f, 0.26f, 0.02f);
  // The cone is a four-cornered shape split along one diagonal into two triangles. It starts at x
  // -0.22, inside the box's right edge at -0.19, so no gap shows between them.
  p.tri(-0.22f, -0.13f, 0.04f, -0.36f, 0.04f, 0.36f);
  p.tri(-0.22f, -0.13f, 0.04f, 0.36f, -0.22f, 0.13f);
}

// With dir 1 the tip lies at x -0.18 and points left; -1 mirrors every x, so it points right.
void chevron(const Pen& p, float dir) {
  p.polyline({{0.1f * dir, -0.3f}, {-0.18f * dir, 0.0f}, {0.1f * dir, 0.3f}}, 0.12f);
}

using Drawer = std::function<void(const Pen&)>;

const std::map<std::string, Drawer>& drawers() {
  // The local static is filled once, by the first caller, and its initialisation is thread-safe by
  // the language's rules.
  static const std::map<std::string, Drawer> kDrawers = [] {
    std::map<std::string, Drawer> d;
    d["play"] = [](const Pen& p) { p.tri(-0.26f, -0.36f, 0.38f, 0.0f, -0.26f, 0.36f); };
    d["pause"] = [](const Pen& p) {
      p.rect(-0.16f, 0.0f, 0.2f, 0.7f, 0.04f);
      p.rect(0.16f, 0.0f, 0.2f, 0.7f, 0.04f);
    };
    d["home"] = [](const Pen& p) {
      p.tri(-0.46f, 0.0f, 0.0f, -0.44f, 0.46f, 0.0f);
      p.rect(0.0f, 0.2f, 0.62f, 0.44f, 0.03f);
      p.rect(0.0f, 0.27f, 0.18f, 0.3f, 0.02f, p.shade(0.55f));
    };
    d["gear"] = [](const Pen& p) {
      for (int i = 0; i < 8; ++i) {
        const float turn = static_cast<float>(i) / 8.0f;
        const glm::vec2 c = Pen::around(turn, 0.34f);
        // Goes to the renderer directly because Pen::rect takes no rotation, so the sizes are
        // scaled by hand here. Each tooth is turned by its own angle and reaches from radius 0.24
        // to 0.44; the ring drawn next, 0.33 in radius, covers the inner ends.
        p.ui.rect(p.at(c.x, c.y), glm::vec2(0.17f, 0.2f) * p.size, p.color, 0.03f * p.size, turn * kTwoPi);
      }
      p.ring(0.0f, 0.0f, 0.33f, 0.42f);
    };
    d["sound"] = [](const Pen& p) {
      speaker(p);
      // Start 0.1 plus fill 0.3 runs from turn 0.1 to 0.4, an arc centred on 0.25, so the waves
      // open to the right.
      p.ring(0.06f, 0.0f, 0.22f, 0.68f, 0.3f, 0.1f);
      p.ring(0.06f, 0.0f, 0.38f, 0.78f, 0.3f, 0.1f);
    };
    d["sound_off"] = [](const Pen& p) {
      speaker(p);
      p.line(0.16f, -0.14f, 0.42f, 0.14f, 0.09f);
      p.line(0.16f, 0.14f, 0.42f, -0.14f, 0.09f);
    };
    d["music"] = [](const Pen& p) {
      p.disc(-0.13f, 0.24f, 0.14f);
      p.rect(0.0f, -0.06f, 0.07f, 0.62f);
      p.line(0.0f, -0.34f, 0.24f, -0.16f, 0.08f);
    };
    d["camera"] = [](const Pen& p) {
      p.rect(-0.12f, -0.24f, 0.3f, 0.14f, 0.04f);
      p.rect(0.0f, 0.05f, 0.84f, 0.56f, 0.08f);
      p.disc(0.0f, 0.07f, 0.19f, p.shade(0.5f));
      p.disc(0.0f, 0.07f, 0.11f);
    };
    d["video"] = [](const Pen& p) {
      p.rect(-0.1f, 0.0f, 0.6f, 0.46f, 0.07f);
      p.tri(0.22f, 0.0f, 0.46f, -0.22f, 0.46f, 0.22f);
    };
    d["diamond"] = [](const Pen& p) {
      const glm::vec4 light = glm::mix(p.color, glm::vec4(1.0f), 0.45f);
      p.tri(-0.4f, -0.12f, -0.2f, -0.34f, 0.2f, -0.34f, light);
      p.tri(-0.4f, -0.12f, 0.2f, -0.34f, 0.4f, -0.12f, light);
      p.tri(-0.4f, -0.12f, 0.4f, -0.12f, 0.0f, 0.4f);
      p.tri(-0.13f, -0.12f, 0.13f, -0.12f, 0.0f, 0.4f, p.shade(0.8f));
    };
    d["coin"] = [](const Pen& p) {
      p.disc(0.0f, 0.0f, 0.42f);
      // Pen::ring has no colour argument, so the darker rim is drawn through the renderer.
      p.ui.ring(p.at(0, 0), 0.33f * p.size, 0.82f, p.shade(0.72f));
      const float px = 0.46f * p.size;
      const float w = p.ui.measure("$", px, true);
      // Half the measured width to the left centres the sign; the shift down by 0.36 of the text
      // size does so by height, as text is placed by its baseline.
      p.ui.textLine("$", p.at(0, 0) + glm::vec2(-w * 0.5f, px * 0.36f), px, true, p.shade(0.65f));
    };
    d["chest"] = [](const Pen& p) {
      p.rect(0.0f, 0.14f, 0.86f, 0.46f, 0.04f);
      p.rect(0.0f, -0.19f, 0.86f, 0.26f, 0.1f);
      p.rect(0.0f, -0.05f, 0.86f, 0.06f, 0.0f, p.shade(0.6f));
      p.rect(0.0f, 0.03f, 0.13f, 0.17f, 0.02f, p.shade(0.45f));
    };
    d["gift"] = [](const Pen& p) {
      p.rect(0.0f, 0.14f, 0.72f, 0.5f, 0.03f);
      p.rect(0.0f, -0.17f, 0.84f, 0.16f, 0.03f);
      p.rect(0.0f, 0.05f, 0.12f, 0.7f, 0.0f, p.shade(0.6f));
      p.ring(-0.11f, -0.32f, 0.11f, 0.45f);
      p.ring(0.11f, -0.32f, 0.11f, 0.45f);
    };
    d["lock"] = [](const Pen& p) {
      // Half a ring starting at turn 0.75 goes from the left over the top to the right. The legs
      // below sit at 0.178, the middle of the band, and are as wide as it (0.22 - 0.136 = 0.084).
      p.ring(0.0f, -0.12f, 0.22f, 0.62f, 0.5f, 0.75f);
      p.rect(-0.178f, -0.06f, 0.084f, 0.14f);
      p.rect(0.178f, -0.06f, 0.084f, 0.14f);
      p.rect(0.0f, 0.16f, 0.62f, 0.44f, 0.06f);
      p.rect(0.0f, 0.16f, 0.08f, 0.16f, 0.04f, p.shade(0.5f));
    };
    d["star"] = [](const Pen& p) {
      for (int i = 0; i < 10; ++i) {
        // Ten triangles fan out from the centre, their rim points alternating between radius 0.47
        // and 0.19; the last one ends at turn 1, back on the first tip. The shift of 0.04 balances
        // the height: the tips then reach from -0.43 to 0.42.
        const glm::vec2 a = Pen::around(static_cast<float>(i) / 10.0f, i % 2 ? 0.19f : 0.47f) + glm::vec2(0, 0.04f);
        const glm::vec2 b = Pen::around(static_cast<float>(i + 1) / 10.0f, i % 2 ? 0.47f : 0.19f) + glm::vec2(0, 0.04f);
        p.tri(0.0f, 0.04f, a.x, a.y, b.x, b.y);
      }
    };
    d["heart"] = [](const Pen& p) {
      p.disc(-0.16f, -0.1f, 0.2f);
      p.disc(0.16f, -0.1f, 0.2f);
      // The top corners at 0.345 nearly meet the discs' outer edges at that height (0.16 + 0.183 =
      // 0.343), so the outline runs on smoothly.
      p.tri(-0.345f, -0.02f, 0.345f, -0.02f, 0.0f, 0.38f);
      p.rect(0.0f, -0.06f, 0.3f, 0.14f);
    };
    d["close"] = [](const Pen& p) {
      p.line(-0.28f, -0.28f, 0.28f, 0.28f, 0.12f);
      p.line(-0.28f, 0.28f, 0.28f, -0.28f, 0.12f);
    };
    d["check"] = [](const Pen& p) { p.polyline({{-0.3f, 0.02f}, {-0.08f, 0.24f}, {0.32f, -0.24f}}, 0.12f); };
    d["back"] = [](const Pen& p) { chevron(p, 1.0f); };
    d["next"] = [](const Pen& p) { chevron(p, -1.0f); };
    d["restart"] = [](const Pen& p) {
      p.ring(0.0f, 0.0f, 0.34f, 0.68f, 0.78f, 0.1f);
      // `end` is where the arc stops (0.1 + 0.78) and `mid` the middle of its band (the mean of 1
      // and 0.68 is 0.84). Both must follow any change to the ring above, or the arrowhead leaves
      // the arc.
      const float end = 0.88f, mid = 0.34f * 0.84f;
      const glm::vec2 c = Pen::around(end, mid);
      // The tangent is the radial direction turned a quarter clockwise: at the top, (0, -1)
      // becomes (1, 0), so the arrow points onward along the arc.
      const glm::vec2 radial = Pen::around(end, 1.0f), tangent(-radial.y, radial.x);
      const glm::vec2 tip = c + tangent * 0.2f, a = c + radial * 0.17f, b = c - radial * 0.17f;
      p.tri(tip.x, tip.y, a.x, a.y, b.x, b.y);
    };
    d["share"] = [](const Pen& p) {
      p.line(0.2f, -0.24f, -0.2f, 0.0f, 0.07f);
      p.line(-0.2f, 0.0f, 0.2f, 0.24f, 0.07f);
      // The discs come after the lines to cover their ends.
      p.disc(0.2f, -0.24f, 0.12f);
      p.disc(-0.2f, 0.0f, 0.12f);
      p.disc(0.2f, 0.24f, 0.12f);
    };
    d["info"] = [](const Pen& p) {
      p.ring(0.0f, 0.0f, 0.43f, 0.82f);
      p.disc(0.0f, -0.18f, 0.065f);
      p.rect(0.0f, 0.1f, 0.11f, 0.3f, 0.03f);
    };
    d["exit"] = [](const Pen& p) {
      p.polyline({{-0.02f, -0.36f}, {-0.36f, -0.36f}, {-0.36f, 0.36f}, {-0.02f, 0.36f}}, 0.09f);
      p.line(-0.12f, 0.0f, 0.36f, 0.0f, 0.09f);
      p.polyline({{0.18f, -0.18f}, {0.36f, 0.0f}, {0.18f, 0.18f}}, 0.09f);
    };
    d["bus"] = [](const Pen& p) {
      p.rect(0.0f, -0.03f, 0.92f, 0.5f, 0.09f);
      for (int i = 0; i < 3; ++i) p.rect(-0.27f + 0.27f * static_cast<float>(i), -0.12f, 0.2f, 0.16f, 0.03f, p.shade(0.45f));
      p.disc(-0.24f, 0.24f, 0.11f, p.shade(0.35f));
      p.disc(0.24f, 0.24f, 0.11f, p.shade(0.35f));
    };
    d["hand"] = [](const Pen& p) {
      p.ui.ring(p.at(-0.02f, -0.33f), 0.17f * p.size, 0.8f, glm::vec4(glm::vec3(p.color), p.color.a * 0.6f));
      p.rect(-0.02f, -0.12f, 0.15f, 0.44f, 0.075f);
      p.rect(0.07f, 0.2f, 0.44f, 0.36f, 0.12f);
      p.rect(0.19f, 0.0f, 0.12f, 0.22f, 0.06f);
    };
    d["cart"] = [](const Pen& p) {
      p.polyline({{-0.44f, -0.3f}, {-0.3f, -0.3f}, {-0.18f, 0.14f}, {0.3f, 0.14f}}, 0.07f);
      p.tri(-0.26f, -0.18f, 0.42f, -0.18f, 0.32f, 0.06f);
      p.tri(-0.26f, -0.18f, 0.32f, 0.06f, -0.2f, 0.06f);
      p.disc(-0.12f, 0.3f, 0.08f);
      p.disc(0.24f, 0.3f, 0.08f);
    };
    d["trophy"] = [](const Pen& p) {
      p.tri(-0.28f, -0.36f, 0.28f, -0.36f, 0.14f, 0.06f);
      p.tri(-0.28f, -0.36f, 0.14f, 0.06f, -0.14f, 0.06f);
      p.ring(-0.27f, -0.2f, 0.13f, 0.55f);
      p.ring(0.27f, -0.2f, 0.13f, 0.55f);
      p.rect(0.0f, 0.16f, 0.1f, 0.22f);
      p.rect(0.0f, 0.32f, 0.44f, 0.1f, 0.03f);
    };
    d["plus"] = [](const Pen& p) {
      p.rect(0.0f, 0.0f, 0.68f, 0.14f, 0.05f);
      p.rect(0.0f, 0.0f, 0.14f, 0.68f, 0.05f);
    };
    d["minus"] = [](const Pen& p) { p.rect(0.0f, 0.0f, 0.68f, 0.14f, 0.05f); };
    d["menu"] = [](const Pen& p) {
      for (float y : {-0.24f, 0.0f, 0.24f}) p.rect(0.0f, y, 0.72f, 0.12f, 0.05f);
    };
    // Other names the scenes may use for the same symbols.
    const std::pair<const char*, const char*> aliases[] = {
        {"settings", "gear"},   {"sound_on", "sound"},  {"mute", "sound_off"}, {"like", "heart"},
        {"cash", "coin"},       {"money", "coin"},      {"shop", "cart"},       {"replay", "restart"},
        {"rate", "star"},       {"quit", "exit"},       {"left", "back"},       {"right", "next"},
        {"arrow_left", "back"}, {"arrow_right", "next"}, {"cross", "close"},    {"x", "close"},
        {"ok", "check"},        {"tick", "check"},      {"car", "bus"},         {"tap", "hand"},
        {"gem", "diamond"},     {"cup", "trophy"},      {"garage", "bus"},      {"more", "menu"}};
    // Copies the target's function, so each target must already be in `d`: operator[] would
    // otherwise insert an empty function, which throws when called.
    for (const auto& [alias, name] : aliases) d[alias] = d[name];
    return d;
  }();
  return kDrawers;
}

}  // namespace

// False means only that the name is unknown. A known icon that is fully transparent or at most one
// pixel in size returns true without drawing, so a caller's fallback is not triggered by it.
bool IconPainter::draw(UiRenderer& ui, const std::string& name, glm::vec2 center, float size, glm::vec4 color) {
  const auto& all = drawers();
  auto it = all.find(name);
  if (it == all.end()) return false;
  if (color.a > 0.0f && size > 1.0f) it->second(Pen{ui, center, size, color});
  return true;
}

bool IconPainter::known(const std::string& name) { return drawers().count(name) != 0; }

}  // namespace app
