#include "engine/scene/SceneBuilder.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/World.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneJson.h"
#include "engine/ui/Button.h"

namespace engine {

using nlohmann::json;

struct SceneBuilder::Work {
  const json* object;
  GameObject* parent;
  std::string at;  // JSON path of the object
  bool isTemplate;
};

// A reference to resolve once every object exists.
struct SceneBuilder::PendingRef {
  Component* component;
  const FieldInfo* field;      // null for a button call
  std::size_t index;           // array entry, or npos for a scalar field
  std::string path;
  std::string at;
  ButtonCall* call = nullptr;  // button call whose target (or argument, with isArgument) this is
  bool isArgument = false;
};

namespace {

constexpr std::size_t kScalar = static_cast<std::size_t>(-1);

std::size_t countObjects(const json& list) {
  std::size_t n = 0;
  if (!list.is_array()) return 0;
  for (const json& o : list) {
    ++n;
    if (o.is_object() && o.contains("children")) n += countObjects(o["children"]);
  }
  return n;
}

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
    return len == 1 ? static_cast<float>(v * 17) / 255.0f : static_cast<float>(v) / 255.0f;
  };
  float c[4] = {0, 0, 0, 1};
  const std::size_t len = s.size() == 4 ? 1 : 2;
  const std::size_t count = s.size() == 9 ? 4 : 3;
  for (std::size_t k = 0; k < count; ++k) {
    c[k] = hex(1 + k * len, len);
    if (c[k] < 0) return false;
  }
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

}  // namespace

SceneBuilder::SceneBuilder(World& world, SceneDocument& document, std::string file)
    : world_(world), document_(document), file_(std::move(file)) {
  const json& root = document_.json().value;
  if (!root.is_object()) fail("", std::string("expected a scene object, found ") + typeWord(root));
  for (auto it = root.begin(); it != root.end(); ++it)
    if (it.key() != "objects" && it.key() != "templates" && it.key() != "settings" && it.key() != "name" &&
        it.key() != "comment")
      fail("/" + it.key(), "unknown key (expected objects, templates or settings)");
  if (!root.contains("objects") || !root["objects"].is_array()) fail("/objects", "expected an array of objects");
  if (root.contains("templates") && !root["templates"].is_array()) fail("/templates", "expected an array of objects");

  if (root.contains("settings")) {
    const json& s = root["settings"];
    if (!s.is_object()) fail("/settings", "expected an object");
    auto num = [&](const char* key, float& out) {
      if (!s.contains(key)) return;
      if (!s[key].is_number()) fail(std::string("/settings/") + key, "expected a number");
      out = s[key].get<float>();
    };
    auto color = [&](const char* key, glm::vec3& out) {
      if (!s.contains(key)) return;
      const json& c = s[key];
      glm::vec4 v;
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

  total_ = countObjects(root["objects"]) + (root.contains("templates") ? countObjects(root["templates"]) : 0);
  // Work is a stack: push in reverse so objects are built in file order, parents first.
  if (root.contains("templates"))
    for (std::size_t i = root["templates"].size(); i-- > 0;)
      work_.push_back({&root["templates"][i], nullptr, "/templates/" + std::to_string(i), true});
  for (std::size_t i = root["objects"].size(); i-- > 0;)
    work_.push_back({&root["objects"][i], nullptr, "/objects/" + std::to_string(i), false});
}

SceneBuilder::~SceneBuilder() {
  if (released_) return;
  // An unfinished or failed build: free what was built aside.
  std::vector<GameObject*> all = roots_;
  all.insert(all.end(), templates_.begin(), templates_.end());
  world_.freeTrees(all);
}

void SceneBuilder::release() { released_ = true; }

float SceneBuilder::progress() const {
  if (total_ == 0) return resolved_ ? 1.0f : 0.0f;
  return static_cast<float>(built_) / static_cast<float>(total_);
}

void SceneBuilder::fail(const std::string& at, const std::string& problem) const {
  throw SceneError(file_ + ": at " + (at.empty() ? "/" : at) + ": " + problem);
}

bool SceneBuilder::buildSome(std::size_t budget) {
  while (budget > 0 && !work_.empty()) {
    Work w = std::move(work_.back());
    work_.pop_back();
    buildObject(w);
    --budget;
  }
  if (!work_.empty()) return false;
  if (!resolved_) {
    checkTemplateNeeds();
    resolveRefs();
    resolved_ = true;
  }
  return true;
}

void SceneBuilder::buildObject(const Work& w) {
  const json& j = *w.object;
  if (!j.is_object()) fail(w.at, std::string("expected an object, found ") + typeWord(j));
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    if (k != "name" && k != "tag" && k != "active" && k != "position" && k != "rotation" && k != "scale" &&
        k != "components" && k != "children" && k != "comment")
      fail(w.at + "/" + k, "unknown key (expected name, tag, active, position, rotation, scale, components, children)");
  }
  if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty())
    fail(w.at + "/name", "expected the object's name");
  const std::string name = j["name"].get<std::string>();
  if (name.find('/') != std::string::npos || name.find('#') != std::string::npos)
    fail(w.at + "/name", "an object name may not contain '/' or '#'");

  GameObject& o = world_.newObject(name, w.parent, true);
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

  auto vec3 = [&](const char* key, glm::vec3& out, bool allowScalar) {
    if (!j.contains(key)) return;
    const json& v = j[key];
    if (allowScalar && v.is_number()) {
      out = glm::vec3(v.get<float>());
      return;
    }
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
      fail(w.at + "/" + key, "expected [x, y, z]");
    out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
  };
  if (j.contains("tag")) {
    if (!j["tag"].is_string()) fail(w.at + "/tag", "expected text");
    o.tag_ = j["tag"].get<std::string>();
  }
  if (j.contains("active")) {
    if (!j["active"].is_boolean()) fail(w.at + "/active", "expected true or false");
    o.activeSelf_ = j["active"].get<bool>();
  }
  glm::vec3 euler(0.0f);
  vec3("position", o.transform_.localPosition, false);
  vec3("rotation", euler, false);
  vec3("scale", o.transform_.localScale, true);
  o.transform_.localRotation = eulerDegrees(euler);

  if (j.contains("components")) {
    const json& comps = j["components"];
    if (!comps.is_array()) fail(w.at + "/components", "expected an array of components");
    for (std::size_t i = 0; i < comps.size(); ++i)
      addComponent(o, &comps[i], w.at + "/components/" + std::to_string(i));
  }
  if (j.contains("children")) {
    const json& kids = j["children"];
    if (!kids.is_array()) fail(w.at + "/children", "expected an array of objects");
    for (std::size_t i = kids.size(); i-- > 0;)
      work_.push_back({&kids[i], &o, w.at + "/children/" + std::to_string(i), w.isTemplate});
  }
}

