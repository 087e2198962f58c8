#pragma once
// Registry: what the scene files, buttons, copies and the scenario runner know of each component
// class — its name, how to make and copy it, its public fields, its public methods (with none or
// one argument) and its class-level fields. Each class describes itself in one place:
//
//   void GamePlayHandler::reflect(Reflect<GamePlayHandler>& r) {
//     r.order(10).field("failDialouge", &GamePlayHandler::failDialouge)
//      .method("RestartBtnClicked", &GamePlayHandler::RestartBtnClicked)
//      .staticField("isWatchBar", &GamePlayHandler::isWatchBar);
//   }
//
// Class-level fields keep the value they had at registration (process start), so restoreStatics()
// can put every one of them back, as a relaunch would.

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectArena.h"
#include "engine/core/RefRemap.h"
#include "engine/core/Watched.h"
#include "engine/scene/Value.h"

namespace engine {

/// The shape of a field's value.
enum class FieldKind {
  Bool, Int, Float, String, Vec2, Vec3, Vec4,
  ObjectRef, ComponentRef,
  IntArray, FloatArray, StringArray, Vec3Array, ObjectRefArray, ComponentRefArray,
};

/// One public field of a component class.
class FieldInfo {
 public:
  FieldInfo(std::string name, FieldKind kind) : name(std::move(name)), kind(kind) {}
  virtual ~FieldInfo() = default;
  const std::string name;
  const FieldKind kind;
  /// For reference fields: the referenced component class's name ("TextLabel"), or "GameObject".
  std::string targetType = "";

  bool isArray() const { return kind >= FieldKind::IntArray; }
  bool isRef() const {
    return kind == FieldKind::ObjectRef || kind == FieldKind::ComponentRef || kind == FieldKind::ObjectRefArray ||
           kind == FieldKind::ComponentRefArray;
  }
  /// Scalar access (throws std::invalid_argument on a value of the wrong shape).
  virtual Value get(const Component& c) const = 0;
  virtual void set(Component& c, const Value& v) const = 0;
  /// Array access.
  virtual std::size_t size(const Component&) const { return 0; }
  virtual void resize(Component&, std::size_t) const {}
  virtual Value getAt(const Component&, std::size_t) const { return {}; }
  virtual void setAt(Component&, std::size_t, const Value&) const {}
  /// For component references: the component of the referenced type on `object`, or null.
  virtual Component* componentOn(const GameObject&) const { return nullptr; }
  /// Points references into the copy after an instantiate; names them for error messages.
  virtual void remap(Component&, const RefRemap&) const {}
  virtual void nameRefs(Component&) const {}
};

/// The argument a method takes.
enum class ArgKind { None, Bool, Int, Float, String, Object, Component };

/// One public method, callable by name with its argument.
struct MethodInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(Component&, const Value&)> call;
};

/// One class-level field, with the value it had at process start.
struct StaticFieldInfo {
  std::string name;
  std::function<Value()> get;
  std::function<void(const Value&)> set;
  std::function<void()> restore;
};

/// Everything the registry knows of one class.
struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  bool isBehaviour = false;
  bool hasUpdate = true;  ///< overrides onUpdate (others are left out of the update loop)
  int order = 0;          ///< script execution order: lower runs earlier in a frame
  std::function<std::unique_ptr<Component>()> create;
  std::function<std::unique_ptr<Component>(const Component&)> clone;
  /// The same, in a scene's arena (what the World and the scene builder use).
  std::unique_ptr<Component> (*createIn)(ObjectArena&) = nullptr;
  std::unique_ptr<Component> (*cloneIn)(const Component&, ObjectArena&) = nullptr;
  std::vector<std::unique_ptr<FieldInfo>> fields;
  std::vector<MethodInfo> methods;
  std::vector<StaticFieldInfo> statics;
  /// Templates the class copies by name (World::loadTemplate): a scene file holding the class
  /// must have them, or the loader refuses it.
  std::vector<std::string> templates;

  const FieldInfo* field(std::string_view n) const;
  const MethodInfo* method(std::string_view n) const;
  const StaticFieldInfo* staticField(std::string_view n) const;
};

