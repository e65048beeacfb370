#include "game/events/cTextInfo.h"

QEL_DEFINE_DTI(cTextInfo, QelObject)
QEL_DEFINE_DTI(cTextInfo_Select, cTextInfo)
QEL_DEFINE_DTI(cTextInfo_TalkerName, cTextInfo)
QEL_DEFINE_DTI(cTextInfo_TalkerFace, cTextInfo)

namespace {
// Its cached integer, else its text as a decimal number, else its cached
// float truncated towards zero, else 0; kept to 32 bits.
int32_t asInt(QelString& s) { return static_cast<int32_t>(s.toInt64()); }
}  // namespace

bool cTextInfo::parseArgs(Args&) { return false; }

bool cTextInfo_Select::parseArgs(Args& args) {
  if (args.size() < 2) return false;
  mValues[0] = asInt(args[1]);
  if (args.size() > 2) mValues[1] = asInt(args[2]);
  if (args.size() > 3) mValues[2] = asInt(args[3]);
  return true;
}

bool cTextInfo_TalkerName::parseArgs(Args& args) {
  if (args.size() < 2) return false;
  mName = args[1];
  return true;
}

bool cTextInfo_TalkerFace::parseArgs(Args& args) {
  if (args.size() < 2) return false;
  mFace = args[1];
  return true;
}
