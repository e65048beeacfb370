/*
 * Implements the operators of the signed and unsigned 32-bit script integers as functions over the
 * value stack. The right operand lies on top with the left one below it. Value operators replace
 * their operands by a new entry over the caller's result storage, while compound assignments and
 * prefix steps change the operand in place and leave it on top. The templates are filled in per
 * type and operation at compile time, and declare binds each instance to an operator code and an
 * operand type hash.
 */
#include "engine/core/kvr/QelKVRIntOps.h"

#include <climits>
#include <cstring>
#include <type_traits>

namespace {

// Arithmetic is done on the unsigned pattern so that overflow wraps modulo
// 2^32 for both types; only division, remainder, ordering and the right
// shift look at the sign.
template <class T>
struct Int {
  // Copying the bytes lets the value be read from storage of any alignment or declared type.
  static T read(const QelKVRValue& v) {
    T x;
    std::memcpy(&x, kvrValueAddress(v), sizeof x);
    return x;
  }
  static void write(const QelKVRValue& v, T x) { std::memcpy(kvrValueAddress(v), &x, sizeof x); }
  // Keeps the bit pattern: 0xFFFFFFFF becomes -1 for int32_t and stays 4294967295 for uint32_t.
  static T wrap(uint32_t u) { return static_cast<T>(u); }
  static uint32_t u(T x) { return static_cast<uint32_t>(x); }

