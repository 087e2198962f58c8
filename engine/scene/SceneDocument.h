#pragma once
// SceneDocument: a scene file read into memory, kept as JSON values until a SceneBuilder turns it
// into objects. Reading is its own step so a background load can spread the work over frames.
//
// The values live in one block that is freed at once with the document, and the texts in them
// point into the document's copy of the file, so reading a large scene allocates little. The
// reader accepts and refuses exactly what the JSON library the rest of the game uses does, and a
// refused file gets that library's message (line, column and what was expected).

#include <filesystem>
#include <memory>
#include <string>

#include <rapidjson/fwd.h>

namespace engine {

/// One value of a scene file (an object, array, text, number, true/false or null).
using SceneValue = rapidjson::Value;

/// A scene file's parsed contents.
class SceneDocument {
 public:
  /// Reads and parses `file`; throws SceneError naming the file, line and column on bad JSON.
  static std::unique_ptr<SceneDocument> parseFile(const std::filesystem::path& file);
  /// Parses scene text; `label` stands for the file name in messages.
  static std::unique_ptr<SceneDocument> parseText(const std::string& text, const std::string& label);
  ~SceneDocument();
  const std::string& label() const { return label_; }

  /// The top-level value; it and every value under it live as long as the document.
  const SceneValue& root() const;
  /// The JSON path of `value`, a value of this document ("/objects/3/components/0/text"; the
  /// top level is ""). Walks the document: meant for error messages, not for the hot path.
  std::string pathOf(const SceneValue& value) const;

 private:
  struct Parsed;  // the file's text and the values read from it, kept out of this header
  SceneDocument(std::unique_ptr<Parsed> parsed, std::string label);
  std::unique_ptr<Parsed> parsed_;
  std::string label_;
};

}  // namespace engine
