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
#include <unordered_map>
#include <utility>
#include <vector>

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
  /// Checks the document's top level; throws SceneError when it is not a scene.
  SceneBuilder(World& world, SceneDocument& document, std::string file);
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

 private:
  struct Work;
  struct PendingRef;
  struct Definition;
  void buildObject(const Work& w);
  GameObject& startObject(const Work& w, const std::string& name);
  void readPlacement(GameObject& o, const void* json, const std::string& at);
  const std::string& objectName(const void* json, const std::string& at) const;
  void readContents(GameObject& o, const void* json, const Work& w);
  void copyObject(const Work& w, const GameObject& source);
  Definition& definitionFor(const void* json, const std::string& at);
  std::size_t countObjects(const void* list, std::string& at);
  std::size_t sizeOf(const void* object, std::string& at);
  std::size_t measure(Definition& d, const std::string& copiedAt);
  void addComponent(GameObject& object, const void* json, const std::string& at);
  void readField(Component& c, const FieldInfo& f, const void* json, const std::string& at);
  void readButton(Component& c, const std::string& key, const void* json, const std::string& at);
  void resolveRefs();
  void checkTemplateNeeds() const;
  GameObject* resolvePath(const std::string& path) const;
  [[noreturn]] void fail(const std::string& at, const std::string& problem) const;

  World& world_;
  SceneDocument& document_;
  std::string file_;
  std::vector<Work> work_;
  std::vector<PendingRef> refs_;
  std::map<std::string, Definition, std::less<>> definitions_;
  std::unordered_multimap<const Component*, PendingRef> definitionRefs_;  // refs inside built definitions
  std::vector<GameObject*> definitionTrees_;  // built once, copied, freed when the build ends
  std::vector<std::pair<const TypeInfo*, std::string>> templateNeeds_;  // class, JSON path of its component
  std::vector<GameObject*> roots_, templates_;
  RenderSettings settings_;
  std::size_t total_ = 0, built_ = 0;
  bool resolved_ = false;
  bool released_ = false;
};

}  // namespace engine
