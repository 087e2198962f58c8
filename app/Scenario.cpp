#include "app/Scenario.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace app {

namespace {

// Splits one line into words; quoted TEXT keeps its spaces. Returns false on a broken quote.
bool splitWords(const std::string& line, std::vector<ScenarioWord>& out, std::string& problem) {
  std::size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
      ++i;
      continue;
    }
    if (line[i] == '#') break;  // comment to the end of the line
    ScenarioWord w;
    if (line[i] == '"') {
      w.quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        const char c = line[i++];
        if (c == '\\') {
          if (i >= line.size() || (line[i] != '"' && line[i] != '\\')) {
            problem = "in TEXT, a backslash must be followed by \" or \\";
            return false;
          }
          w.text += line[i++];
        } else if (c == '"') {
          closed = true;
          break;
        } else {
          w.text += c;
        }
      }
      if (!closed) {
        problem = "TEXT is missing its closing quote";
        return false;
      }
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') w.text += line[i++];
    }
    out.push_back(std::move(w));
  }
  return true;
}

// How many words (after the verb) each command takes; -1 = checked by hand below.
const std::map<std::string, std::pair<int, int>> kArity = {
    {"scene", {1, 1}},  {"restart-process", {0, 0}}, {"store", {1, 3}},  {"clock", {2, 2}},
    {"seed", {1, 1}},   {"ads", {2, 2}},             {"dt", {1, 1}},     {"frame", {0, 5}},
    {"wait", {1, 1}},   {"press", {1, 1}},           {"call", {1, 2}},   {"tap", {0, 0}},
    {"key", {1, 1}},    {"move", {3, 4}},            {"set", {2, 3}},    {"expect", {2, 4}},
};

const std::map<std::string, std::set<std::string>> kAdsValues = {
    {"video", {"ready", "none"}},
    {"video-result", {"finished", "skipped", "failed"}},
    {"primary-rewarded", {"loaded", "none"}},
    {"primary-interstitial", {"loaded", "none"}},
    {"secondary", {"loaded", "fails"}},
};

const std::map<std::string, std::pair<int, int>> kExpectArity = {
    {"store", {2, 2}},   {"store-absent", {1, 1}}, {"field", {2, 3}},   {"static", {2, 3}},
    {"label", {2, 2}},   {"fill", {2, 3}},         {"active", {2, 2}},  {"visible", {2, 2}},
    {"enabled", {2, 2}}, {"playing", {2, 2}},      {"log", {1, 1}},     {"timescale", {1, 2}},
    {"count", {2, 2}},   {"audio", {1, 1}},        {"replay", {1, 1}},
};

