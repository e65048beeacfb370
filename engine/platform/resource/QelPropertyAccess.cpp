// Setting and getting elements of members through their property descriptors.
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/data/QelPropertyInfo.h"
#include "engine/core/data/QelStringSlots.h"
#include "engine/core/object/QelObject.h"
#include "engine/core/text/QelString.h"

namespace {

// Value properties have the descriptor's fixed number of elements; an index
// outside it would write past the member.
bool inCount(const QelPropertyInfo& p, int32_t index) {
  // A count below 1 stands for a single element: with count 0, index 0 is accepted and index 1
  // refused.
  const int32_t n = p.count < 1 ? 1 : p.count;
  return index >= 0 && index < n;
}

void* memberSelf(const QelPropertyInfo& p, int32_t adjust) {
  // A null self marks an accessor that is not called on an object. Otherwise the adjustment is a
  // byte offset from the owner to the address the accessor expects.
  if ((p.flags & kQelPropMemberAccessor) == 0 || p.owner == nullptr) return nullptr;
  return reinterpret_cast<char*>(p.owner) + adjust;
}

int32_t accessorIndex(const QelPropertyInfo& p, int32_t index) {
  // An accessor that takes no index is handed -1, whatever element the caller named. Callers that
  // need a range check must do it on the real index beforehand.
  return (p.flags & kQelPropIndexed) ? index : -1;
}

void callSetter(const QelPropertyInfo& p, const void* value, int32_t index) {
  if (p.setter == nullptr) return;
  // The setter gets the address of the value, not the value. For object references this is the
  // address of a pointer, which lives only for the duration of the call.
  p.setter(memberSelf(p, p.setterAdjust), value, accessorIndex(p, index));
}

// Plain members are written by copy of the element's bytes, so that a bool or
// a signed byte member takes the one-byte setter without aliasing trouble.
template <class K>
void setPlainBytes(const QelPropertyInfo& p, const K& value, int32_t index) {
  // Checked before the accessor branch, so setters are also spared indexes outside the count.
  if (!inCount(p, index)) return;
  if ((p.flags & kQelPropAccessor) != 0) {
    callSetter(p, &value, index);
    return;
  }
  if (p.address == nullptr) return;
  // The offset comes from the size of K, so K must be exactly as wide as the member's element.
  // With a four-byte K, index 2 writes bytes 8 to 11.
  std::memcpy(static_cast<char*>(p.address) + static_cast<size_t>(index) * sizeof(K), &value, sizeof(K));
}

template <class K>
void setPlainObject(const QelPropertyInfo& p, const K& value, int32_t index) {
  if (!inCount(p, index)) return;
  if ((p.flags & kQelPropAccessor) != 0) {
    callSetter(p, &value, index);
    return;
  }
  if (p.address == nullptr) return;
  // Strings are assigned, not copied as bytes: a std::string owns its storage, and a byte copy
  // would leave two strings owning the same buffer.
  static_cast<K*>(p.address)[index] = value;
}

// C atoi rules: leading blanks, an optional sign, digits up to the first other
// character; out-of-range values saturate.
int64_t parseDecimal(const char* text, int64_t lo, int64_t hi) {
  const char* s = text;
  while (*s != '\0' && std::isspace(static_cast<unsigned char>(*s))) ++s;
  bool negative = false;
  // The comparison applies to the sign character itself; the pointer moves past it in either case.
  if (*s == '+' || *s == '-') negative = *s++ == '-';
  // Accumulate toward the sign so the most negative value fits.
  int64_t v = 0;
  for (; *s >= '0' && *s <= '9'; ++s) {
    int digit = *s - '0';
    if (!negative) {
      // Tested before multiplying, so v never overflows. With hi 2147483647 and v 214748364, a 7
      // passes because (hi - 7) / 10 is 214748364, while an 8 lowers the bound to 214748363 and
      // the result becomes hi. The remaining digits are skipped.
      if (v > (hi - digit) / 10) { v = hi; while (*s >= '0' && *s <= '9') ++s; break; }
      v = v * 10 + digit;
    } else {
      // The mirror case: with lo -2147483648 and v -214748364, an 8 still fits and gives lo
      // exactly, while a 9 moves the bound to -214748363 and saturates.
      if (v < (lo + digit) / 10) { v = lo; while (*s >= '0' && *s <= '9') ++s; break; }
      v = v * 10 - digit;
    }
  }
  // Text without leading digits gives 0, and "12px" gives 12.
  return v;
}

int32_t atoi32(const char* text) { return static_cast<int32_t>(parseDecimal(text, INT32_MIN, INT32_MAX)); }

}  // namespace

