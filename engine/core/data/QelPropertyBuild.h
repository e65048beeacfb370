/*
 * Erases the C++ type of a member or accessor at compile time, so that untyped callers can reach
 * it through a QelPropertyInfo. Builders take the type code from the member's type or from the
 * caller, let base() fill the common fields, then attach a static table of container operations or
 * captureless thunks where the kind needs them. QelPropElem hides the difference between raw,
 * shared and weak handles, and the tables and thunks build on it. Objects on their way in pass
 * through kindOf, which turns a wrong class into null. A descriptor holds bare pointers to owner,
 * member and name, so it is usable only while those live.
 */
#pragma once
// Builders of property descriptors for collectProperties overrides: plain
// value members, string slots, object members in their containers, embedded
// objects and accessor functions. The container operations are generated
// here; the rules for when an element is set, appended or ignored live with
// the object-file reader.
#include <cstring>
#include <iterator>
#include <list>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/data/QelPropertyInfo.h"
#include "engine/core/math/QelVec3.h"
#include "engine/core/object/QelObject.h"
#include "engine/core/text/QelHashName.h"
#include "engine/core/text/QelString.h"

// ---- value kinds ----
template <class V> struct QelPropTypeOf;
// The primary template has no definition, so a type without a code stops the build. The match is
// on the exact type: plain char and enums are not covered, even where their size equals a listed
// integer.
template <> struct QelPropTypeOf<int8_t> { static constexpr uint32_t code = kQelPropS8; };
template <> struct QelPropTypeOf<int16_t> { static constexpr uint32_t code = kQelPropS16; };
template <> struct QelPropTypeOf<int32_t> { static constexpr uint32_t code = kQelPropS32; };
template <> struct QelPropTypeOf<int64_t> { static constexpr uint32_t code = kQelPropS64; };
template <> struct QelPropTypeOf<uint8_t> { static constexpr uint32_t code = kQelPropU8; };
template <> struct QelPropTypeOf<uint16_t> { static constexpr uint32_t code = kQelPropU16; };
template <> struct QelPropTypeOf<uint32_t> { static constexpr uint32_t code = kQelPropU32; };
template <> struct QelPropTypeOf<uint64_t> { static constexpr uint32_t code = kQelPropU64; };
template <> struct QelPropTypeOf<float> { static constexpr uint32_t code = kQelPropFloat; };
template <> struct QelPropTypeOf<double> { static constexpr uint32_t code = kQelPropDouble; };
template <> struct QelPropTypeOf<bool> { static constexpr uint32_t code = kQelPropBool; };
template <> struct QelPropTypeOf<QelVec3> { static constexpr uint32_t code = kQelPropVec3; };
template <> struct QelPropTypeOf<QelString> { static constexpr uint32_t code = kQelPropString; };
// Codes 15 and 16 share this C++ type and cannot be deduced; qelFloat4Property takes them from its
// caller.
template <> struct QelPropTypeOf<QelFloat4> { static constexpr uint32_t code = kQelPropFloat4A; };
template <> struct QelPropTypeOf<std::string> { static constexpr uint32_t code = kQelPropStdString; };

// ---- object elements ----
namespace qelprop {
// The run-time class check behind the set, make and insert operations: null stays null, and an
// object that is not a T becomes null instead of a mistyped pointer.
template <class T>
T* kindOf(QelObjectBase* o) {
  static_assert(std::is_base_of_v<QelObjectBase, T>, "object properties hold engine objects");
  return o ? dynamic_cast<T*>(o) : nullptr;
}
}  // namespace qelprop