namespace detail {

template <class V> struct IsRef : std::false_type {};
template <class V> struct IsRef<Ref<V>> : std::true_type { using Target = V; };
/// Ref<T> of a component class T (not Ref<GameObject>); Target is T.
template <class V> struct IsComponentRef : std::false_type { using Target = void; };
template <class V>
  requires(!std::is_same_v<V, GameObject>)
struct IsComponentRef<Ref<V>> : std::true_type { using Target = V; };
template <class V> struct IsVector : std::false_type {};
template <class V> struct IsVector<std::vector<V>> : std::true_type { using Element = V; };
/// The value a field holds: its own type, or what a watched field (Watched.h) reads as.
template <class V> struct Plain { using type = V; };
template <class V, class O> struct Plain<Watched<V, O>> { using type = V; };
template <class V, class O> struct Plain<WatchedList<V, O>> { using type = std::vector<V>; };

std::string demangle(const char* name);
[[noreturn]] void wrongValue(const std::string& field, const char* expected, const Value& got);

template <class V>
constexpr FieldKind scalarKind() {
  if constexpr (std::is_same_v<V, bool>) return FieldKind::Bool;
  else if constexpr (std::is_same_v<V, int>) return FieldKind::Int;
  else if constexpr (std::is_same_v<V, float>) return FieldKind::Float;
  else if constexpr (std::is_same_v<V, std::string>) return FieldKind::String;
  else if constexpr (std::is_same_v<V, glm::vec2>) return FieldKind::Vec2;
  else if constexpr (std::is_same_v<V, glm::vec3>) return FieldKind::Vec3;
  else if constexpr (std::is_same_v<V, glm::vec4>) return FieldKind::Vec4;
  else if constexpr (std::is_same_v<V, Ref<GameObject>>) return FieldKind::ObjectRef;
  else if constexpr (IsComponentRef<V>::value) return FieldKind::ComponentRef;
  else static_assert(sizeof(V) == 0, "unsupported field type");
}

template <class V>
constexpr FieldKind kindOf() {
  if constexpr (IsVector<V>::value) {
    constexpr FieldKind e = scalarKind<typename IsVector<V>::Element>();
    if constexpr (e == FieldKind::Int) return FieldKind::IntArray;
    else if constexpr (e == FieldKind::Float) return FieldKind::FloatArray;
    else if constexpr (e == FieldKind::String) return FieldKind::StringArray;
    else if constexpr (e == FieldKind::Vec3) return FieldKind::Vec3Array;
    else if constexpr (e == FieldKind::ObjectRef) return FieldKind::ObjectRefArray;
    else if constexpr (e == FieldKind::ComponentRef) return FieldKind::ComponentRefArray;
    else static_assert(sizeof(V) == 0, "unsupported array field type");
  } else {
    return scalarKind<V>();
  }
}

/// Converts a Value to V (ints widen to floats; references are type-checked).
template <class V>
V fromValue(const std::string& field, const Value& v) {
  if constexpr (std::is_same_v<V, float>) {
    if (auto* f = std::get_if<float>(&v.data)) return *f;
    if (auto* i = std::get_if<int>(&v.data)) return static_cast<float>(*i);
    wrongValue(field, "a number", v);
  } else if constexpr (IsRef<V>::value) {
    using T = typename IsRef<V>::Target;
    if (v.isNone()) return V{};
    if constexpr (std::is_same_v<T, GameObject>) {
      if (auto* o = std::get_if<Ref<GameObject>>(&v.data)) return *o;
      if (auto* c = std::get_if<Ref<Component>>(&v.data))
        if (c->get()) return V(&c->get()->gameObject());
      wrongValue(field, "an object", v);
    } else {
      Component* target = nullptr;
      if (auto* c = std::get_if<Ref<Component>>(&v.data)) target = c->get();
      if (auto* o = std::get_if<Ref<GameObject>>(&v.data))
        if (o->get()) target = o->get()->template getComponent<T>();
      if (auto* t = dynamic_cast<T*>(target)) return V(t);
      wrongValue(field, ("a " + demangle(typeid(T).name()) + " component").c_str(), v);
    }
  } else {
    if (auto* x = std::get_if<V>(&v.data)) return *x;
    wrongValue(field, "a value of another kind", v);
  }
}

template <class V>
Value toValue(const V& v) {
  if constexpr (IsRef<V>::value) {
    using T = typename IsRef<V>::Target;
    if constexpr (std::is_same_v<T, GameObject>) return Value(v);
    else return Value(Ref<Component>(static_cast<Component*>(v.get())));
  } else {
    return Value(v);
  }
}

template <class C, class M>
class TypedField final : public FieldInfo {
  using P = typename Plain<M>::type;  // the value held (M itself unless the field is watched)

