/*
 * Turns a parsed scene document into objects a few at a time, and throws a SceneError with the
 * file name and JSON path when an entry is refused. The constructor checks the top level, reads
 * settings, measures definitions and fills a stack of entries; buildSome pops it, and an object's
 * children are pushed in turn. References are only recorded meanwhile, because a path may name
 * something built later, and are resolved once the stack is empty. Definitions become hidden trees
 * that are copied part by part and freed before that last step. Until release() is called, the
 * destructor frees what was built.
 */
#include "engine/scene/SceneBuilder.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "engine/core/ScenePath.h"
#include "engine/core/World.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneJson.h"
#include "engine/ui/Button.h"

namespace engine {

using nlohmann::json;

// One entry of the build stack. Either `object` or `source` says what to build: with `object`
// null, `source` must be set, and `at` may be empty because a part without an entry has nothing in
// the file to report.
struct SceneBuilder::Work {
  const json* object;  // the object's entry in the file; null for a part copied from a definition
  GameObject* parent;
  std::string at;  // JSON path of the entry
  bool isTemplate;
  bool isDefinition = false;            // part of a definition's own (never shown) tree
  const GameObject* source = nullptr;   // with a null `object`: the definition's part to copy
  SceneBuilder::Definition* definition = nullptr;  // set on the root of a definition's own tree
};

// A piece of the file's "definitions": built once, the first time a copy needs it, then copied.
struct SceneBuilder::Definition {
  const json* object = nullptr;
  std::string at;                 // "/definitions/ID"
  std::size_t size = 0;           // objects in one copy
  // Counting means the definition is being measured further up the call chain; meeting it again in
  // that state is how a ring is found.
  enum { Unvisited, Counting, Counted } state = Unvisited;
  GameObject* tree = nullptr;
};

// A reference to resolve once every object exists.
struct SceneBuilder::PendingRef {
  Component* component;
  const FieldInfo* field;      // null for a button call
  // For a button call this is the call's place in onClick, so a copied button can find its own
  // call again.
  std::size_t index;           // array entry, or npos for a scalar field
  std::string path;
  std::string at;
  ButtonCall* call = nullptr;  // button call whose target (or argument, with isArgument) this is
  bool isArgument = false;
};

namespace {

// The largest std::size_t, which no array entry can have as its index.
constexpr std::size_t kScalar = static_cast<std::size_t>(-1);

const char* typeWord(const json& j) {
  switch (j.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "a bool";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: return "an integer";
    case json::value_t::number_float: return "a number";
    case json::value_t::string: return "text";
    case json::value_t::array: return "an array";
    case json::value_t::object: return "an object";
    default: return "something else";
  }
}

// Reads "#rgb", "#rrggbb" or "#rrggbbaa" into channels from 0 to 1, with alpha 1 when the text has
// none. `out` is written only on success.
bool parseHex(const std::string& s, glm::vec4& out) {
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
    // A single digit stands for itself doubled, and 17 times the digit does that: in "#f80" the 8
    // becomes 136 (0x88), the same as "#ff8800", and 136 / 255 is about 0.53.
    return len == 1 ? static_cast<float>(v * 17) / 255.0f : static_cast<float>(v) / 255.0f;
  };
  float c[4] = {0, 0, 0, 1};
  const std::size_t len = s.size() == 4 ? 1 : 2;
  const std::size_t count = s.size() == 9 ? 4 : 3;
  for (std::size_t k = 0; k < count; ++k) {
    // A bad digit comes back as -1, which no real channel can be. For "#rrggbb" the channels start
    // at characters 1, 3 and 5.
    c[k] = hex(1 + k * len, len);
    if (c[k] < 0) return false;
  }
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

}  // namespace

// Makes no objects, so a throw from here leaves none to free. The order matters: all definitions
// must be known before any is measured, and measured before the objects that copy them are
// counted.
SceneBuilder::SceneBuilder(World& world, SceneDocument& document, std::string file)
    : world_(world), document_(document), file_(std::move(file)) {
  // Definitions and stack entries keep pointers into this JSON, so the document must stay alive
  // and unchanged until the build has finished.
  const json& root = document_.json().value;
  if (!root.is_object()) fail("", std::string("expected a scene object, found ") + typeWord(root));
  // Unknown keys are refused so that a misspelt one is reported instead of silently having no
  // effect.
  for (auto it = root.begin(); it != root.end(); ++it)
    if (it.key() != "objects" && it.key() != "templates" && it.key() != "settings" && it.key() != "definitions" &&
        it.key() != "name" && it.key() != "comment")
      fail("/" + it.key(), "unknown key (expected objects, templates, definitions or settings)");
  if (!root.contains("objects") || !root["objects"].is_array()) fail("/objects", "expected an array of objects");
  if (root.contains("templates") && !root["templates"].is_array()) fail("/templates", "expected an array of objects");

  if (root.contains("settings")) {
    const json& s = root["settings"];
    if (!s.is_object()) fail("/settings", "expected an object");
    // A missing setting leaves `out` alone, so settings_ keeps the value it already had.
    auto num = [&](const char* key, float& out) {
      if (!s.contains(key)) return;
      if (!s[key].is_number()) fail(std::string("/settings/") + key, "expected a number");
      out = s[key].get<float>();
    };
    auto color = [&](const char* key, glm::vec3& out) {
      if (!s.contains(key)) return;
      const json& c = s[key];
      glm::vec4 v;
      // The hex form may carry an alpha pair, which the conversion to vec3 drops.
      if (c.is_string() && parseHex(c.get<std::string>(), v)) out = glm::vec3(v);
      else if (c.is_array() && c.size() == 3 && c[0].is_number() && c[1].is_number() && c[2].is_number())
        out = {c[0].get<float>(), c[1].get<float>(), c[2].get<float>()};
      else fail(std::string("/settings/") + key, "expected a colour (\"#rrggbb\" or [r, g, b])");
    };
    for (auto it = s.begin(); it != s.end(); ++it) {
      const std::string& k = it.key();
      if (k != "fog" && k != "fogColor" && k != "fogDensity" && k != "shadowDistance" && k != "ambientColor" &&
          k != "skyColor")
        fail("/settings/" + k, "unknown setting");
    }
    if (s.contains("fog")) {
      if (!s["fog"].is_boolean()) fail("/settings/fog", "expected true or false");
      settings_.fog = s["fog"].get<bool>();
    }
    num("fogDensity", settings_.fogDensity);
    num("shadowDistance", settings_.shadowDistance);
    color("fogColor", settings_.fogColor);
    color("ambientColor", settings_.ambientColor);
    color("skyColor", settings_.skyColor);
  }

  if (root.contains("definitions")) {
    const json& defs = root["definitions"];
    if (!defs.is_object()) fail("/definitions", "expected an object of definitions by name");
    for (auto it = defs.begin(); it != defs.end(); ++it) {
      if (!it->is_object()) fail("/definitions/" + it.key(), std::string("expected an object, found ") + typeWord(*it));
      definitions_.emplace(it.key(), Definition{&*it, "/definitions/" + it.key()});
    }
    // Every definition is checked (and measured) up front, copied or not, so a ring of
    // definitions or a bad "copyOf" is refused before anything is built.
    for (auto& [id, d] : definitions_) measure(d, d.at);
  }
  std::string objectsAt = "/objects", templatesAt = "/templates";
  // The total that progress() divides by. It counts every object of every copy, and it also runs
  // the "copyOf" checks over the whole file before anything is built.
  total_ = countObjects(&root["objects"], objectsAt) +
           (root.contains("templates") ? countObjects(&root["templates"], templatesAt) : 0);
  // Work is a stack: push in reverse so objects are built in file order, parents first.
  if (root.contains("templates"))
    for (std::size_t i = root["templates"].size(); i-- > 0;)
      work_.push_back({&root["templates"][i], nullptr, "/templates/" + std::to_string(i), true});
  // Pushed after the templates, so these come off the stack first and the scene's objects are
  // built before any template.
  for (std::size_t i = root["objects"].size(); i-- > 0;)
    work_.push_back({&root["objects"][i], nullptr, "/objects/" + std::to_string(i), false});
}

// Definition trees are freed even after release(), since they never belong to the finished scene.
// They are still here only if the build stopped before its final step.
SceneBuilder::~SceneBuilder() {
  if (!definitionTrees_.empty()) world_.freeTrees(definitionTrees_);
  if (released_) return;
  // An unfinished or failed build: free what was built aside.
  std::vector<GameObject*> all = roots_;
  all.insert(all.end(), templates_.begin(), templates_.end());
  world_.freeTrees(all);
}

// Hands the built roots and templates over: from here on the destructor leaves them alone.
void SceneBuilder::release() { released_ = true; }

// With nothing to build there is no ratio to take, so progress jumps from 0 to 1 when the final
// step is done.
float SceneBuilder::progress() const {
  if (total_ == 0) return resolved_ ? 1.0f : 0.0f;
  return static_cast<float>(built_) / static_cast<float>(total_);
}

void SceneBuilder::fail(const std::string& at, const std::string& problem) const {
  throw SceneError(file_ + ": at " + (at.empty() ? "/" : at) + ": " + problem);
}

// Builds up to `budget` stack entries and returns true once the scene is complete; further calls
// then do nothing and return true. The budget is not a strict limit on work: the first copy of a
// definition builds its whole tree within one step, and the call that empties the stack also
// resolves all the references.
bool SceneBuilder::buildSome(std::size_t budget) {
  while (budget > 0 && !work_.empty()) {
    // Moved out before building, because buildObject pushes children onto work_ and could
    // reallocate it under a reference.
    Work w = std::move(work_.back());
    work_.pop_back();
    buildObject(w);
    --budget;
  }
  if (!work_.empty()) return false;
  if (!resolved_) {
    // Every copy is made: the definitions' own trees have done their part.
    world_.freeTrees(definitionTrees_);
    // Cleared so that the destructor doesn't free the same trees again.
    definitionTrees_.clear();
    // The keys are components of the trees just freed, so none of these entries may be looked up
    // any more.
    definitionRefs_.clear();
    // Has to wait for an empty stack, as templates are built last and templates_ is incomplete
    // before then.
    checkTemplateNeeds();
    resolveRefs();
    resolved_ = true;
  }
  return true;
}

// Objects the entries of `list` stand for. `at` is the list's JSON path, grown and cut back in
// place as the walk goes down, so measuring a large file makes no strings.
std::size_t SceneBuilder::countObjects(const void* raw, std::string& at) {
  const json& list = *static_cast<const json*>(raw);
  std::size_t n = 0;
  // A "children" that is not an array counts as nothing here and is refused by readContents when
  // its object is built.
  if (!list.is_array()) return 0;
  const std::size_t base = at.size();
  char index[24] = {'/'};
  for (std::size_t i = 0; i < list.size(); ++i) {
    // to_chars adds no terminating zero, so the length comes from `end`. For entry 12 of
    // "/objects" the path becomes "/objects/12" and is then cut back to its 8 characters.
    const char* end = std::to_chars(index + 1, index + sizeof index, i).ptr;
    at.append(index, static_cast<std::size_t>(end - index));
    n += sizeOf(&list[i], at);
    at.resize(base);
  }
  return n;
}

// Objects an entry stands for: itself and its children, and a copy's whole definition.
std::size_t SceneBuilder::sizeOf(const void* raw, std::string& at) {
  const json& o = *static_cast<const json*>(raw);
  if (!o.is_object()) return 1;  // refused when it is built
  std::size_t n = 1;
  if (o.contains("copyOf")) {
    const std::size_t base = at.size();
    at += "/copyOf";
    // Replaces the 1 instead of adding to it, since the definition's size already includes its
    // root. A copy of a 3-object definition whose entry adds 2 plain children counts 3 + 2 = 5.
    n = measure(definitionFor(&o, at), at);
    at.resize(base);
  }
  if (const auto kids = o.find("children"); kids != o.end()) {
    const std::size_t base = at.size();
    at += "/children";
    n += countObjects(&*kids, at);
    at.resize(base);
  }
  return n;
}

// Measures a definition once and remembers the result. If A copies B and B copies A, measuring A
// marks it Counting, goes on to B, and comes back to A still Counting, which fails at the "copyOf"
// inside B. buildObject relies on this check: a ring would have it copy a tree that is only half
// built.
std::size_t SceneBuilder::measure(Definition& d, const std::string& copiedAt) {
  // The 13 cut off is the length of "/definitions/", which leaves the bare name.
  if (d.state == Definition::Counting)
    fail(copiedAt, "the definition '" + d.at.substr(13) +
                       "' is copied inside itself (a definition may not copy itself, directly or through others)");
  if (d.state == Definition::Unvisited) {
    d.state = Definition::Counting;
    // A copy of its own, because sizeOf grows and cuts the path as it walks.
    std::string at = d.at;
    d.size = sizeOf(d.object, at);
    d.state = Definition::Counted;
  }
  return d.size;
}

// Callers must have seen that "copyOf" exists: operator[] on a const JSON object may not be used
// with a missing key.
SceneBuilder::Definition& SceneBuilder::definitionFor(const void* raw, const std::string& at) {
  const json& o = *static_cast<const json*>(raw);
  const json& id = o["copyOf"];
  if (!id.is_string()) fail(at, std::string("expected the name of a definition, found ") + typeWord(id));
  auto it = definitions_.find(id.get_ref<const std::string&>());
  if (it == definitions_.end())
    fail(at, "no definition named '" + id.get<std::string>() + "' (expected a key of \"definitions\")");
  return it->second;
}

// Creates the object and files it by role: roots and templates go into their lists, a definition's
// root into definitionTrees_, and children are reached through their parent.
GameObject& SceneBuilder::startObject(const Work& w, const std::string& name) {
  GameObject& o = world_.newObject(name, w.parent, true);
  if (w.isDefinition) {
    if (!w.parent) {
      o.prototype_ = true;  // never registered, never shown: only copied
      definitionTrees_.push_back(&o);
    }
    // Set for the root only. It also works when the definition is itself a copy of another,
    // because copyObject creates its object here too.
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
  // Parts of definition trees have returned above and are not counted, which keeps built_ in step
  // with total_: that one counts copies, not the trees they are copied from.
  ++built_;
  return o;
}

// The object's own keys besides its name, components and children.
void SceneBuilder::readPlacement(GameObject& o, const void* raw, const std::string& at) {
  const json& j = *static_cast<const json*>(raw);
  auto vec3 = [&](const json& v, const char* key, glm::vec3& out, bool allowScalar) {
    // Lets "scale": 2 stand for [2, 2, 2]; position and rotation need all three numbers.
    if (allowScalar && v.is_number()) {
      out = glm::vec3(v.get<float>());
      return;
    }
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
      fail(at + "/" + key, "expected [x, y, z]");
    out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
  };
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    const json& v = *it;
    if (k == "position") {
      vec3(v, "position", o.transform_.localPosition, false);
    } else if (k == "rotation") {
      glm::vec3 euler(0.0f);
      vec3(v, "rotation", euler, false);
      o.transform_.localRotation = eulerDegrees(euler);
    } else if (k == "scale") {
      vec3(v, "scale", o.transform_.localScale, true);
    } else if (k == "tag") {
      if (!v.is_string()) fail(at + "/tag", "expected text");
      o.tag_ = v.get<std::string>();
    } else if (k == "active") {
      if (!v.is_boolean()) fail(at + "/active", "expected true or false");
      o.activeSelf_ = v.get<bool>();
    } else if (k != "name" && k != "components" && k != "children" && k != "comment" && k != "copyOf") {
      fail(at + "/" + k,
           "unknown key (expected name, tag, active, position, rotation, scale, components, children, copyOf)");
    }
  }
}

// Builds one stack entry by one of three routes: a part of a definition is copied from its source,
// an entry with "copyOf" is copied from the definition's tree, and any other entry is read from
// the file.
void SceneBuilder::buildObject(const Work& w) {
  if (!w.object) {
    copyObject(w, *w.source);
    return;
  }
  const json& j = *w.object;
  if (!j.is_object()) fail(w.at, std::string("expected an object, found ") + typeWord(j));
  if (j.contains("copyOf")) {
    Definition& d = definitionFor(&j, w.at + "/copyOf");
    if (!d.tree) {
      // Build the definition's own tree now, the whole of it, from the file.
      const std::size_t mark = work_.size(), refMark = refs_.size();
      work_.push_back({d.object, nullptr, d.at, false, true, nullptr, &d});
      while (work_.size() > mark) {
        Work part = std::move(work_.back());
        work_.pop_back();
        buildObject(part);
      }
      // Its references are made again for each copy's own components.
      for (std::size_t i = refMark; i < refs_.size(); ++i) definitionRefs_.emplace(refs_[i].component, refs_[i]);
      // The hidden tree is freed before references are resolved, so no reference to its components
      // may stay in refs_.
      refs_.resize(refMark);
    }
    copyObject(w, *d.tree);
    return;
  }
  const auto name = j.find("name");
  if (name == j.end()) fail(w.at + "/name", "expected the object's name");
  GameObject& o = startObject(w, objectName(&*name, w.at));
  readPlacement(o, &j, w.at);
  readContents(o, &j, w);
}

// An entry's "name": text without '/' or '#' (they separate the parts of a scene path).
const std::string& SceneBuilder::objectName(const void* raw, const std::string& at) const {
  const json& name = *static_cast<const json*>(raw);
  if (!name.is_string() || name.get_ref<const std::string&>().empty()) fail(at + "/name", "expected the object's name");
  const std::string& text = name.get_ref<const std::string&>();
  if (text.find('/') != std::string::npos || text.find('#') != std::string::npos)
    fail(at + "/name", "an object name may not contain '/' or '#'");
  return text;
}

// An entry's components, added to `o`, and its children, queued to be built below it.
void SceneBuilder::readContents(GameObject& o, const void* raw, const Work& w) {
  const json& j = *static_cast<const json*>(raw);
  if (const auto comps = j.find("components"); comps != j.end()) {
    if (!comps->is_array()) fail(w.at + "/components", "expected an array of components");
    for (std::size_t i = 0; i < comps->size(); ++i)
      addComponent(o, &(*comps)[i], w.at + "/components/" + std::to_string(i));
  }
  if (const auto kids = j.find("children"); kids != j.end()) {
    if (!kids->is_array()) fail(w.at + "/children", "expected an array of objects");
    // Pushed last to first, so that the first child is popped and built first.
    for (std::size_t i = kids->size(); i-- > 0;)
      work_.push_back({&(*kids)[i], &o, w.at + "/children/" + std::to_string(i), w.isTemplate, w.isDefinition});
  }
}

// One object of a copy: `source` is the definition's part; `w.object`, when set, is the copy's
// entry in the file, whose own keys, components and children come on top.
void SceneBuilder::copyObject(const Work& w, const GameObject& source) {
  const json* entry = w.object;
  std::string name = source.name();
  // A copy may leave out its name and then keeps the definition's.
  if (entry)
    if (const auto n = entry->find("name"); n != entry->end()) name = objectName(&*n, w.at);
  GameObject& o = startObject(w, name);
  o.tag_ = source.tag_;
  o.activeSelf_ = source.activeSelf_;
  o.transform_ = source.transform_;
  if (entry) readPlacement(o, entry, w.at);
  // Gathered here first, because the loop below may add to definitionRefs_, which must not change
  // while its range is being walked.
  std::vector<PendingRef> copiedRefs;
  for (const auto& c : source.components_) {
    // The clone has the plain field values already read from the file. References were never
    // filled in on the source, so they have to be recorded again for the new component.
    Component& copy = o.addComponent(c->typeInfo()->clone(*c));
    if (definitionRefs_.empty()) continue;
    auto [first, last] = definitionRefs_.equal_range(c.get());
    for (auto it = first; it != last; ++it) {
      PendingRef& r = copiedRefs.emplace_back(it->second);
      r.component = &copy;
      // The recorded pointer leads to the source button's call; the clone has its own onClick
      // list, so the same index is looked up there. The path stays as it is, which means that all
      // copies refer to the same object.
      if (r.call) r.call = &static_cast<Button&>(copy).onClick[r.index];
    }
  }
  for (PendingRef& r : copiedRefs) {
    if (w.isDefinition) definitionRefs_.emplace(r.component, std::move(r));  // a copy inside a definition
    else refs_.push_back(std::move(r));
  }
  if (entry) readContents(o, entry, w);
  // Pushed after the entry's own children, so the definition's children are built before them.
  for (std::size_t i = source.children_.size(); i-- > 0;)
    work_.push_back({nullptr, &o, std::string(), w.isTemplate, w.isDefinition, source.children_[i]});
}

// Creates the component with its class's defaults, then sets the fields named in the entry. Fields
// not mentioned keep their defaults.
void SceneBuilder::addComponent(GameObject& o, const void* raw, const std::string& at) {
  const json& j = *static_cast<const json*>(raw);
  if (!j.is_object()) fail(at, "expected a component object");
  if (!j.contains("type") || !j["type"].is_string()) fail(at + "/type", "expected the component's type name");
  const std::string type = j["type"].get<std::string>();
  const TypeInfo* info = world_.registry().find(type);
  if (!info) fail(at + "/type", "unknown component type '" + type + "'");
  std::unique_ptr<Component> made = info->create();
  Component& c = o.addComponent(std::move(made));
  // Recorded when a component is read from the file, not again for each copy. A need that comes
  // from a definition is therefore reported at the definition's path, and a definition that is
  // never copied adds none.
  if (!info->templates.empty()) templateNeeds_.emplace_back(info, at);
  std::string fieldAt = at + "/";  // one buffer for every field's JSON path
  const std::size_t base = fieldAt.size();
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    if (key == "type" || key == "comment") continue;
    // Cuts the previous key off again, leaving a path such as "/objects/3/components/0/".
    fieldAt.resize(base);
    fieldAt += key;
    if (key == "enabled") {
      if (!it->is_boolean()) fail(fieldAt, "expected true or false");
      c.setEnabled(it->get<bool>());
      continue;
    }
    // These two are taken before the field lookup because their JSON forms, a list of calls and a
    // key name, are not shapes that readField handles.
    if (type == "Button" && (key == "onClick" || key == "shortcut")) {
      readButton(c, key, &*it, fieldAt);
      continue;
    }
    const FieldInfo* f = info->field(key);
    if (!f) fail(fieldAt, type + " has no field '" + key + "'");
    readField(c, *f, &*it, fieldAt);
  }
}

