#pragma once
// Scene paths: how a scene file, a script or the scenario runner names one object —
// "/Root/Child/Grandchild" in the running scene, "template:Name/Child" in a template. The World
// resolves them for scripts, the scene builder for the references of a file it is building.

#include <string_view>
#include <vector>

namespace engine {

class GameObject;

/// The object `path` names, looked up by name level by level below `roots` ("/...") or
/// `templates` ("template:..."); the first object of a name wins, and objects whose destruction
/// is pending are passed over. Null when nothing has that path or the path has neither prefix.
GameObject* findByPath(const std::vector<GameObject*>& roots, const std::vector<GameObject*>& templates,
                       std::string_view path);

}  // namespace engine
