#pragma once
// One event command: a code and six parameters, queued on the event command
// sequence by event scripts. A parameter is a number (int or float), a text,
// a work, a spawn record or a position, and knows which: a number is read
// in the form a command asks for (an int given where a float is read counts
// as that many), anything else reads as null. Texts are copied into the
// parameter, so a queued command never depends on the caller's string.
#include <cstdint>
#include <string>

#include "engine/core/math/QelVec3.h"
#include "engine/core/object/QelSharedInstance.h"
#include "game/actor/cSharedRecords.h"

class QelWorkBase;

namespace EvCmdSeq {

class cEvCmdParam {
 public:
  enum Kind : uint8_t { kInt, kFloat, kText, kWork, kSpawn, kPosition };

  cEvCmdParam() = default;
  cEvCmdParam(int32_t v) : mInt(v) {}
  cEvCmdParam(uint32_t v) : mInt(static_cast<int32_t>(v)) {}
  cEvCmdParam(float v) : mKind(kFloat), mFloat(v) {}
  cEvCmdParam(double v) : cEvCmdParam(static_cast<float>(v)) {}
  cEvCmdParam(const char* text);
  cEvCmdParam(std::string text) : mKind(kText), mText(std::move(text)) {}
  cEvCmdParam(QelWorkBase* work);
  cEvCmdParam(const cEmSpawnParam& spawn) : mKind(kSpawn), mSpawn(spawn) {}
  cEvCmdParam(const QelVec3& position) : mKind(kPosition), mPosition(position) {}

  Kind kind() const { return mKind; }
  // Numbers: a float read as an int truncates toward 0 (saturating), an int
  // read as a float converts; a parameter that is no number reads 0.
  int32_t asInt() const;
  uint32_t asUInt() const { return static_cast<uint32_t>(asInt()); }
  float asFloat() const;
  // The low byte of the int value, what the byte and flag parameters use.
  uint8_t asByte() const { return static_cast<uint8_t>(asInt()); }
  // Null unless the parameter is of that kind; the work while it lives.
  const char* text() const;
  QelWorkBase* work() const;
  const cEmSpawnParam* spawn() const { return mKind == kSpawn ? &mSpawn : nullptr; }
  const QelVec3* position() const { return mKind == kPosition ? &mPosition : nullptr; }

 private:
  Kind mKind = kInt;
  int32_t mInt = 0;
  float mFloat = 0.0f;
  std::string mText;
  QelTWeakPointer<QelObject> mWork;
  cEmSpawnParam mSpawn;
  QelVec3 mPosition;
};

struct cEvCmd {
  static constexpr int32_t kParamCount = 6;
  // The record's nominal size: the code and six 32-bit words.
  static constexpr uint32_t kNominalSize = 28;

  cEvCmd() = default;
  explicit cEvCmd(int32_t code, cEvCmdParam p0 = {}, cEvCmdParam p1 = {}, cEvCmdParam p2 = {}, cEvCmdParam p3 = {},
                  cEvCmdParam p4 = {}, cEvCmdParam p5 = {})
      : code(code), param{p0, p1, p2, p3, p4, p5} {}

  int32_t code = 0;
  cEvCmdParam param[kParamCount];
};

}  // namespace EvCmdSeq
