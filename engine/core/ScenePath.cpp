/*
 * Walks a slash-separated name path down the object tree: the prefix picks the list to start from,
 * then each part must match a child of the object found before it.
 */
#include "engine/core/ScenePath.h"

#include "engine/core/GameObject.h"

namespace engine {

GameObject* findByPath(const std::vector<GameObject*>& roots, const std::vector<GameObject*>& templates,
                       std::string_view path) {
  constexpr std::string_view kTemplate = "template:";
  const std::vector<GameObject*>* level = &roots;
  if (path.substr(0, kTemplate.size()) == kTemplate) {
    path.remove_prefix(kTemplate.size());
    level = &templates;
  } else if (!path.empty() && path.front() == '/') {
    path.remove_prefix(1);
  } else {
    return nullptr;
  }
  GameObject* current = nullptr;
  // Only the first match is followed: for "/A/B", a second A is not tried when the first one has
  // no B.
  while (true) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    GameObject* next = nullptr;
    for (GameObject* candidate : current ? current->children() : *level)
      if (candidate->name() == part && !candidate->isDestroying()) {
        next = candidate;
        break;
      }
    if (!next) return nullptr;
    current = next;
    if (slash == std::string_view::npos) return current;
    path.remove_prefix(slash + 1);
  }
}

}  // namespace engine
