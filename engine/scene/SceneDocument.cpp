#include "engine/scene/SceneDocument.h"

#include <fstream>
#include <sstream>

#include "engine/scene/SceneError.h"
#include "engine/scene/SceneJson.h"

namespace engine {

SceneDocument::SceneDocument(std::unique_ptr<Json> json, std::string label)
    : json_(std::move(json)), label_(std::move(label)) {}

SceneDocument::~SceneDocument() = default;

std::unique_ptr<SceneDocument> SceneDocument::parseFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw SceneError(file.string() + ": cannot open the scene file");
  std::stringstream text;
  text << in.rdbuf();
  return parseText(text.str(), file.string());
}

std::unique_ptr<SceneDocument> SceneDocument::parseText(const std::string& text, const std::string& label) {
  auto json = std::make_unique<Json>();
  try {
    json->value = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    // A syntax error's message carries "at line L, column C"; a number too large for a double
    // (out_of_range) names the number. Keep either, minus the exception id prefix.
    std::string what = e.what();
    if (auto p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
    throw SceneError(label + ": " + what);
  }
  return std::unique_ptr<SceneDocument>(new SceneDocument(std::move(json), label));
}

}  // namespace engine