// Fallback for types that are not handles. Arg, codeOf and the plain qelObjectProperty overload
// test isObject to choose their path, so a new handle type needs its own specialisation.
template <class E> struct QelPropElem { static constexpr bool isObject = false; };
// Raw pointers are stored as they are and hold no count, so something else must keep the object
// alive.
template <class T> struct QelPropElem<T*> {
  static constexpr bool isObject = true;
  static constexpr uint32_t code = kQelPropRawPointer;
  using Target = T;
  static QelObjectBase* get(T* const& e) { return e; }
  static void set(T*& e, QelObjectBase* o) { e = qelprop::kindOf<T>(o); }
  // set assigns to an existing element, while make yields a new handle for places that have none
  // yet: a list append or an accessor argument.
  static T* make(QelObjectBase* o) { return qelprop::kindOf<T>(o); }
};
template <class T> struct QelPropElem<QelTSharedPointer<T>> {
  static constexpr bool isObject = true;
  static constexpr uint32_t code = kQelPropShared;
  using Target = T;
  static QelObjectBase* get(const QelTSharedPointer<T>& e) { return e.get(); }
  static void set(QelTSharedPointer<T>& e, QelObjectBase* o) { e = qelprop::kindOf<T>(o); }
  static QelTSharedPointer<T> make(QelObjectBase* o) { return QelTSharedPointer<T>(qelprop::kindOf<T>(o)); }
};
template <class T> struct QelPropElem<QelTWeakPointer<T>> {
  static constexpr bool isObject = true;
  static constexpr uint32_t code = kQelPropWeak;
  using Target = T;
  static QelObjectBase* get(const QelTWeakPointer<T>& e) { return e.get(); }
  static void set(QelTWeakPointer<T>& e, QelObjectBase* o) { e = qelprop::kindOf<T>(o); }
  static QelTWeakPointer<T> make(QelObjectBase* o) { return QelTWeakPointer<T>(qelprop::kindOf<T>(o)); }
};