 public:
  TypedField(std::string name, M C::*member) : FieldInfo(std::move(name), kindOf<P>()), member_(member) {}

  Value get(const Component& c) const override {
    if constexpr (IsVector<P>::value) return {};
    else return toValue(static_cast<const P&>(self(c).*member_));
  }
  void set(Component& c, const Value& v) const override {
    if constexpr (IsVector<P>::value) wrongValue(name, "an array", v);
    else {
      auto& slot = self(c).*member_;
      slot = fromValue<P>(name, v);
    }
  }
  std::size_t size(const Component& c) const override {
    if constexpr (IsVector<P>::value) return (self(c).*member_).size();
    else return 0;
  }
  void resize(Component& c, std::size_t n) const override {
    if constexpr (IsVector<P>::value) {
      (self(c).*member_).resize(n);
      nameRefs(c);
    }
  }
  Value getAt(const Component& c, std::size_t i) const override {
    if constexpr (IsVector<P>::value) return toValue((self(c).*member_).at(i));
    else return {};
  }
  void setAt(Component& c, std::size_t i, const Value& v) const override {
    if constexpr (IsVector<P>::value) {
      auto& slot = (self(c).*member_).at(i);
      slot = fromValue<typename IsVector<P>::Element>(name, v);
    }
  }
  Component* componentOn(const GameObject& o) const override {
    if constexpr (IsComponentRef<P>::value) {
      return o.template getComponent<typename IsComponentRef<P>::Target>();
    } else if constexpr (IsVector<P>::value) {
      using E = typename IsVector<P>::Element;
      if constexpr (IsComponentRef<E>::value) return o.template getComponent<typename IsComponentRef<E>::Target>();
    }
    return nullptr;
  }
  void remap(Component& c, const RefRemap& m) const override {
    if constexpr (IsRef<P>::value) m.apply(self(c).*member_);
    else if constexpr (IsVector<P>::value) {
      if constexpr (IsRef<typename IsVector<P>::Element>::value)
        for (auto& r : self(c).*member_) m.apply(r);
    }
  }
  void nameRefs(Component& c) const override {
    if constexpr (IsRef<P>::value) (self(c).*member_).setName(name.c_str());
    else if constexpr (IsVector<P>::value) {
      if constexpr (IsRef<typename IsVector<P>::Element>::value)
        for (auto& r : self(c).*member_) r.setName(name.c_str());
    }
  }

 private:
  static C& self(Component& c) { return static_cast<C&>(c); }
  static const C& self(const Component& c) { return static_cast<const C&>(c); }
  M C::*member_;
};

template <class A>
constexpr ArgKind argKindOf() {
  using V = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<V, bool>) return ArgKind::Bool;
  else if constexpr (std::is_same_v<V, int>) return ArgKind::Int;
  else if constexpr (std::is_same_v<V, float>) return ArgKind::Float;
  else if constexpr (std::is_same_v<V, std::string>) return ArgKind::String;
  else if constexpr (std::is_same_v<V, Ref<GameObject>>) return ArgKind::Object;
  else if constexpr (IsRef<V>::value) return ArgKind::Component;
  else static_assert(sizeof(V) == 0, "unsupported method argument type");
}

}  // namespace detail

/// Builder handed to a class's reflect function.
template <class C>
class Reflect {
 public:
  explicit Reflect(TypeInfo& info) : info_(info) {}

