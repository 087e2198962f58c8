/*
 * Draws the UI elements in list order and finds the button under a point. Drawing and hit tests
 * both go through UiLayout::place, which keeps taps in line with the picture. For each element,
 * draw paints the panel and its icon, then the fill, then the label on top. Between frames it
 * remembers the press count last seen for each button and the icon names already warned about.
 */
#include "app/render/UiView.h"

#include <algorithm>

#include <glm/common.hpp>

#include "app/render/IconPainter.h"
#include "app/render/UiRenderer.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/FilledImage.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIRect.h"

namespace app {

namespace {

constexpr double kPressFlash = 0.15;  // seconds a pressed button keeps its pressed look

TextAlign alignOf(const std::string& align) {
  if (align == "left") return TextAlign::Left;
  if (align == "right") return TextAlign::Right;
  return TextAlign::Center;
}

glm::vec4 shaded(glm::vec4 c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

}  // namespace

// A plain box test with the edges included; rounded corners count as covered too.
bool UiView::covers(const engine::GameObject& object, const engine::UIRect& rect, const UiLayout& layout, glm::vec2 target) {
  glm::vec2 center = rect.center, size = rect.size;
  layout.place(object, center, size);
  const glm::vec2 d = glm::abs(target - center);
  return d.x <= size.x * 0.5f && d.y <= size.y * 0.5f;
}

namespace {

// The topmost (last in scene order) interactable button on an active object whose placed rect
// covers `target`.
void pick(const engine::GameObject& object, const UiLayout& layout, glm::vec2 target, engine::Button*& found) {
  // An inactive object takes its whole subtree out of the search.
  if (!object.activeSelf()) return;
  // A hit does not end the walk: children and later siblings overwrite it, so the last match wins.
  if (auto* b = object.getComponent<engine::Button>(); b && b->interactable)
    if (const auto* rect = object.getComponent<engine::UIRect>(); rect && UiView::covers(object, *rect, layout, target))
      found = b;
  for (const engine::GameObject* child : object.children()) pick(*child, layout, target, found);
}

}  // namespace

engine::Button* UiView::buttonAt(const engine::World& world, const UiLayout& layout, glm::vec2 target) {
  engine::Button* found = nullptr;
  for (const engine::GameObject* root : world.roots()) pick(*root, layout, target, found);
  return found;
}

// warn must hold a callable, as draw calls it without a check, and ui must outlive this object.
UiView::UiView(UiRenderer& ui, std::function<void(const std::string&)> warn) : ui_(ui), warn_(std::move(warn)) {}

void UiView::draw(const std::vector<UiElement>& elements, const UiLayout& layout, const PointerState& pointer,
                  double now) {
  // The button under the pointer: the topmost interactable one, as a tap picks it.
  const engine::Button* hovered = nullptr;
  if (pointer.present)
    for (const UiElement& e : elements)
      if (e.button && e.button->interactable && covers(*e.object, *e.rect, layout, pointer.target)) hovered = e.button;

  for (const UiElement& e : elements) {
    // Placed as the layout says: near an edge at the screen's safe edge, full-screen panels and
    // full-width bars stretched to the screen's edges.
    glm::vec2 center = e.center, size = e.size;
    layout.place(*e.object, center, size);
    const float scale = layout.scale * e.scale;  // target pixels per reference pixel for this element

    if (e.image) {
      glm::vec4 color = e.image->color;
      if (e.button) {
        PressSeen& seen = presses_[e.button->serial()];
        // A changed count starts the flash, so a tap already released by this frame still shows.
        // Seen at 10.0 s, it darkens the button until just before 10.15 s; an at of -1 means no
        // press seen yet.
        if (seen.count != e.button->pressCount) {
          seen.count = e.button->pressCount;
          seen.at = now;
        }
        color *= e.button->color;
        // The first matching look wins: disabled, held down, just pressed, then hovered.
        if (!e.button->interactable) {
          color = shaded(color, 0.78f);
          color.a *= 0.5f;
        } else if (e.button == hovered && pointer.down) {
          color = shaded(color, 0.75f);
        } else if (seen.at >= 0.0 && now - seen.at < kPressFlash) {
          color = shaded(color, 0.75f);
        } else if (e.button == hovered) {
          color = glm::vec4(glm::mix(glm::vec3(color), glm::vec3(1.0f), 0.15f), color.a);
        }
      }
      ui_.rect(center, size, color, e.image->cornerRadius * scale);
      if (!e.image->icon.empty()) {
        // An icon on a visible panel leaves a margin, while one on a nearly transparent panel
        // fills most of the rect: on 100 x 80 the extents are 49.6 and 73.6.
        const float extent = std::min(size.x, size.y) * (color.a > 0.05f ? 0.62f : 0.92f);
        // The insert succeeds only the first time, so an unknown name is reported once, however
        // many elements use it.
        if (!IconPainter::draw(ui_, e.image->icon, center, extent, e.image->iconColor) &&
            unknownIcons_.insert(e.image->icon).second)
          warn_("no icon is drawn for the name '" + e.image->icon + "' (on " + e.object->path() + ")");
      }
    }

    if (e.fill) {
      const float f = e.fill->fillAmount();
      if (e.fill->method == "radial") {
        const float radius = std::min(size.x, size.y) * 0.5f;
        ui_.ring(center, radius, 0.72f, e.fill->backColor);
        ui_.ring(center, radius, 0.72f, e.fill->color, f);
      } else if (e.fill->method == "vertical") {
        ui_.rect(center, size, e.fill->backColor);
        const float h = size.y * f;
        // The bottom edge stays put as y points down: height 200 centred at 300 and filled to 0.25
        // gives h = 50 centred at 375, covering 350 to 400.
        ui_.rect({center.x, center.y + size.y * 0.5f - h * 0.5f}, {size.x, h}, e.fill->color);
      } else {
        const float radius = e.image ? e.image->cornerRadius * scale : 0.0f;
        ui_.rect(center, size, e.fill->backColor, radius);
        const float w = size.x * f;
        // Grows from the fixed left edge; the radius shrinks with a narrow fill.
        ui_.rect({center.x - size.x * 0.5f + w * 0.5f, center.y}, {w, size.y}, e.fill->color, std::min(radius, w * 0.5f));
      }
    }

    if (e.label && !e.label->text.empty()) {
      // The element's own scale goes in as the magnification and not into the font size, so
      // animating it does not request a new glyph size.
      ui_.text(e.label->text, center - size * 0.5f, size, e.label->fontSize * layout.scale, e.label->bold,
               e.label->color, alignOf(e.label->align), true, e.scale);
    }
  }
}

}  // namespace app