namespace qelprop {
// Serves a single handle as well as a fixed array, with i = 0 for the single one. The size slot is
// null because the length is in the descriptor's count. E must be the member's exact type, since
// the indexing steps by sizeof(E).
template <class E>
struct ArrayOps {
  static QelObjectBase* get(void* m, int32_t i) { return QelPropElem<E>::get(static_cast<E*>(m)[i]); }
  static void set(void* m, int32_t i, QelObjectBase* o) { QelPropElem<E>::set(static_cast<E*>(m)[i], o); }
  static constexpr QelPropertyOps ops{nullptr, nullptr, get, set, nullptr, nullptr, nullptr};
};
template <class E>
struct VectorOps {
  using C = std::vector<E>;
  static int32_t size(void* m) { return static_cast<int32_t>(static_cast<C*>(m)->size()); }
  // Growing keeps the present elements and default-constructs the rest; shrinking destroys the
  // tail. n must not be negative, as the cast would make it a huge size.
  static void resize(void* m, int32_t n) { static_cast<C*>(m)->resize(static_cast<size_t>(n)); }
  static QelObjectBase* get(void* m, int32_t i) { return QelPropElem<E>::get((*static_cast<C*>(m))[i]); }
  static void set(void* m, int32_t i, QelObjectBase* o) { QelPropElem<E>::set((*static_cast<C*>(m))[i], o); }
  static constexpr QelPropertyOps ops{size, resize, get, set, nullptr, nullptr, nullptr};
};
template <class E>
struct ListOps {
  using C = std::list<E>;
  static int32_t size(void* m) { return static_cast<int32_t>(static_cast<C*>(m)->size()); }
  // Walks from the front, so the cost grows with i, and nothing stops it at the end: i must be
  // below size().
  static E& at(void* m, int32_t i) { return *std::next(static_cast<C*>(m)->begin(), i); }
  static QelObjectBase* get(void* m, int32_t i) { return QelPropElem<E>::get(at(m, i)); }
  static void set(void* m, int32_t i, QelObjectBase* o) { QelPropElem<E>::set(at(m, i), o); }
  // An object of the wrong class still adds an element, a null one, so later elements keep their
  // positions.
  static void append(void* m, QelObjectBase* o) { static_cast<C*>(m)->push_back(QelPropElem<E>::make(o)); }
  static constexpr QelPropertyOps ops{size, nullptr, get, set, append, nullptr, nullptr};
};
template <class K, class T>
struct MapOps {
  using C = std::map<K, QelTSharedPointer<T>>;
  static int32_t size(void* m) { return static_cast<int32_t>(static_cast<C*>(m)->size()); }
  // Here i is a position in key order, not a key: with keys 5 and 9, i = 1 gives the object under
  // 9.
  static QelObjectBase* get(void* m, int32_t i) {
    return std::next(static_cast<C*>(m)->begin(), i)->second.get();
  }
  // An existing key has its object replaced. For uint32_t keys the cast keeps the bits, so -1
  // lands under 0xffffffff. With text keys the body is empty, which lets one table fill both
  // insert slots.
  static void insertInt(void* m, int32_t key, QelObjectBase* o) {
    if constexpr (std::is_integral_v<K>) (*static_cast<C*>(m))[static_cast<K>(key)] = qelprop::kindOf<T>(o);
  }
  // The key must not be null, because a std::string is built from it. The map keeps its own copy
  // of the text.
  static void insertText(void* m, const char* key, QelObjectBase* o) {
    if constexpr (!std::is_integral_v<K>) (*static_cast<C*>(m))[K(key)] = qelprop::kindOf<T>(o);
  }
  // No set slot: an element is replaced by inserting under its key again.
  static constexpr QelPropertyOps ops{size, nullptr, get, nullptr, nullptr, insertInt, insertText};
};
template <class T>
struct EmbeddedOps {
  // Hands out the address of the object inside the owner. There is no set operation, since an
  // embedded object can be filled in but not exchanged.
  static QelObjectBase* get(void* m, int32_t i) { return &static_cast<T*>(m)[i]; }
  static constexpr QelPropertyOps ops{nullptr, nullptr, get, nullptr, nullptr, nullptr, nullptr};
};

// Getter, setter, their adjusts and ops keep their empty defaults here; a builder that needs them
// sets them afterwards.
inline QelPropertyInfo base(QelObjectBase* owner, const char* name, void* address, uint32_t code,
                            int32_t elementSize, uint32_t flags, int32_t count) {
  QelPropertyInfo p;
  p.owner = owner;
  p.address = address;
  p.typeCode = code;
  p.elementSize = elementSize;
  p.flags = flags;
  p.count = count;
  p.nameHash = hashName(name);
  // Only the pointer is kept, so the name must outlive the descriptor, as a string literal does.
  p.name = name;
  return p;
}

// Argument conversion for accessor thunks.
template <class V>
struct Arg {
  // The return type follows the branch: handles and plain values come back by value, strings as a
  // reference to the caller's object, without a copy.
  static decltype(auto) from(const void* value) {
    if constexpr (QelPropElem<V>::isObject) {
      // For object types value points at a QelObjectBase*, not at the object. The handle made here
      // is a temporary that lives until the setter returns.
      return QelPropElem<V>::make(*static_cast<QelObjectBase* const*>(value));
    } else if constexpr (std::is_same_v<V, QelString> || std::is_same_v<V, std::string>) {
      return *static_cast<const V*>(value);
    } else {
      static_assert(std::is_trivially_copyable_v<V>, "accessor values are plain or strings");
      V v;
      // Copying the bytes puts no alignment demand on value, but sizeof(V) bytes must be readable
      // there.
      std::memcpy(&v, value, sizeof(V));
      return v;
    }
  }
};

// Takes a setter's signature apart. A const setter or one that returns a value matches no
// specialisation and does not compile. std::decay_t strips references and const, so a const
// QelString& parameter gives Value = QelString, the form the type tables know.
template <class F> struct MemberFn;
template <class C, class V> struct MemberFn<void (C::*)(V)> {
  using Class = C; using Value = std::decay_t<V>; static constexpr bool indexed = false;
};
template <class C, class V> struct MemberFn<void (C::*)(V, int32_t)> {
  using Class = C; using Value = std::decay_t<V>; static constexpr bool indexed = true;
};
template <class F> struct FreeFn;
template <class V> struct FreeFn<void (*)(V)> { using Value = std::decay_t<V>; static constexpr bool indexed = false; };
template <class V> struct FreeFn<void (*)(V, int32_t)> { using Value = std::decay_t<V>; static constexpr bool indexed = true; };

// if constexpr keeps the other table from being instantiated; a handle type has no entry in
// QelPropTypeOf.
template <class V>
constexpr uint32_t codeOf() {
  if constexpr (QelPropElem<V>::isObject) return QelPropElem<V>::code;
  else return QelPropTypeOf<V>::code;
}
}  // namespace qelprop

