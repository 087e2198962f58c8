#include "engine/scene/SceneDocument.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

#include "engine/scene/SceneError.h"

namespace engine {

struct SceneDocument::Parsed {
  std::string text;  // the file's text: strings are decoded in place, and the values point into it
  rapidjson::Document dom;
};

namespace {

// In place (texts stay in the file's buffer), with UTF-8 checked as the game's JSON library
// checks it, without recursion (a deeply nested file cannot exhaust the stack), and with numbers
// handed over as their text so that ExactNumbers converts them.
constexpr unsigned kReadFlags = rapidjson::kParseInsituFlag | rapidjson::kParseValidateEncodingFlag |
                                rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag;

// Passes the reader's events to the document and makes of each number what the game's JSON
// library makes of it, to the bit: a whole number without fraction or exponent is an integer
// (negative ones signed, others unsigned) while it fits 64 bits, anything else a correctly
// rounded double; a number beyond a double's range refuses the file.
class ExactNumbers {
 public:
  explicit ExactNumbers(rapidjson::Document& d) : d_(d) {}
  bool Null() { return d_.Null(); }
  bool Bool(bool b) { return d_.Bool(b); }
  bool Int(int i) { return d_.Int(i); }
  bool Uint(unsigned i) { return d_.Uint(i); }
  bool Int64(std::int64_t i) { return d_.Int64(i); }
  bool Uint64(std::uint64_t i) { return d_.Uint64(i); }
  bool Double(double x) { return d_.Double(x); }
  bool String(const char* s, rapidjson::SizeType n, bool copy) { return d_.String(s, n, copy); }
  bool StartObject() { return d_.StartObject(); }
  bool Key(const char* s, rapidjson::SizeType n, bool copy) { return d_.Key(s, n, copy); }
  bool EndObject(rapidjson::SizeType n) { return d_.EndObject(n); }
  bool StartArray() { return d_.StartArray(); }
  bool EndArray(rapidjson::SizeType n) { return d_.EndArray(n); }

  bool RawNumber(const char* s, rapidjson::SizeType n, bool) {
    const char* end = s + n;
    bool whole = true;
    for (const char* c = s; c != end; ++c) whole = whole && *c != '.' && *c != 'e' && *c != 'E';
    if (whole) {
      if (*s == '-') {
        std::int64_t v = 0;
        if (std::from_chars(s, end, v).ec == std::errc()) return d_.Int64(v);
      } else {
        std::uint64_t v = 0;
        if (std::from_chars(s, end, v).ec == std::errc()) return d_.Uint64(v);
      }
    }
    double v = 0;
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    if (std::from_chars(s, end, v).ec != std::errc())
#endif
    {
      // No floating-point from_chars (the browser's library), or a result below a double's
      // range, which strtod rounds to zero or a subnormal as the JSON library does.
      const std::string token(s, n);
      v = std::strtod(token.c_str(), nullptr);
    }
    if (!std::isfinite(v)) return false;
    return d_.Double(v);
  }