// The parameter type of each of these setters picks K, and with it the number of bytes written.
// The caller must choose the one that matches the type code.
void QelPropertyInfo::setOneByte(uint8_t value, int32_t index) const { setPlainBytes(*this, value, index); }
void QelPropertyInfo::setTwoBytes(uint16_t value, int32_t index) const { setPlainBytes(*this, value, index); }
void QelPropertyInfo::setFourBytes(uint32_t value, int32_t index) const { setPlainBytes(*this, value, index); }
void QelPropertyInfo::setEightBytes(uint64_t value, int32_t index) const { setPlainBytes(*this, value, index); }
void QelPropertyInfo::setFloat(float value, int32_t index) const { setPlainBytes(*this, value, index); }
void QelPropertyInfo::setDouble(double value, int32_t index) const { setPlainBytes(*this, value, index); }
void QelPropertyInfo::setVec3(const QelVec3& value, int32_t index) const { setPlainBytes(*this, value, index); }
void QelPropertyInfo::setSixteenBytes(const QelFloat4& value, int32_t index) const {
  setPlainBytes(*this, value, index);
}
void QelPropertyInfo::setString(const QelString& value, int32_t index) const {
  setPlainObject(*this, value, index);
}
void QelPropertyInfo::setStdString(const std::string& value, int32_t index) const {
  setPlainObject(*this, value, index);
}

void QelPropertyInfo::setStringSlot(const char* text, int32_t index) const {
  if (!inCount(*this, index)) return;
  // The text is held in a temporary slot because a string-slot member stores a slot number, and an
  // accessor is passed such a number too. The slot is freed before returning, so a setter has to
  // copy the text and not keep the number.
  const uint32_t temp = allocStringSlot();
  *stringSlot(temp) = text;
  if ((flags & kQelPropAccessor) != 0) {
    callSetter(*this, &temp, index);
  } else if (address != nullptr) {
    uint32_t own;
    // The member is an array of four-byte slot numbers; this reads the number that belongs to the
    // element.
    std::memcpy(&own, static_cast<char*>(address) + static_cast<size_t>(index) * 4, 4);
    // The element keeps its own slot and receives a copy of the string.
    QelString* target = stringSlot(own);
    // An element whose number leads to no slot is left as it is.
    if (target != nullptr && own != temp) *target = *stringSlot(temp);
  }
  freeStringSlot(temp);
}

void QelPropertyInfo::setFromText(const char* text, int32_t index) const {
  if (text == nullptr) text = "";
  switch (typeCode) {
    case kQelPropS8:
    case kQelPropU8:
      // The text saturates to 32 bits first and is then cut to the low byte: "300" stores 44 and
      // "-1" stores 255. The bits are the same for the signed and the unsigned type, so both share
      // this case.
      setOneByte(static_cast<uint8_t>(atoi32(text)), index);
      break;
    case kQelPropS16:
    case kQelPropU16:
      // Cut in the same way to 16 bits, so "70000" stores 4464.
      setTwoBytes(static_cast<uint16_t>(atoi32(text)), index);
      break;
    case kQelPropS32:
      setFourBytes(static_cast<uint32_t>(atoi32(text)), index);
      break;
    case kQelPropS64:
    case kQelPropU64:
      setEightBytes(static_cast<uint64_t>(static_cast<int64_t>(atoi32(text))), index);
      break;
    case kQelPropU32:
      // Parsed with 64-bit limits because the upper half of the unsigned range does not fit
      // atoi32: "4294967295" would stop at 2147483647 there.
      setFourBytes(static_cast<uint32_t>(parseDecimal(text, INT64_MIN, INT64_MAX)), index);
      break;
    case kQelPropFloat:
      setFloat(static_cast<float>(std::strtod(text, nullptr)), index);
      break;
    case kQelPropDouble:
      setDouble(std::strtod(text, nullptr), index);
      break;
    case kQelPropBool:
      // Only the exact text "false" clears the flag. Empty text, "0" and "False" all set it.
      setOneByte(std::strcmp(text, "false") == 0 ? 0 : 1, index);
      break;
    case kQelPropVec3: {
      float v[3] = {0.0f, 0.0f, 0.0f};
      // Components the text does not supply stay 0, so "1,2" gives (1, 2, 0).
      std::sscanf(text, "%f,%f,%f", &v[0], &v[1], &v[2]);
      setVec3(QelVec3(v[0], v[1], v[2]), index);
      break;
    }
    case kQelPropString:
      setString(QelString(text), index);
      break;
    case kQelPropStringSlot:
      setStringSlot(text, index);
      break;
    case kQelPropFloat4A:
    case kQelPropFloat4B:
    case kQelPropFloat4C: {
      QelFloat4 v;
      std::sscanf(text, "%f,%f,%f,%f", &v.v[0], &v.v[1], &v.v[2], &v.v[3]);
      setSixteenBytes(v, index);
      break;
    }
    case kQelPropStdString:
      setStdString(std::string(text), index);
      break;
    default:
      break;
  }
}

