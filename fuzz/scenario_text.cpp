// Fuzz target: the scenario script parser. Arbitrary bytes are parsed as a scenario; a bad script
// must be refused with a ScenarioSyntaxError naming the file and line. Anything else escaping, a
// crash or a sanitizer report is a bug, and so is an accepted command that breaks what the runner
// relies on (a verb word, a line number within the text).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/Scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  try {
    const app::Scenario s = app::Scenario::parse(text, "fuzz.scn");
    int previous = 0;
    for (const app::ScenarioCommand& c : s.commands) {
      if (c.words.empty() || c.words[0].quoted || c.verb().empty()) __builtin_trap();
      if (c.line <= previous || c.line > lines) __builtin_trap();
      previous = c.line;
      for (std::size_t i = 0; i < c.argc(); ++i) (void)c.arg(i).text.size();
    }
  } catch (const app::ScenarioSyntaxError& e) {
    // The message starts with the file name, so a QA report points at the script.
    if (std::string(e.what()).rfind("fuzz.scn:", 0) != 0) __builtin_trap();
  }
  return 0;
}
