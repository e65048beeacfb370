#pragma once
// The type record of every work class. Besides the plain creation of every
// record it creates the class with the four creation integers a work keeps
// (QelWorkBase::mCreateArgs), which set data, generators, bosses and scripts
// hand to the works they make by class name:
//
//   cWork::SPtr made(createWorkByName("cEmWorkT01", 1, 0, 0, 0));
//   if (made) made->attachToLayer(6, nullptr);
//
// The record is picked up by every class that derives from cWork and declares
// its record with QEL_DECLARE_DTI / QEL_DEFINE_DTI; nothing else to write.
// The work is made with count 0, like every creation through a record: hold
// it in a handle or add it to a tree.
#include <cstdint>
#include <type_traits>

#include "engine/core/object/QelDTI.h"

class cWork;

class cWorkDTI : public QelDTI {
 public:
  using Maker = cWork* (*)(int32_t a, int32_t b, int32_t c, int32_t d);

  // A record without a maker of its own (a stand-in a test registers): the
  // four-integer creation makes what plain creation makes and hands it the
  // integers.
  cWorkDTI(const char* name, QelDTI* parent, uint32_t objectSize, uint32_t unused, uint32_t abstractFlag)
      : QelDTI(name, parent, objectSize, unused, abstractFlag), mMaker(nullptr) {}
  template <class Class>
  cWorkDTI(const char* name, QelDTI* parent, uint32_t objectSize, uint32_t unused, uint32_t abstractFlag,
           QelDTIClass<Class>)
      : QelDTI(name, parent, objectSize, unused, abstractFlag), mMaker(abstractFlag != 0 ? nullptr : maker<Class>()) {}

  using QelDTI::create;
  // A new work of this class built with the four creation integers; a class
  // whose constructor takes a fifth value (the user word) gets 0 there. A
  // class without such a constructor is made as plain creation makes it and
  // holds the integers in mCreateArgs before it first runs. Null for an
  // abstract class.
  cWork* create(int32_t a, int32_t b, int32_t c, int32_t d) const;

  // The record as a work record; null for null or a record of another family.
  static const cWorkDTI* from(const QelDTI* type) { return dynamic_cast<const cWorkDTI*>(type); }

 private:
  template <class Class>
  static Maker maker() {
    if constexpr (std::is_abstract_v<Class>) {
      return nullptr;
    } else if constexpr (std::is_constructible_v<Class, int32_t, int32_t, int32_t, int32_t, int32_t>) {
      return [](int32_t a, int32_t b, int32_t c, int32_t d) -> cWork* { return new Class(a, b, c, d, 0); };
    } else if constexpr (std::is_constructible_v<Class, int32_t, int32_t, int32_t, int32_t>) {
      return [](int32_t a, int32_t b, int32_t c, int32_t d) -> cWork* { return new Class(a, b, c, d); };
    } else {
      return nullptr;
    }
  }

  Maker mMaker;
};

// Creates the work class of that name with the four creation integers. Null,
// with one log line per name, for a name no class has, an abstract class or a
// class that is not a work.
cWork* createWorkByName(const char* className, int32_t a, int32_t b, int32_t c, int32_t d);
