#pragma once
// Records a text tag adds to a talk: a choice, the talker's name and the
// talker's face. Each is created by class name through the type registry
// and fills itself from the tag's argument list, whose first element is the
// tag's own name.
#include <cstdint>
#include <vector>

#include "engine/core/object/QelObject.h"
#include "engine/core/text/QelString.h"

class cTextInfo : public QelObject {
  QEL_DECLARE_DTI(cTextInfo)
 public:
  using SPtr = QelTSharedPointer<cTextInfo>;
  using Args = std::vector<QelString>;
  // False (nothing changed) when the tag has too few arguments.
  virtual bool parseArgs(Args& args);
};

class cTextInfo_Select : public cTextInfo {
  QEL_DECLARE_DTI(cTextInfo_Select)
 public:
  // Arguments 1, 2 and 3 as integers; at least argument 1 is needed.
  bool parseArgs(Args& args) override;
  int32_t mValues[3] = {0, 0, -1};
};

class cTextInfo_TalkerName : public cTextInfo {
  QEL_DECLARE_DTI(cTextInfo_TalkerName)
 public:
  // Argument 1, text and cached values.
  bool parseArgs(Args& args) override;
  QelString mName;
};

class cTextInfo_TalkerFace : public cTextInfo {
  QEL_DECLARE_DTI(cTextInfo_TalkerFace)
 public:
  bool parseArgs(Args& args) override;
  QelString mFace;
};