// A plain value member (or a fixed array of `count`).
template <class V>
QelPropertyInfo qelProperty(QelObjectBase* owner, const char* name, V* member, int32_t count = 1,
                            uint32_t flags = 0) {
  // For a uint16_t array with count 4 this gives code 5, element size 2 and the indexed flag; with
  // count 1 the flag stays off.
  return qelprop::base(owner, name, member, QelPropTypeOf<V>::code, static_cast<int32_t>(sizeof(V)),
                       flags | (count > 1 ? kQelPropIndexed : 0u), count);
}
// Four floats under type code 14, 15 or 16.
inline QelPropertyInfo qelFloat4Property(QelObjectBase* owner, const char* name, QelFloat4* member,
                                         uint32_t code = kQelPropFloat4A, int32_t count = 1) {
  return qelprop::base(owner, name, member, code, 16, count > 1 ? kQelPropIndexed : 0u, count);
}
// A slot has the C++ type uint32_t, which qelProperty would describe as a plain number under code
// 6, hence a builder of its own.
inline QelPropertyInfo qelStringSlotProperty(QelObjectBase* owner, const char* name, uint32_t* member,
                                             int32_t count = 1, uint32_t flags = 0) {
  return qelprop::base(owner, name, member, kQelPropStringSlot, 4,
                       flags | (count > 1 ? kQelPropIndexed : 0u), count);
}

// Object handles: a plain member or fixed array of T*, shared or weak handles.
template <class E, class = std::enable_if_t<QelPropElem<E>::isObject>>
QelPropertyInfo qelObjectProperty(QelObjectBase* owner, const char* name, E* member, int32_t count = 1) {
  // The enable_if on E drops this overload for non-handles, so a pointer to a vector, list or map
  // goes to the overloads below. Elements are reached through ops, which know E.
  QelPropertyInfo p = qelprop::base(owner, name, member, QelPropElem<E>::code, -1,
                                    count > 1 ? kQelPropIndexed : 0u, count);
  p.ops = &qelprop::ArrayOps<E>::ops;
  return p;
}
template <class E>
QelPropertyInfo qelObjectProperty(QelObjectBase* owner, const char* name, std::vector<E>* member) {
  QelPropertyInfo p = qelprop::base(owner, name, member, QelPropElem<E>::code, -1,
                                    kQelPropIndexed | kQelPropVector, -1);
  // The table is a static constexpr member, one for each E, so the pointer stays valid for the
  // whole run.
  p.ops = &qelprop::VectorOps<E>::ops;
  return p;
}
template <class E>
QelPropertyInfo qelObjectProperty(QelObjectBase* owner, const char* name, std::list<E>* member) {
  static_assert(QelPropElem<E>::code != kQelPropRawPointer, "lists hold shared or weak handles");
  QelPropertyInfo p = qelprop::base(owner, name, member, QelPropElem<E>::code, -1,
                                    kQelPropIndexed | kQelPropList, -1);
  p.ops = &qelprop::ListOps<E>::ops;
  return p;
}
template <class T>
QelPropertyInfo qelObjectProperty(QelObjectBase* owner, const char* name,
                                  std::map<int32_t, QelTSharedPointer<T>>* member) {
  QelPropertyInfo p = qelprop::base(owner, name, member, kQelPropShared, -1,
                                    kQelPropIndexed | kQelPropIntMap, -1);
  // Signed keys order the positions seen by get: key -1 comes before 0 here, while the same bits
  // come last in the uint32_t map below.
  p.ops = &qelprop::MapOps<int32_t, T>::ops;
  return p;
}
// Maps keyed by a name hash: the file's integer keys are the hash bits.
template <class T>
QelPropertyInfo qelObjectProperty(QelObjectBase* owner, const char* name,
                                  std::map<uint32_t, QelTSharedPointer<T>>* member) {
  QelPropertyInfo p = qelprop::base(owner, name, member, kQelPropShared, -1,
                                    kQelPropIndexed | kQelPropIntMap, -1);
  p.ops = &qelprop::MapOps<uint32_t, T>::ops;
  return p;
}
template <class T>
QelPropertyInfo qelObjectProperty(QelObjectBase* owner, const char* name,
                                  std::map<std::string, QelTSharedPointer<T>>* member) {
  QelPropertyInfo p = qelprop::base(owner, name, member, kQelPropShared, -1,
                                    kQelPropIndexed | kQelPropTextMap, -1);
  p.ops = &qelprop::MapOps<std::string, T>::ops;
  return p;
}
// An object embedded in the owner, or an array of `count` of them.
template <class T>
QelPropertyInfo qelEmbeddedProperty(QelObjectBase* owner, const char* name, T* member, int32_t count = 1) {
  static_assert(std::is_base_of_v<QelObjectBase, T>, "embedded properties are engine objects");
  // The element size is the full sizeof(T), so T must be the type the array was declared with, not
  // a base of it.
  QelPropertyInfo p = qelprop::base(owner, name, member, kQelPropEmbedded, static_cast<int32_t>(sizeof(T)),
                                    count > 1 ? kQelPropIndexed : 0u, count);
  p.ops = &qelprop::EmbeddedOps<T>::ops;
  return p;
}

