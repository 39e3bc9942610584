// Published-property metadata: for each class its name, its parent's metadata, its published
// properties in declared order (name, kind, default, stored rule, getter and setter) and, for a
// component class, how to create an instance. The text form writer and reader work from it.
// Events are listed among the properties in their declared place, as the class library lists
// its method properties.
//
// A class declares its metadata once, in its .cc:
//
//   const TClassInfo& TGrep::StaticClassInfo() {
//     static const TClassInfo info = TClassInfo::Build<TGrep>(
//         "TGrep", &TComponent::StaticClassInfo(), [](TPropertyList<TGrep>& p) {
//           p.Boolean("IgnoreCase", &TGrep::GetIgnoreCase, &TGrep::SetIgnoreCase, false);
//           p.String("RegExp", &TGrep::GetRegExp, &TGrep::SetRegExp);
//         });
//     return info;
//   }
//   const TClassInfo* TGrep::ClassInfo() const { return &StaticClassInfo(); }
#ifndef VEK_PLATFORM_PROPERTIES_H_
#define VEK_PLATFORM_PROPERTIES_H_

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "vek/platform/object.h"
#include "vek/platform/types.h"

namespace vek::platform {

enum class TPropKind : uint8_t {
  Integer,
  Boolean,
  Enumeration,
  Char,
  String,
  Float,
  Object,
  Event
};

struct TPropInfo {
  std::string Name;
  TPropKind Kind = TPropKind::Integer;
  // The identifiers of an enumeration, by ordinal.
  std::vector<std::string> EnumNames;
  // The ordinals an enumeration's storage holds (its setter accepts every one of them, also
  // those without an identifier).
  int64_t EnumMin = 0, EnumMax = 255;
  // The declared default of an ordinal property; without one the value is always stored.
  // A string is stored when not empty, a float when not 0, an object's properties one by one.
  std::optional<int64_t> Default;
  // Stored whatever the value (a float or string without the zero/empty exception).
  bool AlwaysStored = false;
  // Extra stored rule (the class's own "stored" function); empty means stored by the rules above.
  std::function<bool(const TPersistent&)> IsStored;

  std::function<int64_t(const TPersistent&)> GetOrd;
  std::function<void(TPersistent&, int64_t)> SetOrd;
  std::function<std::string(const TPersistent&)> GetStr;
  std::function<void(TPersistent&, const std::string&)> SetStr;
  std::function<Extended(const TPersistent&)> GetFloat;
  std::function<void(TPersistent&, Extended)> SetFloat;
  // A nested persistent object held by the instance (its properties are written with dotted
  // names); it stays owned by the instance.
  std::function<TPersistent*(TPersistent&)> GetObject;
  // Whether an event has a handler. An event is never stored by the text form: unassigned it
  // has nothing to store, like an empty method property, and a handler is a callable bound to
  // an object, which has no name that the text could hold.
  std::function<bool(const TPersistent&)> IsAssigned;

  // Whether the value `obj` holds is stored by the text form writer.
  bool Stored(const TPersistent& obj) const;
};

class TComponent;

template <class C>
class TPropertyList;

class TClassInfo {
 public:
  std::string ClassName;
  const TClassInfo* Parent = nullptr;
  std::vector<TPropInfo> Props;  // this class's own properties, in declared order
  // Creates an instance owned by `owner` (components only; empty for other classes).
  std::function<TComponent*(TComponent* owner)> Create;

  // Every published property, the ancestors' first, in declared order.
  std::vector<const TPropInfo*> AllProps() const;
  // The property of that name (compared without regard to case), or nullptr.
  const TPropInfo* FindProp(const std::string& name) const;
  bool InheritsFrom(const std::string& name) const;

  template <class C, class F>
  static TClassInfo Build(std::string name, const TClassInfo* parent, F&& declare) {
    TClassInfo info;
    info.ClassName = std::move(name);
    info.Parent = parent;
    if constexpr (std::is_base_of_v<TComponent, C> && std::is_constructible_v<C, TComponent*>) {
      info.Create = [](TComponent* owner) -> TComponent* { return new C(owner); };
    }
    TPropertyList<C> list(info);
    declare(list);
    return info;
  }
};

// Declares the published properties of class C, in order. Getters and setters are anything
// callable on the object (member function pointers, lambdas).
// The value type a float property's setter takes, so that an Extended is converted to it.
template <class S>
struct FloatSetterArg;
template <class R, class K, class A>
struct FloatSetterArg<R (K::*)(A)> {
  using type = std::decay_t<A>;
};

template <class C>
class TPropertyList {
 public:
  explicit TPropertyList(TClassInfo& info) : info_(info) {}

