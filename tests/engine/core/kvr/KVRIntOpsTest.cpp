/*
 * Runs entries of the integer operator tables directly and compares the bytes they write with the
 * expected result. Eval keeps the operands and the result in its own fields and pushes stack
 * entries that point at them, so an operator that works in place shows up as a change to those
 * fields. An operator is looked up by its code and the hash of the right operand's type, or 0 when
 * it has one operand. Afterwards the tests also look at the stack, because its top entry tells the
 * result's type and storage.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "engine/core/kvr/QelKVRTypeInfo.h"

namespace {

// Runs one operator of a 32-bit type's table on two owned operands and
// returns the pushed result's bytes.
struct Eval {
  QelKVRTypeInfo& type;
  uint32_t a = 0, b = 0, out = 0;
  QelKVRValueStack stack;

  explicit Eval(QelKVRTypeInfo& t) : type(t) { t.registerMembers(); }
  uint32_t binary(int code, uint32_t left, uint32_t right, const QelKVRTypeInfo* rightType = nullptr) {
    a = left;
    b = right;
    // The filler makes an unwritten result visible. A one-byte result replaces only part of it, so
    // on a little-endian machine a pushed 1 reads as 0xdeadbe01 until the caller masks it.
    out = 0xdeadbeef;
    stack.clear();
    stack.push_back({&type, 1, 0, &a, true});
    stack.push_back({rightType ? rightType : &type, 1, 0, &b, true});
    // The right operand's type picks the overload, so shifts look up gUInt32 and logical operators
    // gBool even when the left side is signed.
    const uint32_t hash = rightType ? rightType->getNameHash() : type.getNameHash();
    QelKVROperatorFunc f = type.findOperator(code, hash);
    EXPECT_NE(f, nullptr) << "code " << code;
    if (f) {
      EXPECT_TRUE(f(stack, &out));
    }
    return out;
  }
  uint32_t unary(int code, uint32_t value) {
    a = value;
    out = 0xdeadbeef;
    stack.clear();
    stack.push_back({&type, 1, 0, &a, true});
    QelKVROperatorFunc f = type.findOperator(code, 0);
    EXPECT_NE(f, nullptr) << "code " << code;
    if (f) f(stack, &out);
    return out;
  }
};

TEST(KVRIntOps, UnsignedAndSignedTablesComputeAsTheirTypes) {
  Eval u(kvr::gUInt32), s(kvr::gSInt32);
  const auto neg = [](int32_t v) { return static_cast<uint32_t>(v); };
  // Edge cases with fixed answers: 7 and 9 wrap to 4294967294, a shift by 33 counts as 33 & 31 = 1
  // and gives 2, and 0x10000 * 0x10001 keeps its low 32 bits, 0x10000. Signed division truncates
  // toward zero, so -7 and 2 give -3 with remainder -1. A zero divisor, and INT32_MIN with -1,
  // give 0 instead of trapping.
  struct Case { Eval* e; int code; uint32_t a, b, want; const QelKVRTypeInfo* right; } cases[] = {
      {&u, 19, 7, 9, 4294967294u, nullptr},
      {&u, 24, 0xffffffffu, 1, 1, nullptr},
      {&u, 23, 0x80000000u, 31, 1, &kvr::gUInt32},
      {&u, 22, 1, 33, 2, &kvr::gUInt32},
      {&u, 13, 0x10000, 0x10001, 0x10000, nullptr},
      {&u, 14, 7, 0, 0, nullptr},
      {&u, 15, 7, 0, 0, nullptr},
      {&s, 14, neg(-7), 2, neg(-3), nullptr},
      {&s, 15, neg(-7), 2, neg(-1), nullptr},
      {&s, 24, neg(-1), 1, 0, nullptr},
      {&s, 23, 0x80000000u, 31, neg(-1), &kvr::gUInt32},
      {&s, 14, neg(INT32_MIN), neg(-1), 0, nullptr},
      {&s, 15, neg(INT32_MIN), neg(-1), 0, nullptr},
      {&s, 14, 5, 0, 0, nullptr},
      {&s, 33, 5, 1, 1, &kvr::gBool},
      {&s, 34, 0, 0, 0, &kvr::gBool},
  };
  for (const Case& c : cases) {
    uint32_t got = c.e->binary(c.code, c.a, c.b, c.right);
    // Comparisons and logical operators push one byte.
    const bool boolean = (c.code >= 24 && c.code <= 29) || c.code == 33 || c.code == 34;
    if (boolean) got &= 0xff;
    EXPECT_EQ(got, c.want) << c.e->type.getName() << " code " << c.code << " " << c.a << ", " << c.b;
    // Both operands must be gone, leaving just the result entry.
    ASSERT_EQ(c.e->stack.size(), 1u);
    EXPECT_EQ(c.e->stack.back().type, boolean ? &kvr::gBool : &c.e->type);
  }
  // Operator 20 writes a full word of the operand's own type, so no mask is needed here.
  EXPECT_EQ(u.unary(20, 5), 0u);
  EXPECT_EQ(s.unary(20, 0), 1u);
  EXPECT_EQ(s.stack.back().type, &kvr::gSInt32);
  EXPECT_EQ(s.unary(18, 5), neg(-5));
}

TEST(KVRIntOps, InPlaceOperatorsAndTheConditional) {
  Eval s(kvr::gSInt32), u(kvr::gUInt32);
  // Postfix increment on a borrowed variable.
  EXPECT_EQ(s.unary(9, 41), 41u);
  // The call returned the old 41, while the variable behind the entry moved on to 42.
  EXPECT_EQ(s.a, 42u);
  // Compound and plain assignment leave the left operand on top.
  s.binary(37, 40, 2);
  EXPECT_EQ(s.a, 42u);
  ASSERT_EQ(s.stack.size(), 1u);
  EXPECT_EQ(s.stack.back().storage, &s.a);
  s.binary(40, 5, 0);
  EXPECT_EQ(s.a, 0u);
  s.binary(36, 1, 99);
  EXPECT_EQ(s.a, 99u);

  // A value copy keeps the operand's own type and width.
  uint16_t wide = 0xffff;
  // Cleared first, so the whole word can be compared even if the copy writes just two bytes.
  uint32_t out = 0;
  QelKVRValueStack st{{&kvr::gUInt16, 1, 0, &wide, true}};
  kvr::gSInt32.findOperator(21, kvr::gUInt16.getNameHash())(st, &out);
  EXPECT_EQ(out, 0xffffu);
  EXPECT_EQ(st.back().type, &kvr::gUInt16);

  uint8_t cond = 0;
  int32_t x = 1, y = 2;
  for (uint8_t c : {0, 1}) {
    cond = c;
    // Push order matters: condition, value for true, value for false on top. The surviving entry
    // still points at x or y itself, which is why no result storage is passed.
    QelKVRValueStack cs{{&kvr::gBool, 1, 0, &cond, true}, {&kvr::gSInt32, 1, 0, &x, true},
                        {&kvr::gSInt32, 1, 0, &y, true}};
    kvrOpConditional(cs, nullptr);
    ASSERT_EQ(cs.size(), 1u);
    EXPECT_EQ(cs.back().storage, c ? static_cast<void*>(&x) : static_cast<void*>(&y));
  }
  // A null result storage still pushes the entry.
  QelKVRValueStack ns{{&kvr::gUInt32, 1, 0, &x, true}, {&kvr::gUInt32, 1, 0, &y, true}};
  kvr::gUInt32.findOperator(17, kvr::gUInt32.getNameHash())(ns, nullptr);
  ASSERT_EQ(ns.size(), 1u);
  EXPECT_EQ(ns.back().storage, nullptr);
}

}  // namespace