// An accessor property over member functions of `self`: Setter is
// void (C::*)(V) or void (C::*)(V, int32_t); Getter (object types only)
// returns the element, with or without an index. Code overrides the type code
// deduced from V (string slots pass their index as uint32_t under code 13).
template <auto Setter, auto Getter = nullptr, uint32_t Code = 0xffffffffu>
QelPropertyInfo qelAccessorProperty(QelObjectBase* owner, typename qelprop::MemberFn<decltype(Setter)>::Class* self,
                                    const char* name, int32_t count = 1) {
  using S = qelprop::MemberFn<decltype(Setter)>;
  using C = typename S::Class;
  using V = typename S::Value;
  // 0xffffffff means that no code was given, and the code is then deduced from the setter's value
  // type.
  constexpr uint32_t code = Code != 0xffffffffu ? Code : qelprop::codeOf<V>();
  // The indexed flag follows the setter's signature, not count: a setter with an int32_t parameter
  // is indexed even with count 1. The address is null, as values go through the functions.
  QelPropertyInfo p = qelprop::base(owner, name, nullptr, code, 0,
                                    kQelPropAccessor | kQelPropMemberAccessor | (S::indexed ? kQelPropIndexed : 0u),
                                    count);
  // self has already been converted to the class that declares the setter, which may be a base at
  // another offset than QelObjectBase. If it lies 16 bytes past owner, adjust is 16; it can also
  // be negative.
  const int32_t adjust = static_cast<int32_t>(reinterpret_cast<char*>(self) - reinterpret_cast<char*>(owner));
  // Setter is a template argument, so the lambda captures nothing and converts to a plain function
  // pointer. s must be owner plus setterAdjust, or the cast back to C* yields a wrong object.
  p.setter = [](void* s, const void* value, int32_t index) {
    C* c = static_cast<C*>(s);
    if constexpr (S::indexed) (c->*Setter)(qelprop::Arg<V>::from(value), index);
    else { (void)index; (c->*Setter)(qelprop::Arg<V>::from(value)); }
  };
  p.setterAdjust = adjust;
  if constexpr (!std::is_same_v<decltype(Getter), std::nullptr_t>) {
    p.getter = [](void* s, int32_t index) -> QelObjectBase* {
      C* c = static_cast<C*>(s);
      // The getter's form is tested apart from the setter's, so an indexed setter may be paired
      // with a getter that takes no index.
      if constexpr (std::is_invocable_v<decltype(Getter), C*, int32_t>) {
        return QelPropElem<V>::get((c->*Getter)(index));
      } else {
        (void)index;
        return QelPropElem<V>::get((c->*Getter)());
      }
    };
    p.getterAdjust = adjust;
  }
  return p;
}

// An accessor property over a free function void (*)(V) or void (*)(V, int32_t).
template <auto Setter, uint32_t Code = 0xffffffffu>
QelPropertyInfo qelFreeAccessorProperty(QelObjectBase* owner, const char* name, int32_t count = 1) {
  using S = qelprop::FreeFn<decltype(Setter)>;
  using V = typename S::Value;
  constexpr uint32_t code = Code != 0xffffffffu ? Code : qelprop::codeOf<V>();
  QelPropertyInfo p = qelprop::base(owner, name, nullptr, code, 0,
                                    kQelPropAccessor | (S::indexed ? kQelPropIndexed : 0u), count);
  // The self argument is ignored and setterAdjust stays 0. No getter is set, so even object values
  // can only be written through this property.
  p.setter = [](void*, const void* value, int32_t index) {
    if constexpr (S::indexed) Setter(qelprop::Arg<V>::from(value), index);
    else { (void)index; Setter(qelprop::Arg<V>::from(value)); }
  };
  return p;
}
