/*
 * Draws a full-window overlay with the object tree above and the selected object's details below,
 * and applies key commands to both. The work starts in flatten(), which turns the unfolded part of
 * the tree into rows_; selectedRow(), details() and the tree drawing read those rows. The rows
 * hold plain object pointers, so navigate(), selectedObject() and draw() rebuild them before use,
 * while the selection is kept between calls as an object id. component_ is an index into the
 * selected object's components, so it is cleared when the selection passes to another object.
 */
#include "app/render/Inspector.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/render/UiRenderer.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scene/Registry.h"

namespace app {

namespace {

constexpr std::size_t kArrayPreview = 4;  // entries of an array field shown before "..."

// A value that throws while being described becomes its message in brackets, so one bad field
// doesn't end the whole listing.
std::string describe(const engine::Value& v) {
  try {
    return v.describe();
  } catch (const std::exception& e) {
    return std::string("(") + e.what() + ")";
  }
}

// Six entries give "[6] a, b, c, d, ..." and an empty array gives "[0]". If reading the size or an
// entry throws, the message replaces the whole text, including entries already added.
std::string fieldText(const engine::FieldInfo& f, const engine::Component& c) {
  try {
    if (!f.isArray()) return describe(f.get(c));
    const std::size_t n = f.size(c);
    std::string out = "[";
    out += std::to_string(n);
    out += "]";
    for (std::size_t i = 0; i < std::min(n, kArrayPreview); ++i) out += (i ? ", " : " ") + describe(f.getAt(c, i));
    if (n > kArrayPreview) out += ", ...";
    return out;
  } catch (const std::exception& e) {
    return std::string("(") + e.what() + ")";
  }
}

std::string vec3Text(const glm::vec3& v) {
  char buf[96];
  // snprintf stops at the buffer's end, so huge coordinates shorten the text instead of
  // overrunning it.
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
  return buf;
}

// Cuts `text` to fit `width` pixels, ending it with "..." when cut; measured in the face it is
// drawn in (bold runs wider, so a bold line measured plain ran off a narrow window).
std::string fitted(UiRenderer& ui, const std::string& text, float width, float px, bool bold) {
  if (ui.measure(text, px, bold) <= width) return text;
  std::string cut = text;
  // The dots are measured together with the text, so the result fits. Where the width can't hold
  // even the dots, the loop empties the text and the dots alone come back.
  while (!cut.empty() && ui.measure(cut + "...", px, bold) > width) {
    cut.pop_back();
    while (!cut.empty() && (static_cast<unsigned char>(cut.back()) & 0xC0) == 0x80) cut.pop_back();
  }
  return cut + "...";
}

}  // namespace

// Walks the tree depth first with its own stack. Siblings are pushed in reverse so that the first
// is popped first: with roots A and B, and A unfolded over A1 and A2, the rows come out as A, A1,
// A2, B.
void Inspector::flatten(const engine::World& world) {
  rows_.clear();
  std::vector<Row> stack;
  const auto& roots = world.roots();
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back({*it, 0});
  while (!stack.empty()) {
    const Row row = stack.back();
    stack.pop_back();
    rows_.push_back(row);
    // Children of a folded object get no rows, but their serials stay in expanded_, so a subtree
    // unfolds again just as it was.
    if (expanded_.count(row.object->id().serial)) {
      const auto& children = row.object->children();
      for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back({*it, row.depth + 1});
    }
  }
}

// Finds the selection by id. If that object has no row, because it is gone or sits under a folded
// parent, the row at the remembered index stands in, cut to the last one: index 9 with six rows
// gives 5. The result is -1 only when there are no rows.
int Inspector::selectedRow() const {
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].object->id() == selected_) return static_cast<int>(i);
  if (rows_.empty()) return -1;
  return static_cast<int>(std::min(selectedIndex_, rows_.size() - 1));
}