// Checks the JSON against the field's kind and stores the value, or records a reference for
// resolveRefs. Checking here gives messages with the exact path, down to the array entry.
void SceneBuilder::readField(Component& c, const FieldInfo& f, const void* raw, const std::string& at) {
  const json& v = *static_cast<const json*>(raw);
  auto expect = [&](bool ok, const char* what) {
    if (!ok) fail(at, std::string("expected ") + what + ", found " + typeWord(v));
  };
  auto scalar = [&](FieldKind kind, const json& x, const std::string& where) -> Value {
    auto bad = [&](const char* what) { fail(where, std::string("expected ") + what + ", found " + typeWord(x)); };
    switch (kind) {
      case FieldKind::Bool: if (!x.is_boolean()) bad("true or false"); return Value(x.get<bool>());
      case FieldKind::Int:
        // 3.0 is a floating-point number in JSON terms and is refused for an int field, while a
        // float field takes both 3 and 3.0.
        if (!x.is_number_integer()) bad("an integer");
        return Value(x.get<int>());
      case FieldKind::Float: if (!x.is_number()) bad("a number"); return Value(x.get<float>());
      case FieldKind::String: if (!x.is_string()) bad("text"); return Value(x.get<std::string>());
      case FieldKind::Vec2:
        if (!x.is_array() || x.size() != 2 || !x[0].is_number() || !x[1].is_number()) bad("[x, y]");
        return Value(glm::vec2(x[0].get<float>(), x[1].get<float>()));
      case FieldKind::Vec3:
        if (!x.is_array() || x.size() != 3 || !x[0].is_number() || !x[1].is_number() || !x[2].is_number())
          bad("[x, y, z]");
        return Value(glm::vec3(x[0].get<float>(), x[1].get<float>(), x[2].get<float>()));
      case FieldKind::Vec4: {
        glm::vec4 col;
        if (x.is_string() && parseHex(x.get<std::string>(), col)) return Value(col);
        if (x.is_array() && (x.size() == 3 || x.size() == 4)) {
          bool nums = true;
          for (auto& e : x) nums = nums && e.is_number();
          if (nums)
            return Value(glm::vec4(x[0].get<float>(), x[1].get<float>(), x[2].get<float>(),
                                   x.size() == 4 ? x[3].get<float>() : 1.0f));
        }
        bad("a colour (\"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a])");
        return {};  // not reached: bad() throws
      }
      default: return {};
    }
  };
  auto refAt = [&](const json& x, const std::string& where, std::size_t index) {
    // A null leaves the reference as it is, and in an array it still takes up its place.
    if (x.is_null()) return;
    if (!x.is_string()) fail(where, std::string("expected a path to an object, found ") + typeWord(x));
    refs_.push_back({&c, &f, index, x.get<std::string>(), where});
  };

  try {
    switch (f.kind) {
      case FieldKind::ObjectRef:
      case FieldKind::ComponentRef: refAt(v, at, kScalar); return;
      case FieldKind::IntArray:
      case FieldKind::FloatArray:
      case FieldKind::StringArray:
      case FieldKind::Vec3Array:
      case FieldKind::ObjectRefArray:
      case FieldKind::ComponentRefArray: {
        expect(v.is_array(), "an array");
        // Sized before any entry is set, because setAt works only within the current size.
        // References resolved later also count on their index still being valid.
        f.resize(c, v.size());
        // Both kinds of reference array are read as paths, so they can share ObjectRef here;
        // resolveRefs looks at the field's real kind.
        const FieldKind element = f.kind == FieldKind::IntArray      ? FieldKind::Int
                                  : f.kind == FieldKind::FloatArray  ? FieldKind::Float
                                  : f.kind == FieldKind::StringArray ? FieldKind::String
                                  : f.kind == FieldKind::Vec3Array   ? FieldKind::Vec3
                                                                     : FieldKind::ObjectRef;
        for (std::size_t i = 0; i < v.size(); ++i) {
          const std::string where = at + "/" + std::to_string(i);
          if (element == FieldKind::ObjectRef)
            refAt(v[i], where, i);
          else
            f.setAt(c, i, scalar(element, v[i], where));
        }
        return;
      }
      default: f.set(c, scalar(f.kind, v, at)); return;
    }
  } catch (const std::invalid_argument& e) {
    // Field setters know nothing of the file, so their error is thrown again with its place in the
    // JSON.
    fail(at, e.what());
  }
}