  template <class G, class S>
  TPropertyList& Integer(std::string name, G get, S set, std::optional<int64_t> def = {}) {
    return Ordinal(std::move(name), TPropKind::Integer, get, set, def);
  }
  template <class G, class S>
  TPropertyList& Boolean(std::string name, G get, S set, std::optional<bool> def = {}) {
    std::optional<int64_t> d;
    if (def) d = *def ? 1 : 0;
    return Ordinal(std::move(name), TPropKind::Boolean, get, set, d);
  }
  template <class G, class S>
  TPropertyList& Char(std::string name, G get, S set, std::optional<int64_t> def = {}) {
    return Ordinal(std::move(name), TPropKind::Char, get, set, def);
  }
  template <class E, class G, class S>
  TPropertyList& Enumeration(std::string name, G get, S set, std::vector<std::string> names,
                             std::optional<E> def = {}) {
    std::optional<int64_t> d;
    if (def) d = static_cast<int64_t>(*def);
    Ordinal(std::move(name), TPropKind::Enumeration, get, set, d);
    TPropInfo& p = info_.Props.back();
    p.EnumNames = std::move(names);
    using Storage = typename std::conditional_t<std::is_enum_v<E>, std::underlying_type<E>,
                                                std::type_identity<E>>::type;
    p.EnumMin = std::numeric_limits<Storage>::min();
    p.EnumMax = std::numeric_limits<Storage>::max();
    return *this;
  }
  template <class G, class S>
  TPropertyList& String(std::string name, G get, S set) {
    TPropInfo p;
    p.Name = std::move(name);
    p.Kind = TPropKind::String;
    p.GetStr = [get](const TPersistent& o) {
      return std::string(std::invoke(get, static_cast<const C&>(o)));
    };
    p.SetStr = [set](TPersistent& o, const std::string& v) {
      std::invoke(set, static_cast<C&>(o), v);
    };
    info_.Props.push_back(std::move(p));
    return *this;
  }
  template <class G, class S>
  TPropertyList& Float(std::string name, G get, S set) {
    TPropInfo p;
    p.Name = std::move(name);
    p.Kind = TPropKind::Float;
    p.GetFloat = [get](const TPersistent& o) {
      return static_cast<Extended>(std::invoke(get, static_cast<const C&>(o)));
    };
    p.SetFloat = [set](TPersistent& o, Extended v) {
      std::invoke(set, static_cast<C&>(o), static_cast<typename FloatSetterArg<S>::type>(v));
    };
    info_.Props.push_back(std::move(p));
    return *this;
  }
  // A nested persistent object; `get` returns a pointer to it.
  template <class G>
  TPropertyList& Object(std::string name, G get) {
    TPropInfo p;
    p.Name = std::move(name);
    p.Kind = TPropKind::Object;
    p.GetObject = [get](TPersistent& o) -> TPersistent* {
      return std::invoke(get, static_cast<C&>(o));
    };
    info_.Props.push_back(std::move(p));
    return *this;
  }
  // An event: `get` reads the member holding the handler (a std::function), which tests as
  // true when one is assigned.
  template <class G>
  TPropertyList& Event(std::string name, G get) {
    TPropInfo p;
    p.Name = std::move(name);
    p.Kind = TPropKind::Event;
    p.IsAssigned = [get](const TPersistent& o) {
      return static_cast<bool>(std::invoke(get, static_cast<const C&>(o)));
    };
    info_.Props.push_back(std::move(p));
    return *this;
  }
  // Makes the property declared last stored whatever its value.
  TPropertyList& AlwaysStored() {
    info_.Props.back().AlwaysStored = true;
    return *this;
  }
  // Attaches a stored rule to the property declared last.
  TPropertyList& StoredIf(std::function<bool(const C&)> rule) {
    info_.Props.back().IsStored = [rule](const TPersistent& o) {
      return rule(static_cast<const C&>(o));
    };
    return *this;
  }

 private:
  template <class G, class S>
  TPropertyList& Ordinal(std::string name, TPropKind kind, G get, S set,
                         std::optional<int64_t> def) {
    TPropInfo p;
    p.Name = std::move(name);
    p.Kind = kind;
    p.Default = def;
    p.GetOrd = [get](const TPersistent& o) {
      return static_cast<int64_t>(std::invoke(get, static_cast<const C&>(o)));
    };
    p.SetOrd = [set](TPersistent& o, int64_t v) { InvokeSetter(set, static_cast<C&>(o), v); };
    info_.Props.push_back(std::move(p));
    return *this;
  }

  // Calls a setter with the value converted to its parameter type (int, bool, an enum …).
  template <class S>
  static void InvokeSetter(S set, C& obj, int64_t v) {
    if constexpr (std::is_member_function_pointer_v<S>) {
      CallMember(set, obj, v);
    } else {
      set(obj, v);
    }
  }
  template <class R, class Cls, class A>
  static void CallMember(R (Cls::*fn)(A), C& obj, int64_t v) {
    (obj.*fn)(static_cast<std::remove_cvref_t<A>>(v));
  }

  TClassInfo& info_;
};

}  // namespace vek::platform

#endif  // VEK_PLATFORM_PROPERTIES_H_