void Inspector::navigate(Nav nav, const engine::World& world) {
  flatten(world);
  if (rows_.empty()) return;
  int row = std::max(selectedRow(), 0);
  const int last = static_cast<int>(rows_.size()) - 1;
  const engine::GameObject* current = rows_[static_cast<std::size_t>(row)].object;
  switch (nav) {
    case Nav::Up: row = std::max(row - 1, 0); break;
    case Nav::Down: row = std::min(row + 1, last); break;
    case Nav::PageUp: row = std::max(row - 15, 0); break;
    case Nav::PageDown: row = std::min(row + 15, last); break;
    case Nav::Home: row = 0; break;
    case Nav::End: row = last; break;
    case Nav::Right:
      // A childless object stays out of the set, so that Left on it goes straight to its parent.
      if (current->childCount() > 0) expanded_.insert(current->id().serial);
      break;
    case Nav::Left:
      // erase() returns 0 when the object was not unfolded, and then the selection climbs to the
      // parent instead. A folded root has no parent and stays selected.
      if (expanded_.erase(current->id().serial) == 0 && current->parent()) {
        flatten(world);
        for (std::size_t i = 0; i < rows_.size(); ++i)
          if (rows_[i].object == current->parent()) row = static_cast<int>(i);
      }
      break;
    // Scrolling returns early and leaves the selection alone. Down has no limit here because the
    // number of lines is known only in draw(), which clamps the value.
    case Nav::DetailsUp: detailsScroll_ = std::max(detailsScroll_ - 5, 0); return;
    case Nav::DetailsDown: detailsScroll_ += 5; return;
  }
  // Folding changes only the rows below the current one, so `row` still points at the same object
  // after the rebuild.
  flatten(world);
  row = std::clamp(row, 0, static_cast<int>(rows_.size()) - 1);
  if (rows_[static_cast<std::size_t>(row)].object->id() != selected_) {
    detailsScroll_ = 0;
    component_ = -1;
  }
  selected_ = rows_[static_cast<std::size_t>(row)].object->id();
  // Remembered so that selectedRow() can land near the same place if this object disappears.
  selectedIndex_ = static_cast<std::size_t>(row);
}

// Needs no rows: it unfolds the ancestors and stores the id, and the next flatten() brings the
// object into view. The object itself is not unfolded.
void Inspector::select(const engine::GameObject& object) {
  for (const engine::GameObject* p = object.parent(); p; p = p->parent()) expanded_.insert(p->id().serial);
  if (object.id() != selected_) {
    detailsScroll_ = 0;
    component_ = -1;
  }
  selected_ = object.id();
}

engine::GameObject* Inspector::selectedObject(const engine::World& world) {
  flatten(world);
  const int row = selectedRow();
  return row < 0 ? nullptr : rows_[static_cast<std::size_t>(row)].object;
}

const engine::GameObject* Inspector::toggleActive(const engine::World& world) {
  engine::GameObject* o = selectedObject(world);
  // Flips the object's own flag, not its state in the hierarchy, so an object under an inactive
  // parent can be switched too.
  if (o) o->setActive(!o->activeSelf());
  return o;
}

void Inspector::nextComponent(const engine::World& world) {
  const engine::GameObject* o = selectedObject(world);
  const int count = o ? static_cast<int>(o->components().size()) : 0;
  // With three components the pick runs -1, 0, 1, 2 and back to -1. Without an object the count is
  // 0, which gives -1.
  component_ = component_ + 1 < count ? component_ + 1 : -1;
}

const engine::Component* Inspector::toggleEnabled(const engine::World& world) {
  engine::GameObject* o = selectedObject(world);
  // The component list may have become shorter since the pick was made, so the index is checked
  // against its present size.
  if (!o || component_ < 0 || component_ >= static_cast<int>(o->components().size())) return nullptr;
  engine::Component& c = *o->components()[static_cast<std::size_t>(component_)];
  const bool was = c.isEnabled();
  c.setEnabled(!was);
  // Reading the state back shows whether the switch took effect; a component that ignores
  // setEnabled() gives null.
  return c.isEnabled() != was ? &c : nullptr;
}

// Reads rows_ without rebuilding them, so flatten() must have run in the same frame. The "# " and
// "#> " prefixes and the "Class-level flags" line are also markers: draw() recognises them to pick
// the heading style and the highlight, so change them in both places.
std::vector<std::string> Inspector::details(const engine::World& world) const {
  std::vector<std::string> out;
  const int row = selectedRow();
  if (row >= 0) {
    const engine::GameObject& o = *rows_[static_cast<std::size_t>(row)].object;
    out.push_back(o.path());
    out.push_back(std::string("active: ") + (o.activeSelf() ? "yes" : "no") + ", shown: " +
                  (o.activeInHierarchy() ? "yes" : "no") + ", tag: " + o.tag());
    out.push_back("position " + vec3Text(o.position()) + ", scale " + vec3Text(o.transform().localScale));
    for (std::size_t i = 0; i < o.components().size(); ++i) {
      const engine::Component& c = *o.components()[i];
      out.push_back((static_cast<int>(i) == component_ ? "#> " : "# ") + c.typeName() + (c.isEnabled() ? "" : " (disabled)"));
      if (const engine::TypeInfo* info = c.typeInfo())
        for (const auto& f : info->fields) out.push_back("    " + f->name + " = " + fieldText(*f, c));
    }
  }
  out.push_back("");
  out.push_back("Class-level flags");
  for (const auto& type : world.registry().types())
    for (const engine::StaticFieldInfo& s : type->statics) {
      std::string value;
      // describe() guards only the conversion to text; reading the flag can throw as well and is
      // caught here.
      try {
        value = describe(s.get());
      } catch (const std::exception& e) {
        value = std::string("(") + e.what() + ")";
      }
      out.push_back("    " + type->name + "." + s.name + " = " + value);
    }
  return out;
}

