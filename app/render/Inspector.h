#pragma once
// Inspector: the F1 overlay for looking inside the running game — the object tree with each
// object's active state, the components and scripts on the selected object with their registered
// fields, and every class-level flag of the game, all read afresh each frame. Driven by keys:
// Up/Down select, Left/Right fold and unfold, Page Up/Down and Home/End jump, [ and ] scroll
// the details. Enter switches the selected object on or off, Tab picks one of its components
// and E switches that component on or off — through setActive and the component's enabled
// switch, so the scripts' hooks run as they would in the game (a development camera, say).

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/core/ObjectId.h"

namespace engine {
class World;
class GameObject;
class Component;
}  // namespace engine

namespace app {

class UiRenderer;

class Inspector {
 public:
  enum class Nav { Up, Down, Left, Right, PageUp, PageDown, Home, End, DetailsUp, DetailsDown };

  bool visible() const { return visible_; }
  void toggle() { visible_ = !visible_; }
  /// Moves the selection or the details; the tree of `world` is what it moves over.
  void navigate(Nav nav, const engine::World& world);
  /// Selects `object` and unfolds its parents so that it shows in the tree.
  void select(const engine::GameObject& object);
  /// Switches the selected object on or off (setActive); returns it, or null when none is selected.
  const engine::GameObject* toggleActive(const engine::World& world);
  /// Moves the component pick to the selected object's next component (after the last: none).
  void nextComponent(const engine::World& world);
  /// Switches the picked component on or off; returns it, or null when none is picked or it has
  /// no switch.
  const engine::Component* toggleEnabled(const engine::World& world);
  /// Draws the overlay over a target of `width` x `height` pixels; `pixelRatio` scales its text.
  void draw(UiRenderer& ui, const engine::World& world, int width, int height, float pixelRatio);

 private:
  struct Row {
    engine::GameObject* object;
    int depth;
  };
  void flatten(const engine::World& world);
  int selectedRow() const;
  engine::GameObject* selectedObject(const engine::World& world);
  std::vector<std::string> details(const engine::World& world) const;

  bool visible_ = false;
  std::vector<Row> rows_;
  std::set<std::uint64_t> expanded_;  // serials of unfolded objects
  engine::ObjectId selected_{};
  std::size_t selectedIndex_ = 0;  // fallback when the selected object went away
  int detailsScroll_ = 0;
  int component_ = -1;  // index of the picked component of the selected object, -1 for none
};

}  // namespace app