 private:
  rapidjson::Document& d_;
};

// Listens to the game's JSON library reading a file the fast reader refused, for its message.
struct MessageOnly {
  using json = nlohmann::json;
  std::string message;
  bool null() { return true; }
  bool boolean(bool) { return true; }
  bool number_integer(json::number_integer_t) { return true; }
  bool number_unsigned(json::number_unsigned_t) { return true; }
  bool number_float(json::number_float_t, const json::string_t&) { return true; }
  bool string(json::string_t&) { return true; }
  bool binary(json::binary_t&) { return true; }
  bool start_object(std::size_t) { return true; }
  bool key(json::string_t&) { return true; }
  bool end_object() { return true; }
  bool start_array(std::size_t) { return true; }
  bool end_array() { return true; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
    message = e.what();
    return false;
  }
};

// A "\uDC00".."\uDFFF" escape that follows no "\uD800".."\uDBFF" one: the fast reader writes it
// out as the three bytes ED B0..BF xx, which the JSON library refuses. In the decoded text no
// other byte pair ED A0..BF can occur: strings are checked UTF-8, everything else is ASCII.
bool hasLoneLowSurrogate(std::string_view decoded) {
  const char* p = decoded.data();
  const char* end = p + decoded.size();
  while ((p = static_cast<const char*>(std::memchr(p, '\xED', static_cast<std::size_t>(end - p)))) != nullptr) {
    if (++p == end) break;
    const auto next = static_cast<unsigned char>(*p);
    if (next >= 0xA0 && next <= 0xBF) return true;
  }
  return false;
}

// The refusal of a file: the JSON library's own message ("parse error at line L, column C: ..."
// or "number overflow parsing '2e308'"), minus its exception id.
[[noreturn]] void refuse(const std::string& text, const std::string& label, rapidjson::ParseResult fast) {
  MessageOnly listener;
  nlohmann::json::sax_parse(text, &listener);
  std::string what = listener.message;
  if (what.empty()) {
    // Not expected: only the fast reader refused it. Its own reason, at its line and column.
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < fast.Offset() && i < text.size(); ++i) {
      if (text[i] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    what = "parse error at line " + std::to_string(line) + ", column " + std::to_string(column) + ": " +
           rapidjson::GetParseError_En(fast.Code());
  }
  if (auto p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
  throw SceneError(label + ": " + what);
}

}  // namespace

SceneDocument::SceneDocument(std::unique_ptr<Parsed> parsed, std::string label)
    : parsed_(std::move(parsed)), label_(std::move(label)) {}

SceneDocument::~SceneDocument() = default;

const SceneValue& SceneDocument::root() const { return parsed_->dom; }

std::unique_ptr<SceneDocument> SceneDocument::parseFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw SceneError(file.string() + ": cannot open the scene file");
  std::string text;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size >= 0) {
    text.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    in.read(text.data(), size);
    text.resize(static_cast<std::size_t>(in.gcount()));
  } else {  // not a plain file
    in.clear();
    in.seekg(0);
    std::stringstream all;
    all << in.rdbuf();
    text = all.str();
  }
  return parseText(text, file.string());
}

std::unique_ptr<SceneDocument> SceneDocument::parseText(const std::string& text, const std::string& label) {
  auto parsed = std::make_unique<Parsed>();
  // Padded with NULs: the reader's UTF-8 check takes up to three bytes after a lead byte without
  // looking for the end, so a text cut off inside a character would be read past its end.
  parsed->text.reserve(text.size() + 4);
  parsed->text = text;
  parsed->text.append(4, '\0');
  // The JSON library skips a UTF-8 byte order mark. Both readers take a NUL byte outside a string
  // for the end of the text.
  const std::size_t start = parsed->text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  rapidjson::ParseResult result;
  std::size_t readUpTo = 0;
  auto read = [&](rapidjson::Document& d) {
    rapidjson::InsituStringStream in(parsed->text.data() + start);
    rapidjson::Reader reader;
    ExactNumbers handler(d);
    result = reader.Parse<kReadFlags>(in, handler);
    readUpTo = start + in.Tell();
    return !result.IsError();
  };
  parsed->dom.Populate(read);
  if (!result.IsError() && hasLoneLowSurrogate(std::string_view(parsed->text).substr(0, readUpTo)))
    result.Set(rapidjson::kParseErrorStringInvalidEncoding, 0);
  if (result.IsError()) refuse(text, label, result);
  return std::unique_ptr<SceneDocument>(new SceneDocument(std::move(parsed), label));
}

std::string SceneDocument::pathOf(const SceneValue& target) const {
  const SceneValue& top = root();
  if (&target == &top) return "";
  // Depth first with a stack of its own: a deeply nested file cannot exhaust the call stack.
  struct Frame {
    const SceneValue* value;
    rapidjson::SizeType next;  // the child to visit next
  };
  std::vector<Frame> stack{{&top, 0}};
  while (!stack.empty()) {
    Frame& f = stack.back();
    const SceneValue* child = nullptr;
    if (f.value->IsObject() && f.next < f.value->MemberCount()) child = &(f.value->MemberBegin() + f.next)->value;
    else if (f.value->IsArray() && f.next < f.value->Size()) child = &(*f.value)[f.next];
    if (!child) {
      stack.pop_back();
      continue;
    }
    ++f.next;
    if (child == &target) {
      std::string path;
      for (const Frame& step : stack) {
        const rapidjson::SizeType i = step.next - 1;
        path += '/';
        if (step.value->IsObject()) {
          const SceneValue& key = (step.value->MemberBegin() + i)->name;
          path.append(key.GetString(), key.GetStringLength());
        } else {
          path += std::to_string(i);
        }
      }
      return path;
    }
    if (child->IsObject() || child->IsArray()) stack.push_back({child, 0});
  }
  return "?";  // not a value of this document
}

}  // namespace engine
