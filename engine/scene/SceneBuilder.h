#pragma once
// SceneBuilder: turns a SceneDocument into objects of the world, a slice at a time. The objects
// are built aside (not yet part of the running scene, no hook runs); references between them are
// resolved once everything is built. The World then swaps them in as the new scene.
//
// Scene file layout:
//   { "settings":  { "fog": false, "fogColor": "#bcd", "fogDensity": 0.02, "shadowDistance": 60, ... },
//     "objects":   [ OBJECT, ... ],            the scene's root objects, in order
//     "templates": [ OBJECT, ... ] }           prototypes for copies, by their root's name
//   OBJECT = { "name": "Bus", "tag": "Player", "active": true, "position": [x, y, z],
//              "rotation": [pitch, heading, roll] (degrees), "scale": [x, y, z] or s,
//              "components": [ { "type": "CarClass", "enabled": true, FIELD: VALUE, ... } ],
//              "children": [ OBJECT, ... ] }
// References are paths: "/Canvas/HUD/Score" (an object), "/Bus#CarClass" (a component on it),
// "template:Targets/Waypoint3" (inside a template), or null. A button's "onClick" is a list of
// { "target": "/Menu#MainMenuScript", "method": "PlayButtonClicked", "arg": 5 | "text" | {"ref": PATH} }.

#include <cstddef>
#include <string>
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
  void buildObject(const Work& w);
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
  std::vector<std::pair<const TypeInfo*, std::string>> templateNeeds_;  // class, JSON path of its component
  std::vector<GameObject*> roots_, templates_;
  RenderSettings settings_;
  std::size_t total_ = 0, built_ = 0;
  bool resolved_ = false;
  bool released_ = false;
};

}  // namespace engine