void SceneBuilder::addComponent(GameObject& o, const void* raw, const std::string& at) {
  const json& j = *static_cast<const json*>(raw);
  if (!j.is_object()) fail(at, "expected a component object");
  if (!j.contains("type") || !j["type"].is_string()) fail(at + "/type", "expected the component's type name");
  const std::string type = j["type"].get<std::string>();
  const TypeInfo* info = world_.registry().find(type);
  if (!info) fail(at + "/type", "unknown component type '" + type + "'");
  std::unique_ptr<Component> made = info->create();
  Component& c = o.addComponent(std::move(made));
  if (!info->templates.empty()) templateNeeds_.emplace_back(info, at);
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    const std::string fieldAt = at + "/" + key;
    if (key == "type" || key == "comment") continue;
    if (key == "enabled") {
      if (!it->is_boolean()) fail(fieldAt, "expected true or false");
      c.setEnabled(it->get<bool>());
      continue;
    }
    if (type == "Button" && (key == "onClick" || key == "shortcut")) {
      readButton(c, key, &*it, fieldAt);
      continue;
    }
    const FieldInfo* f = info->field(key);
    if (!f) fail(fieldAt, type + " has no field '" + key + "'");
    readField(c, *f, &*it, fieldAt);
  }
}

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
        f.resize(c, v.size());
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
  button.onClick.resize(v.size());
  for (std::size_t i = 0; i < v.size(); ++i) {
    const std::string where = at + "/" + std::to_string(i);
    const json& call = v[i];
    if (!call.is_object() || !call.contains("target") || !call["target"].is_string() || !call.contains("method") ||
        !call["method"].is_string())
      fail(where, "expected { \"target\": PATH, \"method\": NAME, \"arg\": VALUE }");
    ButtonCall& bc = button.onClick[i];
    bc.method = call["method"].get<std::string>();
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

GameObject* SceneBuilder::resolvePath(const std::string& path) const {
  std::string rest;
  const std::vector<GameObject*>* level = &roots_;
  if (path.rfind("template:", 0) == 0) {
    rest = path.substr(9);
    level = &templates_;
  } else if (!path.empty() && path[0] == '/') {
    rest = path.substr(1);
  } else {
    return nullptr;
  }
  GameObject* current = nullptr;
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = rest.find('/', start);
    const std::string part = rest.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const auto& candidates = current ? current->children() : *level;
    auto it = std::find_if(candidates.begin(), candidates.end(), [&](GameObject* g) { return g->name() == part; });
    if (it == candidates.end()) return nullptr;
    current = *it;
    if (slash == std::string::npos) return current;
    start = slash + 1;
  }
}

void SceneBuilder::checkTemplateNeeds() const {
  for (const auto& [info, at] : templateNeeds_)
    for (const std::string& name : info->templates)
      if (std::none_of(templates_.begin(), templates_.end(), [&](const GameObject* t) { return t->name() == name; }))
        fail(at, info->name + " copies the template '" + name + "', which the file does not have (expected an object named '" +
                     name + "' in \"templates\")");
}

void SceneBuilder::resolveRefs() {
  for (PendingRef& r : refs_) {
    std::string objectPath = r.path, typeName;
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
      if (!info || !info->method(r.call->method))
        fail(r.at, "expected a public method '" + r.call->method + "' of " + comp->typeName() + ", found none");
      r.call->target = Ref<Component>(comp);
      continue;
    }

    const FieldInfo& f = *r.field;
    Value value;
    const bool wantsComponent = f.kind == FieldKind::ComponentRef || f.kind == FieldKind::ComponentRefArray;
    if (wantsComponent) {
      if (!comp) comp = f.componentOn(*target);
      if (!comp) fail(r.at, "expected an object with a " + f.targetType + " component, '" + objectPath + "' has none");
      value = Value(Ref<Component>(comp));
    } else {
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
