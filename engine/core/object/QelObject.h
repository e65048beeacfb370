#pragma once
// The root of the object model and the two counted object bases.
#include <vector>

#include "engine/core/object/QelDTI.h"
#include "engine/core/object/QelSharedInstance.h"

struct QelPropertyInfo;

class QelObjectBase {
 public:
  // The record type of the classes below (see QEL_DECLARE_DTI).
  using DTIBase = QelDTI;
  struct MyDTI : QelDTI {
    MyDTI();
  };
  static MyDTI sDTI;
  static const QelDTI* staticDTI() { return &sDTI; }

  QelObjectBase() = default;
  QelObjectBase(const QelObjectBase&) = default;
  QelObjectBase& operator=(const QelObjectBase&) = default;

  virtual const QelDTI* getDTI() const { return &sDTI; }
  virtual ~QelObjectBase() = default;
  // Appends one descriptor per serialisable member; object files read objects
  // through it. Nothing by default.
  virtual void collectProperties(std::vector<QelPropertyInfo>& list);
};

class QelObject : public QelObjectBase, public QelTSharedInstance<QelObject> {
  QEL_DECLARE_DTI(QelObject)
 public:
  using SPtr = QelTSharedPointer<QelObject>;
  QelObject() = default;
};

class QelObjectAtomic : public QelObjectBase, public QelTSharedInstanceAtomic<QelObjectAtomic> {
  QEL_DECLARE_DTI(QelObjectAtomic)
 public:
  using SPtr = QelTSharedPointer<QelObjectAtomic>;
  QelObjectAtomic() = default;
};
