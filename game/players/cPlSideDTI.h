#pragma once
// Registry records under a name of their own: the side-view framework's
// helper classes sit in namespaces (KeyInput, WorkHit) but register under
// their short names, which is how other code finds them by name.
#include "engine/core/object/QelDTI.h"

#define PLSIDE_DEFINE_DTI_NAMED(Class, Name, ParentRecord, Abstract, CreateExpr)               \
  Class::MyDTI Class::sDTI;                                                                     \
  Class::MyDTI::MyDTI()                                                                         \
      : DTIBase(Name, ParentRecord, static_cast<uint32_t>(sizeof(Class)), 0, Abstract, QelDTIClass<Class>{}) {} \
  QelObjectBase* Class::MyDTI::create() const { return CreateExpr; }