void SceneBuilder::readButton(Component& c, const std::string& key, const void* raw, const std::string& at) {
  auto& button = static_cast<Button&>(c);
  const json& v = *static_cast<const json*>(raw);
  if (key == "shortcut") {
    if (!v.is_string()) fail(at, "expected a key name such as \"Space\"");
    button.shortcut = keyFromName(v.get<std::string>());
    if (button.shortcut == Key::None) fail(at, "unknown key '" + v.get<std::string>() + "'");
    return;
  }
  if (!v.is_array()) fail(at, "expected a list of calls");
  // Sized once and before the loop: the pending references below hold pointers to these calls, and
  // growing the list later would leave them dangling.
  button.onClick.resize(v.size());
  for (std::size_t i = 0; i < v.size(); ++i) {
    const std::string where = at + "/" + std::to_string(i);
    const json& call = v[i];
    if (!call.is_object() || !call.contains("target") || !call["target"].is_string() || !call.contains("method") ||
        !call["method"].is_string())
      fail(where, "expected { \"target\": PATH, \"method\": NAME, \"arg\": VALUE }");
    ButtonCall& bc = button.onClick[i];
    bc.method = call["method"].get<std::string>();
    // One call can leave two pending references with the same index, its target here and an object
    // argument below, told apart by the last flag.
    refs_.push_back({&c, nullptr, i, call["target"].get<std::string>(), where + "/target", &bc, false});
    if (call.contains("arg")) {
      const json& a = call["arg"];
      if (a.is_boolean()) bc.argument = Value(a.get<bool>());
      else if (a.is_number_integer()) bc.argument = Value(a.get<int>());
      else if (a.is_number()) bc.argument = Value(a.get<float>());
      else if (a.is_string()) bc.argument = Value(a.get<std::string>());
      else if (a.is_object() && a.contains("ref") && a["ref"].is_string())
        refs_.push_back({&c, nullptr, i, a["ref"].get<std::string>(), where + "/arg/ref", &bc, true});
      else
        fail(where + "/arg", "expected a number, true/false, text or {\"ref\": PATH}");
    }
  }
}

