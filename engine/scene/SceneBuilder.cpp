/*
 * Turns a parsed scene document into game objects, components and render settings, spread over
 * repeated calls. The constructor checks the top level, reads the settings, measures the
 * definitions and fills work_, a stack of entries. buildSome pops entries; buildObject creates an
 * object from its entry or clones it from a definition's tree, then pushes its children. Paths met
 * on the way wait in refs_, since they may name an object that is not built yet. When the stack is
 * empty, buildSome frees the definition trees, checks the needed templates and resolves the paths,
 * once. Until release is called, the destructor frees whatever was built.
 */
#include "engine/scene/SceneBuilder.h"

#include <algorithm>
#include <cstdint>

#include <rapidjson/document.h>

#include "engine/core/ScenePath.h"
#include "engine/core/World.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SceneError.h"
#include "engine/ui/Button.h"

namespace engine {

// One entry of the work_ stack. Either `object` is set and the entry is read from the file, or it
// is null and `source` is cloned; buildObject tells the two apart by `object` alone. Entries are
// written as positional brace lists, so a new field belongs at the end unless those lists are
// changed too.
struct SceneBuilder::Work {
  const SceneValue* object;  // the object's entry in the file; null for a part copied from a definition
  GameObject* parent;
  bool isTemplate;
  bool isDefinition = false;            // part of a definition's own (never shown) tree
  const GameObject* source = nullptr;   // with a null `object`: the definition's part to copy
  SceneBuilder::Definition* definition = nullptr;  // set on the root of a definition's own tree
};

// A piece of the file's "definitions": built once, the first time a copy needs it, then copied.
struct SceneBuilder::Definition {
  // `object` and `id` point into the document's own text and values, which is one reason the
  // document must outlive the builder.
  const SceneValue* object = nullptr;
  std::string_view id;
  std::size_t size = 0;           // objects in one copy
  // Counting means that sizeOf is still inside this definition, so meeting it again in that state
  // proves a ring.
  enum { Unvisited, Counting, Counted } state = Unvisited;
  // Null until the first copy asks for it; startObject fills it in while the tree is being built.
  GameObject* tree = nullptr;
};

// A reference to resolve once every object exists.
struct SceneBuilder::PendingRef {
  // `component` and `call` are plain pointers, so until resolveRefs has run the component must
  // stay alive and a button's onClick list must not be resized.
  Component* component;
  const FieldInfo* field;      // null for a button call
  std::size_t index;           // array entry, or npos for a scalar field
  std::string_view path;       // text of the document
  const SceneValue* at;        // the path's entry, for messages
  ButtonCall* call = nullptr;  // button call whose target (or argument, with isArgument) this is
  bool isArgument = false;
};

namespace {

// The largest std::size_t, which no real array index reaches, so one `index` field can serve
// scalar fields and arrays alike.
constexpr std::size_t kScalar = static_cast<std::size_t>(-1);

// The scene files were first read with another JSON library, and what a file means (which of two
// equal keys counts, which of two faults is named) stays as it was: an object's keys are taken in
// byte order of the key, and of a key written twice only its last value counts.

std::string_view textOf(const SceneValue& v) { return {v.GetString(), v.GetStringLength()}; }

/// The value of `key` in object `o` (the last one, if written twice), or null.
const SceneValue* member(const SceneValue& o, std::string_view key) {
  // Walks from the end, so the first match is the last one written and the search can stop there.
  for (auto it = o.MemberEnd(); it != o.MemberBegin();) {
    --it;
    if (textOf(it->name) == key) return &it->value;
  }
  return nullptr;
}

/// Calls f(key, value) for each key of object `o`: in byte order of the keys, a key written twice
/// once, with its last value.
template <class F>
void forEachMember(const SceneValue& o, F&& f) {
  using Member = SceneValue::Member;
  const rapidjson::SizeType n = o.MemberCount();
  if (n == 0) return;
  const Member* first = &*o.MemberBegin();
  // Up to 24 keys are sorted in a buffer on the stack; only larger objects pay for a heap
  // allocation.
  constexpr std::size_t kFew = 24;
  const Member* few[kFew];
  std::vector<const Member*> many;
  const Member** sorted = few;
  if (n > kFew) {
    many.resize(n);
    sorted = many.data();
  }
  // Insertion sort: stable (equal keys keep file order), and quick for the few keys of an entry.
  for (rapidjson::SizeType i = 0; i < n; ++i) {
    const Member* m = first + i;
    const std::string_view key = textOf(m->name);
    rapidjson::SizeType j = i;
    // The strict `<` never moves a key past an equal one. Equal keys therefore end up side by side
    // in file order, which the skip in the next loop relies on to find the last value.
    for (; j > 0 && key < textOf(sorted[j - 1]->name); --j) sorted[j] = sorted[j - 1];
    sorted[j] = m;
  }
  for (rapidjson::SizeType i = 0; i < n; ++i) {
    const std::string_view key = textOf(sorted[i]->name);
    // Skips a key while the next one is equal, so only the last of a run is passed on. For {"b":
    // 1, "a": 2, "b": 3} the sorted order is a=2, b=1, b=3, and f sees a=2 and b=3.
    if (i + 1 < n && textOf(sorted[i + 1]->name) == key) continue;
    f(key, sorted[i]->value);
  }
}

// RapidJSON stores a number written with a fraction or an exponent as a double, so 5 counts as an
// integer here but 5.0 does not.
bool isInteger(const SceneValue& v) { return v.IsNumber() && !v.IsDouble(); }

// Numbers as the game's fields take them: a float from any number, an int from a whole one
// (integers are kept as 64-bit values and cut to the field's size).
float asFloat(const SceneValue& v) {
  // The caller must have checked IsNumber. What is neither a double nor fits a signed 64-bit value
  // can only be an unsigned one above that range, hence the last line.
  if (v.IsDouble()) return static_cast<float>(v.GetDouble());
  if (v.IsInt64()) return static_cast<float>(v.GetInt64());
  return static_cast<float>(v.GetUint64());
}

// Needs a value that passed isInteger. Too large a number is not refused but loses its high bits:
// with a 32-bit int, 4294967297 (2^32 + 1) becomes 1.
int asInt(const SceneValue& v) {
  if (v.IsInt64()) return static_cast<int>(v.GetInt64());
  return static_cast<int>(v.GetUint64());
}

std::string asString(const SceneValue& v) { return {v.GetString(), v.GetStringLength()}; }

const char* typeWord(const SceneValue& v) {
  switch (v.GetType()) {
    case rapidjson::kNullType: return "null";
    case rapidjson::kFalseType:
    case rapidjson::kTrueType: return "a bool";
    // Split the same way as isInteger, so a refused 2.5 reads "expected an integer, found a
    // number".
    case rapidjson::kNumberType: return v.IsDouble() ? "a number" : "an integer";
    case rapidjson::kStringType: return "text";
    case rapidjson::kArrayType: return "an array";
    case rapidjson::kObjectType: return "an object";
  }
  return "something else";
}

/// [x, y, z] of numbers.
bool readVec3(const SceneValue& v, glm::vec3& out) {
  // The size is tested before the entries are indexed, and `out` is written only on success, so a
  // caller's default survives a failed read.
  if (!v.IsArray() || v.Size() != 3 || !v[0].IsNumber() || !v[1].IsNumber() || !v[2].IsNumber()) return false;
  out = {asFloat(v[0]), asFloat(v[1]), asFloat(v[2])};
  return true;
}

// Accepts '#' with 3, 6 or 8 hex digits and leaves `out` alone on failure. Testing the length
// first also makes reading s[0] valid for empty text. Alpha stays 1 unless 8 digits are given.
bool parseHex(std::string_view s, glm::vec4& out) {
  if (s.size() != 7 && s.size() != 9 && s.size() != 4) return false;
  if (s[0] != '#') return false;
  auto hex = [&](std::size_t i, std::size_t len) {
    unsigned v = 0;
    for (std::size_t k = 0; k < len; ++k) {
      const char c = s[i + k];
      v *= 16;
      if (c >= '0' && c <= '9') v += static_cast<unsigned>(c - '0');
      else if (c >= 'a' && c <= 'f') v += static_cast<unsigned>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') v += static_cast<unsigned>(c - 'A' + 10);
      else return -1.0f;
    }
    // One digit d stands for the pair dd, and 16d + d = 17d. The 'b' of "#bcd" gives 11 * 17 =
    // 187, the same as "bb", so about 0.733. Valid results lie in 0..1, which leaves -1 free to
    // mean a bad digit.
    return len == 1 ? static_cast<float>(v * 17) / 255.0f : static_cast<float>(v) / 255.0f;
  };
  float c[4] = {0, 0, 0, 1};
  const std::size_t len = s.size() == 4 ? 1 : 2;
  const std::size_t count = s.size() == 9 ? 4 : 3;
  for (std::size_t k = 0; k < count; ++k) {
    // Skips the '#' and then k channels: in "#rrggbb" the green channel (k = 1, len = 2) starts at
    // 1 + 1 * 2 = 3.
    c[k] = hex(1 + k * len, len);
    if (c[k] < 0) return false;
  }
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

}  // namespace

// Creates no game objects, only checks and queues. That matters because the destructor does not
// run when a constructor throws, so nothing may need freeing at that point.
SceneBuilder::SceneBuilder(World& world, const SceneDocument& document, std::string file)
    : world_(world), document_(document), arena_(std::make_unique<ObjectArena>()), file_(std::move(file)) {
  const SceneValue& root = document_.root();
  if (!root.IsObject()) fail(root, std::string("expected a scene object, found ") + typeWord(root));
  // Unknown keys are refused before the known ones are looked at, so a misspelt "objects" is
  // reported as an unknown key rather than as a missing one. "name" and "comment" are accepted and
  // not used.
  forEachMember(root, [&](std::string_view key, const SceneValue& v) {
    if (key != "objects" && key != "templates" && key != "settings" && key != "definitions" && key != "name" &&
        key != "comment")
      fail(v, "unknown key (expected objects, templates, definitions or settings)");
  });
  const SceneValue* objects = member(root, "objects");
  const SceneValue* templates = member(root, "templates");
  if (!objects || !objects->IsArray()) fail(root, "objects", "expected an array of objects");
  if (templates && !templates->IsArray()) fail(*templates, "expected an array of objects");

  if (const SceneValue* s = member(root, "settings")) {
    if (!s->IsObject()) fail(*s, "expected an object");
    // A setting the file leaves out keeps the default that settings_ started with; the same goes
    // for `color` below.
    auto num = [&](const char* key, float& out) {
      const SceneValue* v = member(*s, key);
      if (!v) return;
      if (!v->IsNumber()) fail(*v, "expected a number");
      out = asFloat(*v);
    };
    auto color = [&](const char* key, glm::vec3& out) {
      const SceneValue* c = member(*s, key);
      if (!c) return;
      glm::vec4 v;
      // Text that is not a valid colour falls through to readVec3, which refuses it because it is
      // not an array, so both forms share one message. The alpha of an 8-digit colour is dropped.
      if (c->IsString() && parseHex(textOf(*c), v)) out = glm::vec3(v);
      else if (!readVec3(*c, out)) fail(*c, "expected a colour (\"#rrggbb\" or [r, g, b])");
    };
    forEachMember(*s, [&](std::string_view k, const SceneValue& v) {
      if (k != "fog" && k != "fogColor" && k != "fogDensity" && k != "shadowDistance" && k != "ambientColor" &&
          k != "skyColor")
        fail(v, "unknown setting");
    });
    if (const SceneValue* fog = member(*s, "fog")) {
      if (!fog->IsBool()) fail(*fog, "expected true or false");
      settings_.fog = fog->GetBool();
    }
    num("fogDensity", settings_.fogDensity);
    num("shadowDistance", settings_.shadowDistance);
    color("fogColor", settings_.fogColor);
    color("ambientColor", settings_.ambientColor);
    color("skyColor", settings_.skyColor);
  }

  if (const SceneValue* defs = member(root, "definitions")) {
    if (!defs->IsObject()) fail(*defs, "expected an object of definitions by name");
    forEachMember(*defs, [&](std::string_view id, const SceneValue& d) {
      if (!d.IsObject()) fail(d, std::string("expected an object, found ") + typeWord(d));
      // Keys are views of the document's text. Map entries stay where they are when others are
      // added, so the references and pointers to a Definition kept while building remain valid.
      definitions_.emplace(id, Definition{&d, id});
    });
    // Every definition is checked (and measured) up front, copied or not, so a ring of
    // definitions or a bad "copyOf" is refused before anything is built.
    for (auto& [id, d] : definitions_) measure(d, *d.object);
  }
  // Counts each copy at its full size, and the definitions themselves not at all. Ten entries
  // copying a definition of 3 objects, each adding one child, count as 10 * (3 + 1) = 40.
  total_ = countObjects(*objects) + (templates ? countObjects(*templates) : 0);
  // Work is a stack: push in reverse so objects are built in file order, parents first.
  if (templates)
    for (rapidjson::SizeType i = templates->Size(); i-- > 0;) work_.push_back({&(*templates)[i], nullptr, true});
  // Pushed after the templates and so popped before them: all scene objects are built first, then
  // the templates.
  for (rapidjson::SizeType i = objects->Size(); i-- > 0;) work_.push_back({&(*objects)[i], nullptr, false});
}

SceneBuilder::~SceneBuilder() {
  // Not empty only when the build stopped before the last step of buildSome. These trees never go
  // to the World with the scene, so they are freed even after release.
  if (!definitionTrees_.empty()) world_.freeTrees(definitionTrees_);
  if (released_) return;
  // An unfinished or failed build: free what was built aside.
  std::vector<GameObject*> all = roots_;
  all.insert(all.end(), templates_.begin(), templates_.end());
  world_.freeTrees(all);
}

void SceneBuilder::release() { released_ = true; }

float SceneBuilder::progress() const {
  // An empty scene would divide zero by zero; it reports 0 until buildSome has finished and 1
  // afterwards.
  if (total_ == 0) return resolved_ ? 1.0f : 0.0f;
  return static_cast<float>(built_) / static_cast<float>(total_);
}

// Joins the path of `where`, the key `below` and the problem. If pathOf gives empty text, a
// missing "objects" is reported at "/objects", and a fault of the value itself at "/".
void SceneBuilder::fail(const SceneValue& where, std::string_view below, const std::string& problem) const {
  std::string at = document_.pathOf(where);
  if (!below.empty()) (at += '/') += below;
  throw SceneError(file_ + ": at " + (at.empty() ? "/" : at) + ": " + problem);
}

// The budget counts entries taken from the stack, not time. The first copy of a definition builds
// that definition's whole tree within one step, so such a step can take much longer than the
// others. Further calls after the end just return true.
bool SceneBuilder::buildSome(std::size_t budget) {
  while (budget > 0 && !work_.empty()) {
    // Copied and popped before building, because buildObject pushes onto work_, which may move its
    // storage and would leave a reference into it dangling.
    Work w = work_.back();
    work_.pop_back();
    buildObject(w);
    --budget;
  }
  if (!work_.empty()) return false;
  if (!resolved_) {
    // Every copy is made: the definitions' own trees have done their part.
    world_.freeTrees(definitionTrees_);
    // Emptied right after the trees are freed, so that the destructor does not free them again if
    // one of the checks below throws. definitionRefs_ goes too, as its keys are components of
    // those trees.
    definitionTrees_.clear();
    definitionRefs_.clear();
    checkTemplateNeeds();
    resolveRefs();
    resolved_ = true;
  }
  return true;
}

// Objects the entries of `list` stand for.
std::size_t SceneBuilder::countObjects(const SceneValue& list) {
  std::size_t n = 0;
  // A "children" that is not an array counts as nothing here; readContents refuses it when the
  // entry is built.
  if (!list.IsArray()) return 0;
  for (const SceneValue& entry : list.GetArray()) n += sizeOf(entry);
  return n;
}

// Objects an entry stands for: itself and its children, and a copy's whole definition.
std::size_t SceneBuilder::sizeOf(const SceneValue& o) {
  if (!o.IsObject()) return 1;  // refused when it is built
  std::size_t n = 1;
  // Replaces the 1 instead of adding to it, because the copy's entry and the definition's root
  // become one and the same object. The entry's own children still come on top.
  if (const SceneValue* copyOf = member(o, "copyOf")) n = measure(definitionFor(*copyOf), *copyOf);
  if (const SceneValue* kids = member(o, "children")) n += countObjects(*kids);
  return n;
}

// Counts a definition once and remembers the result. measure and sizeOf call each other: if A
// copies B and B copies A, measuring A marks it Counting, goes on to B, and there meets "copyOf":
// "A" while A is still Counting, so the fault is reported at that "copyOf". `copyOf` serves only
// for this message.
std::size_t SceneBuilder::measure(Definition& d, const SceneValue& copyOf) {
  if (d.state == Definition::Counting)
    fail(copyOf, "the definition '" + std::string(d.id) +
                     "' is copied inside itself (a definition may not copy itself, directly or through others)");
  if (d.state == Definition::Unvisited) {
    d.state = Definition::Counting;
    d.size = sizeOf(*d.object);
    d.state = Definition::Counted;
  }
  return d.size;
}

SceneBuilder::Definition& SceneBuilder::definitionFor(const SceneValue& id) {
  if (!id.IsString()) fail(id, std::string("expected the name of a definition, found ") + typeWord(id));
  auto it = definitions_.find(textOf(id));
  if (it == definitions_.end())
    fail(id, "no definition named '" + asString(id) + "' (expected a key of \"definitions\")");
  return it->second;
}

// Creates the object and files it by kind: roots go to definitionTrees_, templates_ or roots_,
// while children are reached through their parent. Definition parts return before built_ is raised
// because total_ leaves them out; counting them would push progress above 1.
GameObject& SceneBuilder::startObject(const Work& w, const std::string& name) {
  GameObject& o = world_.newObject(name, w.parent, true, *arena_);
  if (w.isDefinition) {
    if (!w.parent) {
      o.prototype_ = true;  // never registered, never shown: only copied
      definitionTrees_.push_back(&o);
    }
    // Also reached through copyObject, when a definition's own entry is itself a "copyOf", so the
    // tree is recorded either way.
    if (w.definition) w.definition->tree = &o;
    return o;
  }
  if (!w.parent) {
    if (w.isTemplate) {
      o.pending_ = false;
      o.prototype_ = true;
      templates_.push_back(&o);
    } else {
      roots_.push_back(&o);
    }
  }
  ++built_;
  return o;
}

// The object's own keys besides its name, components and children.
void SceneBuilder::readPlacement(GameObject& o, const SceneValue& entry) {
  auto vec3 = [&](const SceneValue& v, glm::vec3& out, bool allowScalar) {
    // Used for "scale": 2 means the same as [2, 2, 2].
    if (allowScalar && v.IsNumber()) {
      out = glm::vec3(asFloat(v));
      return;
    }
    if (!readVec3(v, out)) fail(v, "expected [x, y, z]");
  };
  forEachMember(entry, [&](std::string_view k, const SceneValue& v) {
    if (k == "position") {
      vec3(v, o.transform_.localPosition, false);
    } else if (k == "rotation") {
      glm::vec3 euler(0.0f);
      vec3(v, euler, false);
      o.transform_.localRotation = eulerDegrees(euler);
    } else if (k == "scale") {
      vec3(v, o.transform_.localScale, true);
    } else if (k == "tag") {
      if (!v.IsString()) fail(v, "expected text");
      o.tag_ = asString(v);
    } else if (k == "active") {
      if (!v.IsBool()) fail(v, "expected true or false");
      o.activeSelf_ = v.GetBool();
    } else if (k != "name" && k != "components" && k != "children" && k != "comment" && k != "copyOf") {
      fail(v, "unknown key (expected name, tag, active, position, rotation, scale, components, children, copyOf)");
    }
  });
}

// Takes one of three ways: clone a definition's part, start a copy from a "copyOf" entry, or read
// a plain entry. `w` must not refer into work_, since entries are pushed while it is in use; both
// callers pass a local copy.
void SceneBuilder::buildObject(const Work& w) {
  if (!w.object) {
    copyObject(w, *w.source);
    return;
  }
  const SceneValue& j = *w.object;
  if (!j.IsObject()) fail(j, std::string("expected an object, found ") + typeWord(j));
  if (const SceneValue* copyOf = member(j, "copyOf")) {
    Definition& d = definitionFor(*copyOf);
    if (!d.tree) {
      // Build the definition's own tree now, the whole of it, from the file.
      const std::size_t mark = work_.size(), refMark = refs_.size();
      work_.push_back({d.object, nullptr, false, true, nullptr, &d});
      while (work_.size() > mark) {
        Work part = work_.back();
        work_.pop_back();
        buildObject(part);
      }
      // Its references are made again for each copy's own components.
      for (std::size_t i = refMark; i < refs_.size(); ++i) definitionRefs_.emplace(refs_[i].component, refs_[i]);
      // Drops the references just moved to definitionRefs_, because the definition's own
      // components are freed before resolveRefs runs.
      refs_.resize(refMark);
    }
    copyObject(w, *d.tree);
    return;
  }
  const SceneValue* name = member(j, "name");
  // Only a plain entry needs a name; a copy without one has already been handled above with the
  // definition's.
  if (!name) fail(j, "name", "expected the object's name");
  GameObject& o = startObject(w, std::string(objectName(*name)));
  readPlacement(o, j);
  readContents(o, j, w);
}

// An entry's "name": text without '/' or '#' (they separate the parts of a scene path).
std::string_view SceneBuilder::objectName(const SceneValue& name) const {
  if (!name.IsString() || name.GetStringLength() == 0) fail(name, "expected the object's name");
  const std::string_view text = textOf(name);
  if (text.find('/') != std::string_view::npos || text.find('#') != std::string_view::npos)
    fail(name, "an object name may not contain '/' or '#'");
  return text;
}

// An entry's components, added to `o`, and its children, queued to be built below it.
void SceneBuilder::readContents(GameObject& o, const SceneValue& j, const Work& w) {
  if (const SceneValue* comps = member(j, "components")) {
    if (!comps->IsArray()) fail(*comps, "expected an array of components");
    for (const SceneValue& c : comps->GetArray()) addComponent(o, c);
  }
  if (const SceneValue* kids = member(j, "children")) {
    if (!kids->IsArray()) fail(*kids, "expected an array of objects");
    // Queued in reverse so that the first child is popped first. For children A, B the stack gets
    // B then A, and A's whole subtree is built before B.
    for (rapidjson::SizeType i = kids->Size(); i-- > 0;)
      work_.push_back({&(*kids)[i], &o, w.isTemplate, w.isDefinition});
  }
}

// One object of a copy: `source` is the definition's part; `w.object`, when set, is the copy's
// entry in the file, whose own keys, components and children come on top.
void SceneBuilder::copyObject(const Work& w, const GameObject& source) {
  const SceneValue* entry = w.object;
  const SceneValue* ownName = entry ? member(*entry, "name") : nullptr;
  GameObject& o = startObject(w, ownName ? std::string(objectName(*ownName)) : source.name());
  o.tag_ = source.tag_;
  o.activeSelf_ = source.activeSelf_;
  // The definition's values go in first and the entry's own keys then overwrite them, so the order
  // of this line and the next call matters.
  o.transform_ = source.transform_;
  if (entry) readPlacement(o, *entry);
  // Gathered aside because adding to definitionRefs_ can rehash it, which would invalidate the
  // iterators of the loop that reads it.
  std::vector<PendingRef> copiedRefs;
  for (const auto& c : source.components_) {
    Component& copy = o.addComponent(c->typeInfo()->cloneIn(*c, *arena_));
    if (definitionRefs_.empty()) continue;
    auto [first, last] = definitionRefs_.equal_range(c.get());
    for (auto it = first; it != last; ++it) {
      PendingRef& r = copiedRefs.emplace_back(it->second);
      r.component = &copy;
      // The stored pointer still leads into the definition's button. It is aimed at the call with
      // the same index in the clone, so that each copy gets its own target and argument.
      if (r.call) r.call = &static_cast<Button&>(copy).onClick[r.index];
    }
  }
  for (PendingRef& r : copiedRefs) {
    if (w.isDefinition) definitionRefs_.emplace(r.component, r);  // a copy inside a definition
    else refs_.push_back(r);
  }
  if (entry) readContents(o, *entry, w);
  // Pushed after the entry's own children and therefore popped before them, which puts the
  // definition's children first, as the file layout promises.
  for (std::size_t i = source.children_.size(); i-- > 0;)
    work_.push_back({nullptr, &o, w.isTemplate, w.isDefinition, source.children_[i]});
}

void SceneBuilder::addComponent(GameObject& o, const SceneValue& j) {
  if (!j.IsObject()) fail(j, "expected a component object");
  const SceneValue* typeValue = member(j, "type");
  // Without a "type" the message adds the missing key to the component's path; with one that is
  // not text it points at that value.
  if (!typeValue || !typeValue->IsString()) fail(typeValue ? *typeValue : j, typeValue ? "" : "type", "expected the component's type name");
  const std::string_view type = textOf(*typeValue);
  const TypeInfo* info = world_.registry().find(type);
  if (!info) fail(*typeValue, "unknown component type '" + std::string(type) + "'");
  Component& c = o.addComponent(info->createIn(*arena_));
  // Checked only at the end, because templates are built after the scene objects. Clones add no
  // need of their own: the definition's component recorded it when its tree was built.
  if (!info->templates.empty()) templateNeeds_.emplace_back(info, &j);
  const bool isButton = type == "Button";
  forEachMember(j, [&](std::string_view key, const SceneValue& v) {
    if (key == "type" || key == "comment") return;
    if (key == "enabled") {
      if (!v.IsBool()) fail(v, "expected true or false");
      c.setEnabled(v.GetBool());
      return;
    }
    // These two keys bypass the registered fields, but only on a Button; on another type they are
    // looked up like ordinary fields.
    if (isButton && (key == "onClick" || key == "shortcut")) {
      readButton(c, key, v);
      return;
    }
    const FieldInfo* f = info->field(key);
    if (!f) fail(v, std::string(type) + " has no field '" + std::string(key) + "'");
    readField(c, *f, v);
  });
}

void SceneBuilder::readField(Component& c, const FieldInfo& f, const SceneValue& v) {
  // Converts one JSON value, either a whole field or one array element. As `x` is the value at
  // fault, an error inside an array names the element's path and not just the field's.
  auto scalar = [&](FieldKind kind, const SceneValue& x) -> Value {
    auto bad = [&](const char* what) { fail(x, std::string("expected ") + what + ", found " + typeWord(x)); };
    switch (kind) {
      case FieldKind::Bool: if (!x.IsBool()) bad("true or false"); return Value(x.GetBool());
      case FieldKind::Int:
        if (!isInteger(x)) bad("an integer");
        return Value(asInt(x));
      case FieldKind::Float: if (!x.IsNumber()) bad("a number"); return Value(asFloat(x));
      case FieldKind::String: if (!x.IsString()) bad("text"); return Value(asString(x));
      case FieldKind::Vec2:
        if (!x.IsArray() || x.Size() != 2 || !x[0].IsNumber() || !x[1].IsNumber()) bad("[x, y]");
        return Value(glm::vec2(asFloat(x[0]), asFloat(x[1])));
      case FieldKind::Vec3: {
        glm::vec3 out;
        if (!readVec3(x, out)) bad("[x, y, z]");
        return Value(out);
      }
      case FieldKind::Vec4: {
        glm::vec4 col;
        // Text that is not a valid colour drops past the array test to bad(). An array of three
        // numbers gets alpha 1.
        if (x.IsString() && parseHex(textOf(x), col)) return Value(col);
        if (x.IsArray() && (x.Size() == 3 || x.Size() == 4)) {
          bool nums = true;
          for (const SceneValue& e : x.GetArray()) nums = nums && e.IsNumber();
          if (nums)
            return Value(glm::vec4(asFloat(x[0]), asFloat(x[1]), asFloat(x[2]), x.Size() == 4 ? asFloat(x[3]) : 1.0f));
        }
        bad("a colour (\"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a])");
        return {};  // not reached: bad() throws
      }
      default: return {};
    }
  };
  auto refAt = [&](const SceneValue& x, std::size_t index) {
    // null queues nothing, so the field or array element keeps the value it already has.
    if (x.IsNull()) return;
    if (!x.IsString()) fail(x, std::string("expected a path to an object, found ") + typeWord(x));
    refs_.push_back({&c, &f, index, textOf(x), &x});
  };

  try {
    switch (f.kind) {
      case FieldKind::ObjectRef:
      case FieldKind::ComponentRef: refAt(v, kScalar); return;
      case FieldKind::IntArray:
      case FieldKind::FloatArray:
      case FieldKind::StringArray:
      case FieldKind::Vec3Array:
      case FieldKind::ObjectRefArray:
      case FieldKind::ComponentRefArray: {
        if (!v.IsArray()) fail(v, std::string("expected an array, found ") + typeWord(v));
        // Gives the array its final size first: setAt below, and later resolveRefs, write to
        // elements by index.
        f.resize(c, v.Size());
        // Both kinds of reference array map to ObjectRef, which here just means "a path to queue".
        // resolveRefs looks at the field's own kind to tell objects from components.
        const FieldKind element = f.kind == FieldKind::IntArray      ? FieldKind::Int
                                  : f.kind == FieldKind::FloatArray  ? FieldKind::Float
                                  : f.kind == FieldKind::StringArray ? FieldKind::String
                                  : f.kind == FieldKind::Vec3Array   ? FieldKind::Vec3
                                                                     : FieldKind::ObjectRef;
        for (rapidjson::SizeType i = 0; i < v.Size(); ++i) {
          if (element == FieldKind::ObjectRef)
            refAt(v[i], i);
          else
            f.setAt(c, i, scalar(element, v[i]));
        }
        return;
      }
      default: f.set(c, scalar(f.kind, v)); return;
    }
  } catch (const std::invalid_argument& e) {
    // A value that the field refuses with std::invalid_argument is reported with the file and JSON
    // path like any other fault.
    fail(v, e.what());
  }
}

void SceneBuilder::readButton(Component& c, std::string_view key, const SceneValue& v) {
  // Valid only because addComponent calls this for the type "Button" alone.
  auto& button = static_cast<Button&>(c);
  if (key == "shortcut") {
    if (!v.IsString()) fail(v, "expected a key name such as \"Space\"");
    button.shortcut = keyFromName(asString(v));
    if (button.shortcut == Key::None) fail(v, "unknown key '" + asString(v) + "'");
    return;
  }
  if (!v.IsArray()) fail(v, "expected a list of calls");
  // Sized once, before addresses of its calls are stored in refs_; growing the list call by call
  // could move them and leave those pointers dangling.
  button.onClick.resize(v.Size());
  for (rapidjson::SizeType i = 0; i < v.Size(); ++i) {
    const SceneValue& call = v[i];
    const SceneValue* target = call.IsObject() ? member(call, "target") : nullptr;
    const SceneValue* method = call.IsObject() ? member(call, "method") : nullptr;
    if (!target || !target->IsString() || !method || !method->IsString())
      fail(call, "expected { \"target\": PATH, \"method\": NAME, \"arg\": VALUE }");
    ButtonCall& bc = button.onClick[i];
    bc.method = asString(*method);
    refs_.push_back({&c, nullptr, i, textOf(*target), target, &bc, false});
    if (const SceneValue* a = member(call, "arg")) {
      const SceneValue* ref = a->IsObject() ? member(*a, "ref") : nullptr;
      // Integers are tested before numbers in general, since IsNumber holds for both: 5 becomes an
      // int argument and 5.0 a float. A {"ref": PATH} argument is queued and filled in by
      // resolveRefs.
      if (a->IsBool()) bc.argument = Value(a->GetBool());
      else if (isInteger(*a)) bc.argument = Value(asInt(*a));
      else if (a->IsNumber()) bc.argument = Value(asFloat(*a));
      else if (a->IsString()) bc.argument = Value(asString(*a));
      else if (ref && ref->IsString())
        refs_.push_back({&c, nullptr, i, textOf(*ref), ref, &bc, true});
      else
        fail(*a, "expected a number, true/false, text or {\"ref\": PATH}");
    }
  }
}

GameObject* SceneBuilder::resolvePath(const std::string& path) const { return findByPath(roots_, templates_, path); }

// Compares the names of the template roots only, so a matching object deeper inside a template
// does not satisfy a need.
void SceneBuilder::checkTemplateNeeds() const {
  for (const auto& [info, at] : templateNeeds_)
    for (const std::string& name : info->templates)
      if (std::none_of(templates_.begin(), templates_.end(), [&](const GameObject* t) { return t->name() == name; }))
        fail(*at, info->name + " copies the template '" + name + "', which the file does not have (expected an object named '" +
                      name + "' in \"templates\")");
}

void SceneBuilder::resolveRefs() {
  for (PendingRef& r : refs_) {
    std::string objectPath(r.path), typeName;
    // Splits at the first '#': "/Bus#CarClass" gives the object path "/Bus" and the type
    // "CarClass". With no '#', or nothing after it, typeName stays empty and the component is
    // chosen further down.
    if (auto hash = r.path.find('#'); hash != std::string_view::npos) {
      objectPath = std::string(r.path.substr(0, hash));
      typeName = std::string(r.path.substr(hash + 1));
    }
    GameObject* target = resolvePath(objectPath);
    if (!target)
      fail(*r.at, "expected a path to an object (\"/Parent/Child\" or \"template:Name/Child\"), but '" + objectPath +
                      "' names nothing");
    Component* comp = nullptr;
    if (!typeName.empty()) {
      // If the object has several components of that type, the first one is taken.
      for (auto& c : target->components())
        if (c->typeName() == typeName) {
          comp = c.get();
          break;
        }
      if (!comp) fail(*r.at, "expected a " + typeName + " component on '" + objectPath + "', found none");
    }

    if (r.call) {
      const TypeInfo* info = nullptr;
      // An argument needs no method check: it becomes the component if the path named a type,
      // otherwise the object itself.
      if (r.isArgument) {
        if (comp) r.call->argument = Value(Ref<Component>(comp));
        else r.call->argument = Value(Ref<GameObject>(target));
        continue;
      }
      if (!comp) {  // no type given: the first registered script on the object with that method
        for (auto& c : target->components())
          if (c->typeInfo() && c->typeInfo()->method(r.call->method)) {
            comp = c.get();
            break;
          }
        if (!comp) fail(*r.at, "no script on '" + objectPath + "' has a public method '" + r.call->method + "'");
      }
      info = comp->typeInfo();
      // Repeated for a component named with '#', which has not been checked for the method yet.
      if (!info || !info->method(r.call->method))
        fail(*r.at, "expected a public method '" + r.call->method + "' of " + comp->typeName() + ", found none");
      r.call->target = Ref<Component>(comp);
      continue;
    }

    const FieldInfo& f = *r.field;
    Value value;
    const bool wantsComponent = f.kind == FieldKind::ComponentRef || f.kind == FieldKind::ComponentRefArray;
    if (wantsComponent) {
      // Without a '#' the field itself picks a fitting component on the object; a component named
      // in the path takes precedence.
      if (!comp) comp = f.componentOn(*target);
      if (!comp) fail(*r.at, "expected an object with a " + f.targetType + " component, '" + objectPath + "' has none");
      value = Value(Ref<Component>(comp));
    } else {
      // For an object field, a type after '#' only had to exist on the target; what is stored is
      // the object.
      value = Value(Ref<GameObject>(target));
    }
    try {
      if (r.index == kScalar) f.set(*r.component, value);
      else f.setAt(*r.component, r.index, value);
    } catch (const std::invalid_argument& e) {
      fail(*r.at, e.what());
    }
  }
}

}  // namespace engine