void Inspector::draw(UiRenderer& ui, const engine::World& world, int width, int height, float pixelRatio) {
  if (!visible_) return;
  flatten(world);
  // Text size and line height are rounded to whole pixels: a ratio of 2 gives 26 and 34.
  const float px = std::round(13.0f * pixelRatio);
  const float line = std::round(px * 1.3f);
  const float margin = 8.0f * pixelRatio;
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const glm::vec4 text(0.93f, 0.95f, 1.0f, 1.0f), dim(0.6f, 0.63f, 0.7f, 1.0f), hidden(0.85f, 0.45f, 0.45f, 1.0f),
      heading(1.0f, 0.82f, 0.35f, 1.0f);
  ui.rect({w * 0.5f, h * 0.5f}, {w, h}, {0.05f, 0.06f, 0.09f, 0.88f});

  float y = margin + px;
  for (const char* help : {"Inspector  F1 close, arrows select/fold, PgUp/PgDn, [ ] scroll",
                           "Enter object on/off, Tab component, E its on/off, O overdraw",
                           "F2 save the last crash's replay, R replay view on/off"}) {
    ui.textLine(fitted(ui, help, w - 2 * margin, px, true), {margin, y}, px, true, heading);
    y += line;
  }
  y += line * 0.2f;

  // The tree, keeping the selection in view.
  const float treeBottom = h * 0.42f;
  // At least one row is shown, even in a window so low that the help lines fill the upper part.
  const int visibleRows = std::max(1, static_cast<int>((treeBottom - y) / line));
  const int selected = selectedRow();
  if (selected >= 0 && rows_[static_cast<std::size_t>(selected)].object->id() != selected_) {
    selected_ = rows_[static_cast<std::size_t>(selected)].object->id();
    component_ = -1;
  }
  // Centres the selection, but stops at both ends of the list. With 40 rows and 11 visible, row 20
  // starts the view at 15, row 2 at 0 and row 38 at 29.
  const int first = std::clamp(selected - visibleRows / 2, 0, std::max(0, static_cast<int>(rows_.size()) - visibleRows));
  for (int i = first; i < std::min(first + visibleRows, static_cast<int>(rows_.size())); ++i) {
    const Row& r = rows_[static_cast<std::size_t>(i)];
    const engine::GameObject& o = *r.object;
    if (i == selected) ui.rect({w * 0.5f, y - px * 0.35f}, {w - margin, line}, {0.25f, 0.35f, 0.6f, 0.85f}, 3.0f);
    // The three marks are equally long, so names at one depth start after the same number of
    // characters.
    const std::string fold = o.childCount() == 0 ? "    " : expanded_.count(o.id().serial) ? "[-] " : "[+] ";
    const std::string label = std::string(static_cast<std::size_t>(r.depth) * 2, ' ') + fold + o.name() +
                              (o.activeSelf() ? "" : "  (inactive)");
    // Red marks an object switched off itself, grey one that is on but hidden by an inactive
    // ancestor.
    const glm::vec4 color = !o.activeSelf() ? hidden : o.activeInHierarchy() ? text : dim;
    ui.textLine(fitted(ui, label, w - 2 * margin, px, false), {margin, y}, px, false, color);
    y += line;
  }

  // The selected object's components and fields, then the class-level flags.
  y = treeBottom + line;
  ui.rect({w * 0.5f, treeBottom}, {w - 2 * margin, std::max(1.0f, pixelRatio)}, dim);
  const std::vector<std::string> lines = details(world);
  // The list may have shrunk since the last scroll; the limit keeps at least its last line in
  // view.
  detailsScroll_ = std::clamp(detailsScroll_, 0, std::max(0, static_cast<int>(lines.size()) - 1));
  for (std::size_t i = static_cast<std::size_t>(detailsScroll_); i < lines.size() && y < h - margin; ++i) {
    const std::string& l = lines[i];
    const bool isHeading = !l.empty() && (l[0] == '#' || l == "Class-level flags");
    if (l.rfind("#> ", 0) == 0) ui.rect({w * 0.5f, y - px * 0.35f}, {w - margin, line}, {0.25f, 0.35f, 0.6f, 0.85f}, 3.0f);
    ui.textLine(fitted(ui, l, w - 2 * margin, px, isHeading), {margin, y}, px, isHeading, isHeading ? heading : text);
    y += line;
  }
}

}  // namespace app
