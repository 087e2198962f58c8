#pragma once
// Scenario: a parsed scenario script — the line-based language QA scripts and bug reports are
// written in (one command a line, `#` comments, TEXT in double quotes with \" and \\ escapes).
// Parsing checks every command's words up front, so a typo is reported before anything runs.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace app {

/// One word of a command: a bare word or number, or a quoted TEXT.
struct ScenarioWord {
  std::string text;
  bool quoted = false;
};

/// One command with its line number.
struct ScenarioCommand {
  int line = 0;
  std::vector<ScenarioWord> words;  ///< words[0] is the verb
  const std::string& verb() const { return words[0].text; }
  std::size_t argc() const { return words.size() - 1; }
  const ScenarioWord& arg(std::size_t i) const { return words.at(i + 1); }
};

/// A scenario file that cannot be parsed; the message is "FILE:LINE: problem".
class ScenarioSyntaxError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// A whole scenario file.
struct Scenario {
  std::filesystem::path file;
  std::vector<ScenarioCommand> commands;

  /// Reads and checks a scenario file; throws ScenarioSyntaxError.
  static Scenario load(const std::filesystem::path& file);
  /// Parses scenario text; `file` names it in messages.
  static Scenario parse(const std::string& text, const std::filesystem::path& file);
};

}  // namespace app
