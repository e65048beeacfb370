#pragma once
// The item-kind tables: for each pick-up item type its sprite track, the
// game flags that record its kinds, whether taking it opens the message
// window and with which label, whether it may still appear and what
// collecting it does. Two tables live for the whole run, the normal one and
// the guest pilot set's; one of them is current.
#include <cstdint>

#include "engine/core/object/QelObject.h"

class cItmWork00;

// One item type's record. Kind k of a recorded type is game flag
// mFirstFlag + k.
struct cItemKindRecord {
  uint32_t mTrack = 0;
  // -1: the type is not recorded.
  int32_t mFirstFlag = -1;
  int32_t mKinds = 0;
  // 1: taking it opens the message window.
  int32_t mMessage = 0;
};

class cItem00Info : public QelObject {
  QEL_DECLARE_DTI(cItem00Info)
 public:
  using SPtr = QelTSharedPointer<cItem00Info>;
  // Types of the normal table; the guest adds 45 and 46.
  static constexpr int32_t kTypeCount = 45;
  static constexpr int32_t kTypeLifeUp = 8;
  static constexpr int32_t kTypeCounted = 11;
  static constexpr int32_t kTypeLifeUpLisme = 31;
  static constexpr int32_t kTypeGaugeUp = 32;
  // Type 11's kinds below this go through the counted sets of gimmick 05.
  static constexpr int32_t kCountedKinds = 8;

  // The tables; made on first use and kept to the end of the run.
  static cItem00Info* normal();
  static cItem00Info* guest();
  static cItem00Info* current();
  // The guest table for player kinds 6 to 8, the normal one for the others.
  static void select(int32_t playerKind);

  virtual const char* getLabel(int32_t type, int32_t kind);
  // Never null: a type outside the table reads type 0's record.
  virtual const cItemKindRecord* getRecord(int32_t type, uint32_t areaCode);
  virtual bool mayDrop(int32_t type, int32_t kind);
  virtual cItmWork00* create(int32_t type, int32_t kind, bool eventItem, int32_t spareWord);
  virtual bool isAnySubWeaponCollected();
  virtual bool isSubWeaponType(int32_t type);
  virtual bool isAnyMapCollected();
  virtual bool isMapType(int32_t type);
  virtual void setCollected(int32_t type, int32_t kind, bool value);
  virtual int32_t countCollected(int32_t type);
  virtual int32_t getKindCount(int32_t type);
  virtual const cItemKindRecord* getOwnRecord(int32_t type);
  virtual void onCollect(int32_t type);

 protected:
  // The normal table's record of a type of 0 to 44, else null.
  static const cItemKindRecord* normalRecord(int32_t type);
};

// The guest pilot set's table: its own tracks, labels and second flags for
// some types, the top-view capsules and the two types 45 and 46.
class cItem00_Skarle_Info : public cItem00Info {
  QEL_DECLARE_DTI(cItem00_Skarle_Info)
 public:
  static constexpr int32_t kTypeCount = 47;

  const char* getLabel(int32_t type, int32_t kind) override;
  const cItemKindRecord* getRecord(int32_t type, uint32_t areaCode) override;
  bool mayDrop(int32_t type, int32_t kind) override;
  cItmWork00* create(int32_t type, int32_t kind, bool eventItem, int32_t spareWord) override;
  bool isAnySubWeaponCollected() override;
  bool isSubWeaponType(int32_t type) override;
  void setCollected(int32_t type, int32_t kind, bool value) override;
  int32_t countCollected(int32_t type) override;
  int32_t getKindCount(int32_t type) override;
  const cItemKindRecord* getOwnRecord(int32_t type) override;
  void onCollect(int32_t type) override;
};