// A finite number a double holds: the runner turns it into seconds, frame times and tolerances
// (std::stod refuses a number out of range, too large or too small; an infinity or NaN would
// hang the run or move the clock out of its range).
bool isNumber(const ScenarioWord& w) {
  if (w.quoted || w.text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(w.text.c_str(), &end);
  // The whole word, not just the part before a NUL byte, must be the number.
  return end == w.text.c_str() + w.text.size() && errno != ERANGE && std::isfinite(v);
}

// A number a float holds: positions, which the runner reads with std::stof.
bool isFloat(const ScenarioWord& w) {
  if (!isNumber(w)) return false;
  errno = 0;
  std::strtof(w.text.c_str(), nullptr);
  return errno != ERANGE;
}

// A decimal whole number within [low, high]: stored integers, frame counts and seeds, which the
// runner converts as they are (so "1e3" or a value past the range is refused here, not at run time).
bool isInteger(const ScenarioWord& w, long long low, long long high) {
  if (w.quoted || w.text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(w.text.c_str(), &end, 10);
  return end == w.text.c_str() + w.text.size() && errno != ERANGE && v >= low && v <= high;
}

bool isBool(const ScenarioWord& w) { return !w.quoted && (w.text == "true" || w.text == "false"); }

std::string check(const ScenarioCommand& c) {
  const std::string& v = c.verb();
  auto it = kArity.find(v);
  if (it == kArity.end()) return "unknown command '" + v + "'";
  const int n = static_cast<int>(c.argc());
  if (n < it->second.first || n > it->second.second) return "wrong number of words for '" + v + "'";
  auto need = [&](std::size_t i, bool ok, const char* what) -> std::string {
    return ok ? "" : "'" + v + "' expects " + what + " as word " + std::to_string(i + 1);
  };
  if (v == "store") {
    const std::string& sub = c.arg(0).text;
    if (sub == "clear") return n == 1 ? "" : "'store clear' takes no more words";
    if (sub == "set") return n == 3 ? need(2, isInteger(c.arg(2), INT_MIN, INT_MAX), "an integer") : "usage: store set KEY INT";
    if (sub == "set-string") return n == 3 ? need(2, c.arg(2).quoted, "a quoted TEXT") : "usage: store set-string KEY TEXT";
    return "unknown store command '" + sub + "' (clear, set, set-string)";
  }
  if (v == "clock") {
    if (c.arg(0).text == "set") return "";
    if (c.arg(0).text == "add") return need(1, isNumber(c.arg(1)), "a number of seconds");
    return "unknown clock command '" + c.arg(0).text + "' (set, add)";
  }
  if (v == "seed") return need(0, isInteger(c.arg(0), 0, UINT32_MAX), "an integer from 0 to 4294967295");
  if (v == "dt" || v == "wait") return need(0, isNumber(c.arg(0)), "a number of seconds");
  if (v == "frame" && n >= 1 && c.arg(0).text == "until") {
    // frame until EXPECTATION: the rest is checked as the words of an `expect`.
    ScenarioCommand e = c;
    e.words.erase(e.words.begin());
    e.words[0].text = "expect";
    if (e.argc() < 1) return "usage: frame until EXPECTATION (the words of an 'expect')";
    return check(e);
  }
  if (v == "frame")
    return n == 0 ? "" : n == 1 ? need(0, isInteger(c.arg(0), 0, INT_MAX), "a number of frames") : "usage: frame [N] | frame until EXPECTATION";
  if (v == "ads") {
    auto a = kAdsValues.find(c.arg(0).text);
    if (a == kAdsValues.end()) return "unknown ads setting '" + c.arg(0).text + "'";
    if (!a->second.count(c.arg(1).text)) return "'ads " + c.arg(0).text + "' does not take '" + c.arg(1).text + "'";
    return "";
  }
  if (v == "key") return (c.arg(0).text == "Escape" || c.arg(0).text == "F") ? "" : "'key' takes Escape or F";
  if (v == "move") {
    if (n == 3 && c.arg(1).text == "to") return "";
    if (n == 4 && isFloat(c.arg(1)) && isFloat(c.arg(2)) && isFloat(c.arg(3))) return "";
    return "usage: move PATH X Y Z | move PATH to PATH2";
  }
  if (v == "set") {
    if (c.arg(0).text == "static") return n == 3 ? "" : "usage: set static Type.field VALUE";
    return n == 2 ? "" : "usage: set Type.field VALUE";
  }
  if (v == "expect") {
    auto e = kExpectArity.find(c.arg(0).text);
    if (e == kExpectArity.end()) return "unknown expectation '" + c.arg(0).text + "'";
    const int m = n - 1;
    if (m < e->second.first || m > e->second.second) return "wrong number of words for 'expect " + e->first + "'";
    const std::string& kind = e->first;
    // The optional last word of these is a tolerance, which the runner reads as a number.
    const bool tolerance = ((kind == "field" || kind == "static" || kind == "fill") && m == 3) || (kind == "timescale" && m == 2);
    if (tolerance && !isNumber(c.arg(m))) return need(m, false, "a number (the tolerance)");
    if (kind == "label") return need(2, c.arg(2).quoted, "a quoted TEXT");
    if (kind == "log") return need(1, c.arg(1).quoted, "a quoted TEXT");
    if (kind == "active" || kind == "visible" || kind == "enabled" || kind == "playing")
      return need(2, isBool(c.arg(2)), "true or false");
    if (kind == "audio") return (c.arg(1).text == "paused" || c.arg(1).text == "running") ? "" : "'expect audio' takes paused or running";
    if (kind == "replay") return (c.arg(1).text == "showing" || c.arg(1).text == "hidden") ? "" : "'expect replay' takes showing or hidden";
    if (kind == "count") return need(2, isNumber(c.arg(2)), "a number");
    if (kind == "fill") return need(2, isNumber(c.arg(2)), "a number");
    if (kind == "timescale") return need(1, isNumber(c.arg(1)), "a number");
  }
  return "";
}

}  // namespace

Scenario Scenario::parse(const std::string& text, const std::filesystem::path& file) {
  Scenario s;
  s.file = file;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    ScenarioCommand c;
    c.line = number;
    std::string problem;
    if (!splitWords(line, c.words, problem))
      throw ScenarioSyntaxError(file.string() + ":" + std::to_string(number) + ": " + problem);
    if (c.words.empty()) continue;
    if (c.words[0].quoted)
      throw ScenarioSyntaxError(file.string() + ":" + std::to_string(number) + ": a command starts with a word, not TEXT");
    problem = check(c);
    if (!problem.empty()) throw ScenarioSyntaxError(file.string() + ":" + std::to_string(number) + ": " + problem);
    s.commands.push_back(std::move(c));
  }
  return s;
}

Scenario Scenario::load(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw ScenarioSyntaxError(file.string() + ": cannot open the scenario file");
  std::stringstream text;
  text << in.rdbuf();
  return parse(text.str(), file);
}

}  // namespace app
