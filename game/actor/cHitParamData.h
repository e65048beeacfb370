#pragma once
// The editable form of the hit-parameter tables: one record object per actor
// and the database objects that list them in "mTbl", read and written as
// JSON object files. The game itself reads only the compiled tables.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object/QelObject.h"
#include "game/actor/record/HitParamData.h"
#include "game/actor/cSharedRecords.h"

class cHitParamDataObj : public QelObject {
  QEL_DECLARE_DTI(cHitParamDataObj)
};

class cHitParamData : public cHitParamDataObj, public HitParamData {
  QEL_DECLARE_DTI(cHitParamData)
 public:
  cHitParamData();
  ~cHitParamData() override;
  cHitParamData(const cHitParamData&) = delete;
  cHitParamData& operator=(const cHitParamData&) = delete;

  // The actor id, kept in a string slot.
  const char* name() const;
  void collectProperties(std::vector<QelPropertyInfo>& list) override;

  uint32_t mName;
};

// A database of DB's records; DB names its file.
template <class DB, class T>
class cDataBase : public cDataBaseBase {
 public:
  std::vector<QelTSharedPointer<T>> mTbl;

  void collectProperties(std::vector<QelPropertyInfo>& list) override;
  virtual std::string getFileName() const { return std::string(DB::kName) + ".json"; }
};

class cHitParamDB : public cDataBase<cHitParamDB, cHitParamData> {
  QEL_DECLARE_DTI(cHitParamDB)
 public:
  static constexpr const char* kName = "HitParamDB";
};

class cHitParamHardDB : public cDataBase<cHitParamHardDB, cHitParamData> {
  QEL_DECLARE_DTI(cHitParamHardDB)
 public:
  static constexpr const char* kName = "HitParamHardDB";
};