GameObject* SceneBuilder::resolvePath(const std::string& path) const { return findByPath(roots_, templates_, path); }

// Only top-level templates count, compared by exact name; a child of a template does not meet the
// need.
void SceneBuilder::checkTemplateNeeds() const {
  for (const auto& [info, at] : templateNeeds_)
    for (const std::string& name : info->templates)
      if (std::none_of(templates_.begin(), templates_.end(), [&](const GameObject* t) { return t->name() == name; }))
        fail(at, info->name + " copies the template '" + name + "', which the file does not have (expected an object named '" +
                     name + "' in \"templates\")");
}

// Turns each recorded path into an object or component and stores it in its field or button call.
// It relies on the full set of roots and templates, so it runs after the last object is built.
void SceneBuilder::resolveRefs() {
  for (PendingRef& r : refs_) {
    std::string objectPath = r.path, typeName;
    // "/Menu/Title#TextLabel" splits into the object path "/Menu/Title" and the type "TextLabel".
    // Without a '#', or with nothing after it, no type is asked for.
    if (auto hash = r.path.find('#'); hash != std::string::npos) {
      objectPath = r.path.substr(0, hash);
      typeName = r.path.substr(hash + 1);
    }
    GameObject* target = resolvePath(objectPath);
    if (!target)
      fail(r.at, "expected a path to an object (\"/Parent/Child\" or \"template:Name/Child\"), but '" + objectPath +
                     "' names nothing");
    Component* comp = nullptr;
    if (!typeName.empty()) {
      // With several components of this type on the object, the first in its list is taken.
      for (auto& c : target->components())
        if (c->typeName() == typeName) {
          comp = c.get();
          break;
        }
      if (!comp) fail(r.at, "expected a " + typeName + " component on '" + objectPath + "', found none");
    }

    if (r.call) {
      const TypeInfo* info = nullptr;
      if (r.isArgument) {
        // The '#' decides what the method receives: the named component with it, the object itself
        // without it.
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
        if (!comp) fail(r.at, "no script on '" + objectPath + "' has a public method '" + r.call->method + "'");
      }
      info = comp->typeInfo();
      // Needed for a type given in the path: that component exists, but only the search above has
      // made sure of the method.
      if (!info || !info->method(r.call->method))
        fail(r.at, "expected a public method '" + r.call->method + "' of " + comp->typeName() + ", found none");
      r.call->target = Ref<Component>(comp);
      continue;
    }

    const FieldInfo& f = *r.field;
    Value value;
    const bool wantsComponent = f.kind == FieldKind::ComponentRef || f.kind == FieldKind::ComponentRefArray;
    if (wantsComponent) {
      // Without a type in the path, the field itself finds a component of its own class on the
      // object. A type that was given is kept, and set or setAt refuses it below if it doesn't fit
      // the field.
      if (!comp) comp = f.componentOn(*target);
      if (!comp) fail(r.at, "expected an object with a " + f.targetType + " component, '" + objectPath + "' has none");
      value = Value(Ref<Component>(comp));
    } else {
      // For an object field, a type in the path only demands that such a component exists; the
      // value is still the object.
      value = Value(Ref<GameObject>(target));
    }
    try {
      if (r.index == kScalar) f.set(*r.component, value);
      else f.setAt(*r.component, r.index, value);
    } catch (const std::invalid_argument& e) {
      fail(r.at, e.what());
    }
  }
}

}  // namespace engine
