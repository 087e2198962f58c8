// Scene file text at its edges: what the reader makes of repeated keys, of numbers at the limits
// of their types and of unusual bytes. A file means what it always meant: a key written twice
// counts with its last value, an entry's keys are checked in key order (so of two faults the same
// one is named), numbers convert exactly, and the text the JSON library refuses is refused with
// that library's message.

#include <gmock/gmock.h>

#include "tests/engine/EngineTest.h"

#include "engine/scene/SceneError.h"

namespace engine::tests {
namespace {

class SceneTextTest : public EngineTest {
 protected:
  /// Loads `json`; "" when it loaded, else the refusal's message.
  std::string load(const std::string& json) {
    try {
      world->loadSceneText(json, "edge.json");
    } catch (const SceneError& e) {
      return e.what();
    }
    return "";
  }
};

TEST_F(SceneTextTest, AKeyWrittenTwiceCountsWithItsLastValue) {
  ASSERT_EQ(load(R"({"objects": [{"name": 3, "position": [1, 2], "name": "Bus", "position": [1, 2, 3],
                                  "components": [{"type": "Probe", "counter": "many", "counter": 7}]}],
                     "objects": [{"name": "Van", "name": "Bus", "position": [4, 5, 6],
                                  "components": [{"type": "Probe", "counter": 2, "counter": 9}]}]})"),
            "");
  ASSERT_EQ(world->roots().size(), 1u);
  const GameObject& bus = *world->roots()[0];
  EXPECT_EQ(bus.name(), "Bus");
  EXPECT_EQ(bus.transform().localPosition, glm::vec3(4, 5, 6));
  EXPECT_EQ(bus.getComponent<Probe>()->counter, 9);
}

TEST_F(SceneTextTest, OfTwoFaultsTheFirstKeyInKeyOrderIsNamed) {
  EXPECT_EQ(load(R"({"objects": [{"position": [1], "name": "A", "active": 3, "tag": 2}]})"),
            "edge.json: at /objects/0/active: expected true or false");
  EXPECT_EQ(load(R"({"objects": [{"name": "A", "components": [{"type": "Probe", "target": 1, "label": 2, "counter": "x"}]}]})"),
            "edge.json: at /objects/0/components/0/counter: expected an integer, found text");
}

TEST_F(SceneTextTest, NumbersConvertAsTheyAlwaysDid) {
  // Whole numbers stay integers up to 64 bits (a float is rounded once, from the integer); a
  // fraction or exponent makes a number; below a double's range is zero, beyond it is refused.
  ASSERT_EQ(load(R"({"objects": [{"name": "A", "position": [16777217, 9007199254740993, 1e-400],
                                  "scale": [0.1, -0, 3.4028234663852886e38],
                                  "components": [{"type": "Probe", "counter": 4294967297}]}]})"),
            "");
  const GameObject& a = *world->roots()[0];
  EXPECT_EQ(a.transform().localPosition, glm::vec3(16777216.0f, 9007199254740992.0f, 0.0f));
  EXPECT_EQ(a.transform().localScale, glm::vec3(0.1f, 0.0f, 3.4028235e38f));
  EXPECT_EQ(a.getComponent<Probe>()->counter, 1) << "an integer field keeps the low 32 bits, as before";
  EXPECT_EQ(load(R"({"objects": [{"name": "A", "components": [{"type": "Probe", "counter": 1.0}]}]})"),
            "edge.json: at /objects/0/components/0/counter: expected an integer, found a number");
  EXPECT_EQ(load(R"({"objects": [{"name": "A", "scale": -2e308}]})"), "edge.json: number overflow parsing '-2e308'");
}

TEST_F(SceneTextTest, UnusualBytesAreTakenOrRefusedAsBefore) {
  const struct {
    std::string text;
    std::string message;  // "" = loads
  } cases[] = {
      {"{}", "edge.json: at /objects: expected an array of objects"},  // empty objects
      {R"({"objects": [{}]})", "edge.json: at /objects/0/name: expected the object's name"},
      {"\xEF\xBB\xBF{\"objects\": [{\"name\": \"A\"}]}", ""},  // a byte order mark is skipped
      {std::string(R"({"objects": [{"name": "A"}]})") + '\0' + " trailing", ""},  // a NUL byte ends the text
      {R"({"objects": [{"name": "A\ud83d\ude00"}]})", ""},  // a surrogate pair
      {R"({"objects": [{"name": "A\u0000B"}]})", ""},
      {R"({"objects": [{"name": "A\udc00"}]})",
       "edge.json: parse error at line 1, column 30: syntax error while parsing value - invalid string: surrogate "
       "U+DC00..U+DFFF must follow U+D800..U+DBFF; last read: '\"A\\udc00'"},
      {R"({"objects": [{"name": "A\ud83d"}]})",
       "edge.json: parse error at line 1, column 31: syntax error while parsing value - invalid string: surrogate "
       "U+D800..U+DBFF must be followed by U+DC00..U+DFFF; last read: '\"A\\ud83d\"'"},
      {"{\"objects\": [{\"name\": \"\xED\xA0\x80\"}]}",
       "edge.json: parse error at line 1, column 25: syntax error while parsing value - invalid string: ill-formed "
       "UTF-8 byte; last read: '\"\xED\xA0'"},
      {"{\"objects\": [{\"name\": \"\xEF",  // cut off inside a character
       "edge.json: parse error at line 1, column 25: syntax error while parsing value - invalid string: ill-formed "
       "UTF-8 byte; last read: '\"\xEF'"},
      {"{\"objects\": [{\"name\": \"A\"}]} x",
       "edge.json: parse error at line 1, column 30: syntax error while parsing value - invalid literal; last read: "
       "'\"A\"}]} x'; expected end of input"},
  };
  for (const auto& c : cases) EXPECT_EQ(load(c.text), c.message) << c.text;
  // A deeply nested file is refused without exhausting the stack.
  EXPECT_EQ(load(std::string(100000, '[') + std::string(100000, ']')), "edge.json: at /: expected a scene object, found an array");
}

}  // namespace
}  // namespace engine::tests
