/*
 * Reads the ordered scene names from a content folder's scenes.json; a file that cannot be opened,
 * parsed or matched to the expected shape ends in a SceneError starting with its path.
 */
#include "engine/scene/SceneList.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/scene/SceneError.h"

namespace engine {

std::vector<std::string> SceneList::load(const std::filesystem::path& contentDir) {
  const std::filesystem::path file = contentDir / "scenes.json";
  std::ifstream in(file);
  if (!in) throw SceneError(file.string() + ": cannot open the build's scene list");
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(in);
  } catch (const nlohmann::json::exception& e) {
    throw SceneError(file.string() + ": " + e.what());
  }
  // The order matters: on a non-const json, operator[] would insert a null "scenes" into an object
  // lacking it. An empty array passes and gives an empty list.
  if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array())
    throw SceneError(file.string() + ": at /scenes: expected an array of scene file names");
  std::vector<std::string> out;
  for (std::size_t i = 0; i < j["scenes"].size(); ++i) {
    const auto& s = j["scenes"][i];
    if (!s.is_string())
      throw SceneError(file.string() + ": at /scenes/" + std::to_string(i) + ": expected a file name");
    out.push_back(s.get<std::string>());
  }
  return out;
}

}  // namespace engine