  // Division and remainder by zero, and the most negative value divided by
  // -1, have no result of their own: they give 0 rather than trapping.
  static T div(T a, T b) {
    if (b == 0) return 0;
    if constexpr (std::is_signed_v<T>) {
      if (a == INT32_MIN && b == -1) return 0;
    }
    // Quotients round toward zero, so -7 / 2 gives -3 and the matching remainder is -1.
    return static_cast<T>(a / b);
  }
  static T rem(T a, T b) {
    if (b == 0) return 0;
    // For signed types only: with uint32_t the same test would match 0x80000000 % 0xFFFFFFFF,
    // whose remainder is 0x80000000 and not 0.
    if constexpr (std::is_signed_v<T>) {
      if (a == INT32_MIN && b == -1) return 0;
    }
    return static_cast<T>(a % b);
  }
  // C++ does not define a shift by the full width or more, so the count is taken modulo 32 and 33
  // shifts by 1. A signed right shift keeps the sign: -8 by 1 gives -4.
  static T shr(T a, uint32_t b) { return static_cast<T>(a >> (b % 32)); }
  static T shl(T a, uint32_t b) { return wrap(u(a) << (b % 32)); }
};

// The entry is pushed even when result is null, so the stack depth comes out the same;
// kvrReleaseTop skips the destructor for null storage.
template <class R>
void pushResult(QelKVRValueStack& stack, void* result, const QelKVRTypeInfo* type, R value) {
  if (result != nullptr) std::memcpy(result, &value, sizeof value);
  stack.push_back({type, 1, 0, result, false});
}

template <class T>
const QelKVRTypeInfo* ownType() {
  if constexpr (std::is_signed_v<T>) return &kvr::gSInt32;
  else return &kvr::gUInt32;
}

enum class Bin { Mul, Div, Rem, Add, Sub, Shl, Shr, And, Xor, Or };

template <class T>
T compute(Bin op, T a, T b) {
  using I = Int<T>;
  // For int32_t, 2147483647 + 1 wraps to -2147483648. Shift counts go in as their unsigned
  // pattern, so a count of -1 shifts by 31.
  switch (op) {
    case Bin::Mul: return I::wrap(I::u(a) * I::u(b));
    case Bin::Div: return I::div(a, b);
    case Bin::Rem: return I::rem(a, b);
    case Bin::Add: return I::wrap(I::u(a) + I::u(b));
    case Bin::Sub: return I::wrap(I::u(a) - I::u(b));
    case Bin::Shl: return I::shl(a, I::u(b));
    case Bin::Shr: return I::shr(a, I::u(b));
    case Bin::And: return I::wrap(I::u(a) & I::u(b));
    case Bin::Xor: return I::wrap(I::u(a) ^ I::u(b));
    case Bin::Or: return I::wrap(I::u(a) | I::u(b));
  }
  return 0;
}

// Binary operators with a result of the declaring type.
template <class T, Bin op>
bool binary(QelKVRValueStack& s, void* result) {
  // Both values are read before the releases, which may end the operands' life. For 7 - 2 the top
  // entry gives b = 2 and the one below it a = 7.
  const T b = Int<T>::read(s.back());
  const T a = Int<T>::read(s[s.size() - 2]);
  kvrReleaseTop(s);
  kvrReleaseTop(s);
  pushResult(s, result, ownType<T>(), compute<T>(op, a, b));
  return true;
}

// Compound assignment: into the left operand, which stays on top.
template <class T, Bin op>
bool compound(QelKVRValueStack& s, void*) {
  const T b = Int<T>::read(s.back());
  const QelKVRValue& left = s[s.size() - 2];
  // Written to the left operand's own storage, so the variable itself changes. Since b was read
  // first, x += x also works when both entries share storage.
  Int<T>::write(left, compute<T>(op, Int<T>::read(left), b));
  kvrReleaseTop(s);
  return true;
}

enum class Cmp { Gt, Ge, Lt, Le, Eq, Ne, LogAnd, LogOr };

template <class T, Cmp op>
bool compare(QelKVRValueStack& s, void* result) {
  const QelKVRValue& right = s.back();
  const T a = Int<T>::read(s[s.size() - 2]);
  bool r = false;
  // The right operand of a logical operator is a one-byte bool; reading four bytes would take in
  // bytes that are not part of it. Both operands are already on the stack, so nothing is
  // short-circuited here.
  if (op == Cmp::LogAnd || op == Cmp::LogOr) {
    const uint8_t b = *static_cast<const uint8_t*>(kvrValueAddress(right));
    r = op == Cmp::LogAnd ? (a != 0 && b != 0) : (a != 0 || b != 0);
  } else {
    // The order depends on T: -1 < 1 holds for int32_t, while the same bits read as uint32_t are
    // 4294967295 and not below 1.
    const T b = Int<T>::read(right);
    switch (op) {
      case Cmp::Gt: r = a > b; break;
      case Cmp::Ge: r = a >= b; break;
      case Cmp::Lt: r = a < b; break;
      case Cmp::Le: r = a <= b; break;
      case Cmp::Eq: r = a == b; break;
      case Cmp::Ne: r = a != b; break;
      default: break;
    }
  }
  kvrReleaseTop(s);
  kvrReleaseTop(s);
  pushResult(s, result, &kvr::gBool, static_cast<uint8_t>(r ? 1 : 0));
  return true;
}

enum class Un { Not, Plus, Neg, LogNot };

template <class T, Un op>
bool unary(QelKVRValueStack& s, void* result) {
  const T x = Int<T>::read(s.back());
  T r = 0;
  switch (op) {
    case Un::Not: r = Int<T>::wrap(~Int<T>::u(x)); break;
    case Un::Plus: r = x; break;
    // Subtracting from 0u makes negation wrap, so the most negative value comes back as itself.
    case Un::Neg: r = Int<T>::wrap(0u - Int<T>::u(x)); break;
    // The 0 or 1 keeps the integer type, unlike the results of compare, which are bools.
    case Un::LogNot: r = x == 0 ? 1 : 0; break;
  }
  kvrReleaseTop(s);
  pushResult(s, result, ownType<T>(), r);
  return true;
}

template <int Step>
bool prefix(QelKVRValueStack& s, void*) {
  const QelKVRValue& v = s.back();
  // A Step of -1 becomes 0xFFFFFFFF, and adding that modulo 2^32 takes one off: 5 becomes 4.
  // Signed and unsigned values step through the same bits, so no type parameter is needed.
  Int<uint32_t>::write(v, Int<uint32_t>::read(v) + static_cast<uint32_t>(Step));
  return true;
}

template <class T, int Step>
bool postfix(QelKVRValueStack& s, void* result) {
  const QelKVRValue v = s.back();
  // The old value is the result: a variable holding 5 becomes 6 and the new entry holds 5. The
  // variable steps even when there is no result storage.
  const uint32_t old = Int<uint32_t>::read(v);
  Int<uint32_t>::write(v, old + static_cast<uint32_t>(Step));
  kvrReleaseTop(s);
  pushResult(s, result, ownType<T>(), static_cast<T>(old));
  return true;
}

// The operand's own value, type and width.
template <uint32_t Width>
bool valueCopy(QelKVRValueStack& s, void* result) {
  // The entry is copied because its type is still needed after kvrReleaseTop has removed it from
  // the stack.
  const QelKVRValue v = s.back();
  uint8_t bytes[4] = {};
  std::memcpy(bytes, kvrValueAddress(v), Width);
  kvrReleaseTop(s);
  if (result != nullptr) std::memcpy(result, bytes, Width);
  s.push_back({v.type, 1, 0, result, false});
  return true;
}

template <class T>
void declare(QelKVRTypeInfo& t) {
  // Operators without a right operand are stored under hash 0, the others under the hash of the
  // right operand's type.
  const uint32_t own = t.getNameHash(), none = 0;
  const uint32_t u32 = hashName("KVRUInt32"), boolean = hashName("KVRBool");
  t.setOperator(8, none, prefix<1>);
  t.setOperator(9, none, postfix<T, 1>);
  t.setOperator(10, none, prefix<-1>);
  t.setOperator(11, none, postfix<T, -1>);
  t.setOperator(12, none, unary<T, Un::Not>);
  t.setOperator(13, own, binary<T, Bin::Mul>);
  t.setOperator(14, own, binary<T, Bin::Div>);
  t.setOperator(15, own, binary<T, Bin::Rem>);
  t.setOperator(16, none, unary<T, Un::Plus>);
  t.setOperator(17, own, binary<T, Bin::Add>);
  t.setOperator(18, none, unary<T, Un::Neg>);
  t.setOperator(19, own, binary<T, Bin::Sub>);
  t.setOperator(20, none, unary<T, Un::LogNot>);
  // The count is declared as unsigned but read as T by binary; the conversion in compute brings
  // back the same bits.
  t.setOperator(22, u32, binary<T, Bin::Shl>);
  t.setOperator(23, u32, binary<T, Bin::Shr>);
  t.setOperator(24, own, compare<T, Cmp::Gt>);
  t.setOperator(25, own, compare<T, Cmp::Ge>);
  t.setOperator(26, own, compare<T, Cmp::Lt>);
  t.setOperator(27, own, compare<T, Cmp::Le>);
  t.setOperator(28, own, compare<T, Cmp::Eq>);
  t.setOperator(29, own, compare<T, Cmp::Ne>);
  t.setOperator(30, own, binary<T, Bin::And>);
  t.setOperator(31, own, binary<T, Bin::Xor>);
  t.setOperator(32, own, binary<T, Bin::Or>);
  t.setOperator(33, boolean, compare<T, Cmp::LogAnd>);
  t.setOperator(34, boolean, compare<T, Cmp::LogOr>);
  t.setOperator(36, own, kvrOpAssignValue);
  t.setOperator(37, own, compound<T, Bin::Add>);
  t.setOperator(38, own, compound<T, Bin::Sub>);
  t.setOperator(39, own, compound<T, Bin::Mul>);
  t.setOperator(40, own, compound<T, Bin::Div>);
  t.setOperator(41, own, compound<T, Bin::Rem>);
  t.setOperator(42, own, compound<T, Bin::Shl>);
  t.setOperator(43, own, compound<T, Bin::Shr>);
  t.setOperator(44, own, compound<T, Bin::And>);
  t.setOperator(45, own, compound<T, Bin::Xor>);
  t.setOperator(46, own, compound<T, Bin::Or>);
  const struct { const char* name; QelKVROperatorFunc copy; } sources[] = {
      {"KVRSInt32", valueCopy<4>}, {"KVRUInt32", valueCopy<4>}, {"KVRUInt16", valueCopy<2>},
      {"KVRSInt16", valueCopy<2>}, {"KVRUInt8", valueCopy<1>},  {"KVRSInt8", valueCopy<1>},
  };
  // Code 21 gets six entries told apart by source type, and the width template argument sets how
  // many bytes are copied.
  for (const auto& src : sources) t.setOperator(21, hashName(src.name), src.copy);
}

}  // namespace

namespace kvr {
void registerUInt32Operators(QelKVRTypeInfo& type) { declare<uint32_t>(type); }
void registerSInt32Operators(QelKVRTypeInfo& type) { declare<int32_t>(type); }
}  // namespace kvr