  /// Script execution order (lower first within the update phase).
  Reflect& order(int o) {
    info_.order = o;
    return *this;
  }
  /// A template the class copies by name: a scene file with this class and without a template
  /// of that name is refused at load, naming the component, rather than failing mid-game.
  Reflect& needsTemplate(const char* name) {
    info_.templates.push_back(name);
    return *this;
  }
  /// A public field the scene sets and the scenario runner reads.
  template <class M, class B>
    requires std::is_base_of_v<B, C>
  Reflect& field(const char* name, M B::*inherited) {
    M C::*member = inherited;
    auto f = std::make_unique<detail::TypedField<C, M>>(name, member);
    if constexpr (detail::IsRef<M>::value) f->targetType = targetName<typename detail::IsRef<M>::Target>();
    if constexpr (detail::IsVector<M>::value) {
      using E = typename detail::IsVector<M>::Element;
      if constexpr (detail::IsRef<E>::value) f->targetType = targetName<typename detail::IsRef<E>::Target>();
    }
    info_.fields.push_back(std::move(f));
    return *this;
  }
  /// A public method with no argument.
  Reflect& method(const char* name, void (C::*m)()) {
    info_.methods.push_back({name, ArgKind::None, [m](Component& c, const Value&) { (static_cast<C&>(c).*m)(); }});
    return *this;
  }
  /// A public method with one argument (bool, int, float, text, object or component).
  template <class A>
  Reflect& method(const char* name, void (C::*m)(A)) {
    using V = std::remove_cvref_t<A>;
    std::string n = name;
    info_.methods.push_back({name, detail::argKindOf<A>(), [m, n](Component& c, const Value& v) {
                               (static_cast<C&>(c).*m)(detail::fromValue<V>(n + " argument", v));
                             }});
    return *this;
  }
  /// A class-level field; its current value is remembered as the process-start value.
  template <class S>
  Reflect& staticField(const char* name, S* field) {
    // The first registration in the process sees the field's start value; a registry built later
    // (tests build many) must not take a value some earlier code left behind for the start value.
    static std::unordered_map<const S*, S> startValues;
    const S initial = startValues.try_emplace(field, *field).first->second;
    std::string n = name;
    info_.statics.push_back({name, [field] { return Value(*field); },
                             [field, n](const Value& v) { *field = detail::fromValue<S>(n, v); },
                             [field, initial] { *field = initial; }});
    return *this;
  }

 private:
  template <class T>
  static std::string targetName() {
    if constexpr (std::is_same_v<T, GameObject>) return "GameObject";
    else return detail::demangle(typeid(T).name());
  }
  TypeInfo& info_;
};

/// The set of registered classes. Built once at process start (engine types, then game types).
class Registry {
 public:
  Registry();
  Registry(const Registry&) = delete;
  Registry& operator=(const Registry&) = delete;

  /// Registers class C under `name` and returns its builder. C must be copy-constructible.
  template <class C>
  Reflect<C> add(const std::string& name) {
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = typeid(C);
    info->isBehaviour = std::is_base_of_v<Behaviour, C>;
    if constexpr (std::is_base_of_v<Behaviour, C>)
      info->hasUpdate = !std::is_same_v<decltype(&C::onUpdate), void (Behaviour::*)()>;
    else
      info->hasUpdate = false;
    info->create = [] { return std::make_unique<C>(); };
    info->clone = [](const Component& c) { return std::make_unique<C>(static_cast<const C&>(c)); };
    info->createIn = [](ObjectArena& a) { return std::unique_ptr<Component>(Component::makeIn<C>(a)); };
    info->cloneIn = [](const Component& c, ObjectArena& a) {
      return std::unique_ptr<Component>(Component::makeIn<C>(a, static_cast<const C&>(c)));
    };
    TypeInfo& ref = *info;
    byName_[name] = info.get();
    byType_[info->type] = info.get();
    types_.push_back(std::move(info));
    return Reflect<C>(ref);
  }
  /// Registers C and lets it describe itself with its static reflect(Reflect<C>&).
  template <class C>
  void add(const std::string& name, void (*reflect)(Reflect<C>&)) {
    Reflect<C> r = add<C>(name);
    reflect(r);
  }

  const TypeInfo* find(std::string_view name) const;
  const TypeInfo* find(std::type_index type) const;
  const std::vector<std::unique_ptr<TypeInfo>>& types() const { return types_; }
  /// Every class-level field back to its process-start value (a relaunch, for tests).
  void restoreStatics() const;

 private:
  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::map<std::string, TypeInfo*, std::less<>> byName_;
  std::map<std::type_index, TypeInfo*> byType_;
};

/// Registers the engine's own components (colliders, media, UI, path follower).
void registerEngineTypes(Registry& registry);

}  // namespace engine