QelObjectBase* QelPropertyInfo::getObjectElement(int32_t index) const {
  if (typeCode == kQelPropEmbedded) {
    if (ops == nullptr || ops->get == nullptr || address == nullptr) return nullptr;
    // Without the indexed flag there is one embedded object, and every index leads to it.
    if ((flags & kQelPropIndexed) == 0) return ops->get(address, 0);
    return inCount(*this, index) ? ops->get(address, index) : nullptr;
  }
  if (typeCode < kQelPropRawPointer || typeCode > kQelPropWeak) return nullptr;
  if (index < 0) return nullptr;
  // For keyed maps the index is a position among the stored elements, not a key. Writing goes
  // through insertKeyed instead.
  if (typeCode == kQelPropShared && (flags & (kQelPropIntMap | kQelPropTextMap)) != 0) {
    if (ops == nullptr || ops->size == nullptr || address == nullptr) return nullptr;
    return index < ops->size(address) ? ops->get(address, index) : nullptr;
  }
  if ((flags & kQelPropList) != 0) {
    if ((flags & kQelPropAccessor) != 0 || ops == nullptr || ops->size == nullptr || address == nullptr) {
      return nullptr;
    }
    return index < ops->size(address) ? ops->get(address, index) : nullptr;
  }
  if ((flags & kQelPropAccessor) != 0) {
    if (getter == nullptr) return nullptr;
    // No upper bound is checked on this path; only negative indexes were refused above, so the
    // getter has to cope with the rest.
    return getter(memberSelf(*this, getterAdjust), accessorIndex(*this, index));
  }
  if (ops == nullptr || ops->get == nullptr || address == nullptr) return nullptr;
  if ((flags & kQelPropVector) != 0) {
    return index < ops->size(address) ? ops->get(address, index) : nullptr;
  }
  return inCount(*this, index) ? ops->get(address, index) : nullptr;
}

void QelPropertyInfo::setObjectElement(QelObjectBase* object, int32_t index) const {
  if (typeCode < kQelPropRawPointer || typeCode > kQelPropWeak || index < 0) return;
  if ((flags & kQelPropList) != 0) {
    // Lists of raw pointers can be read through getObjectElement but are not written here.
    if (typeCode == kQelPropRawPointer || (flags & kQelPropAccessor) != 0) return;
    if (ops == nullptr || address == nullptr) return;
    const int32_t length = ops->size(address);
    // A list grows only by one at its end, so it must be filled in ascending order. With three
    // elements, index 3 appends and index 5 is ignored.
    if (index < length) ops->set(address, index, object);
    else if (index == length) ops->append(address, object);
    return;
  }
  if ((flags & kQelPropAccessor) != 0) {
    callSetter(*this, &object, index);
    return;
  }
  if (ops == nullptr || ops->set == nullptr || address == nullptr) return;
  if ((flags & kQelPropVector) != 0) {
    // Keeps the index + 1 below from overflowing and a stray index from asking for a huge vector.
    if (index >= kQelPropMaxElements) return;
    // Setting index 4 in a vector of two grows it to five, and slots 2 and 3 keep what the resize
    // put there.
    if (index >= ops->size(address)) ops->resize(address, index + 1);
    ops->set(address, index, object);
    return;
  }
  if (inCount(*this, index)) ops->set(address, index, object);
}

void QelPropertyInfo::insertKeyed(int32_t key, QelObjectBase* object) const {
  // A descriptor without an insert operation for this key type, or without an address, ignores the
  // element.
  if (ops != nullptr && ops->insertInt != nullptr && address != nullptr) ops->insertInt(address, key, object);
}

void QelPropertyInfo::insertKeyed(const char* key, QelObjectBase* object) const {
  if (ops != nullptr && ops->insertText != nullptr && address != nullptr) {
    // A null key is stored as the empty text, so elements without a key share one entry name.
    ops->insertText(address, key ? key : "", object);
  }
}
