#pragma once
// SceneDocument: a parsed scene file, kept as JSON until a SceneBuilder turns it into objects.
// Parsing is its own step so a background load can spread the work over frames.

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

/// A scene file's parsed contents.
class SceneDocument {
 public:
  /// Reads and parses `file`; throws SceneError naming the file, line and column on bad JSON.
  static std::unique_ptr<SceneDocument> parseFile(const std::filesystem::path& file);
  /// Parses scene text; `label` stands for the file name in messages.
  static std::unique_ptr<SceneDocument> parseText(const std::string& text, const std::string& label);
  ~SceneDocument();
  const std::string& label() const { return label_; }

  struct Json;  // the parsed tree (nlohmann::json), kept out of this header
  Json& json() { return *json_; }

 private:
  SceneDocument(std::unique_ptr<Json> json, std::string label);
  std::unique_ptr<Json> json_;
  std::string label_;
};

}  // namespace engine
