#pragma once
// SceneBuilder: turns a SceneDocument into objects of the world, a slice at a time. The objects
// are built aside (not yet part of the running scene, no hook runs); references between them are
// resolved once everything is built. The World then swaps them in as the new scene.
//
// Scene file layout:
//   { "settings":    { "fog": false, "fogColor": "#bcd", "fogDensity": 0.02, "shadowDistance": 60, ... },
//     "objects":     [ OBJECT, ... ],          the scene's root objects, in order
//     "templates":   [ OBJECT, ... ],          prototypes for copies, by their root's name
//     "definitions": { "ID": OBJECT, ... } }   pieces written once and copied where "copyOf" names them
//   OBJECT = { "name": "Bus", "tag": "Player", "active": true, "position": [x, y, z],
//              "rotation": [pitch, heading, roll] (degrees), "scale": [x, y, z] or s,
//              "components": [ { "type": "CarClass", "enabled": true, FIELD: VALUE, ... } ],
//              "children": [ OBJECT, ... ] }
// References are paths: "/Canvas/HUD/Score" (an object), "/Bus#CarClass" (a component on it),
// "template:Targets/Waypoint3" (inside a template), or null. A button's "onClick" is a list of
// { "target": "/Menu#MainMenuScript", "method": "PlayButtonClicked", "arg": 5 | "text" | {"ref": PATH} }.
//
// Copies. The same van or lamp post stands in the scene hundreds of times; the file writes it once
// under "definitions" and every place it stands as { "copyOf": "ID", ... }. A copy is the
// definition's object with everything under it, and then the entry's own keys: "name", "tag",
// "active", "position", "rotation" and "scale" replace the definition's, "components" come after
// the definition's components and "children" after its children. "name" may be left out (the
// definition's name is used). Definitions may copy other definitions, never themselves (directly
// or through others); they are not part of the scene on their own, and references into a copy
// use the copy's own path. The built objects are the same as if every copy were written out in
// full, in the same order, so the scripts cannot tell the difference. A "copyOf" naming no
// definition, or a ring of definitions copying each other, refuses the file with the JSON path
// of the "copyOf" at fault.

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/ObjectArena.h"
#include "engine/media/RenderSettings.h"
#include "engine/scene/SceneDocument.h"

namespace engine {

class World;
class GameObject;
class Component;
class FieldInfo;
struct TypeInfo;
struct ButtonCall;

/// Builds one scene document into pending objects of `world`.
class SceneBuilder {
 public:
  /// Checks the document's top level; throws SceneError when it is not a scene. `document` must
  /// outlive the builder (the pending references keep texts of it).
  SceneBuilder(World& world, const SceneDocument& document, std::string file);
  ~SceneBuilder();
  SceneBuilder(const SceneBuilder&) = delete;
  SceneBuilder& operator=(const SceneBuilder&) = delete;

  /// Builds up to `objectBudget` more objects; true once every object is built and every
  /// reference resolved. Throws SceneError naming the file and JSON path of the first problem.
  bool buildSome(std::size_t objectBudget);
  /// Fraction of the objects built so far, 0..1.
  float progress() const;

  const std::vector<GameObject*>& roots() const { return roots_; }
  const std::vector<GameObject*>& templates() const { return templates_; }
  const RenderSettings& settings() const { return settings_; }
  /// Hands the built objects over (the world now owns them as its scene).
  void release();
  /// The memory the objects were built in, for the World to keep with them.
  std::unique_ptr<ObjectArena> takeArena() { return std::move(arena_); }

 private:
  struct Work;
  struct PendingRef;
  struct Definition;
  void buildObject(const Work& w);
  GameObject& startObject(const Work& w, const std::string& name);
  void readPlacement(GameObject& o, const SceneValue& entry);
  std::string_view objectName(const SceneValue& name) const;
  void readContents(GameObject& o, const SceneValue& entry, const Work& w);
  void copyObject(const Work& w, const GameObject& source);
  Definition& definitionFor(const SceneValue& copyOf);
  std::size_t countObjects(const SceneValue& list);
  std::size_t sizeOf(const SceneValue& entry);
  std::size_t measure(Definition& d, const SceneValue& copyOf);
  void addComponent(GameObject& object, const SceneValue& entry);
  void readField(Component& c, const FieldInfo& f, const SceneValue& value);
  void readButton(Component& c, std::string_view key, const SceneValue& value);
  void resolveRefs();
  void checkTemplateNeeds() const;
  GameObject* resolvePath(const std::string& path) const;
  /// Refuses the file: `where` is the value at fault, `below` (if not empty) a key under it that
  /// is missing. The message names the file, the JSON path and the problem.
  [[noreturn]] void fail(const SceneValue& where, std::string_view below, const std::string& problem) const;
  [[noreturn]] void fail(const SceneValue& where, const std::string& problem) const { fail(where, {}, problem); }

  World& world_;
  const SceneDocument& document_;
  std::unique_ptr<ObjectArena> arena_;  // declared first of what it holds: freed after the objects
  std::string file_;
  std::vector<Work> work_;
  std::vector<PendingRef> refs_;
  std::map<std::string_view, Definition> definitions_;  // by ID, in ID order
  std::unordered_multimap<const Component*, PendingRef> definitionRefs_;  // refs inside built definitions
  std::vector<GameObject*> definitionTrees_;  // built once, copied, freed when the build ends
  std::vector<std::pair<const TypeInfo*, const SceneValue*>> templateNeeds_;  // class, its component's entry
  std::vector<GameObject*> roots_, templates_;
  RenderSettings settings_;
  std::size_t total_ = 0, built_ = 0;
  bool resolved_ = false;
  bool released_ = false;
};

}  // namespace engine
