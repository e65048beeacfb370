/*
 * Makes works from a class name or a type record, passing on four creation integers. A name is
 * first resolved to a record and then narrowed to a work record, whose own creation prefers the
 * stored maker.
 */
#include "game/actor/cWorkDTI.h"

#include <cstdio>
#include <mutex>
#include <string>
#include <unordered_set>

#include "game/actor/cWork.h"

cWork* cWorkDTI::create(int32_t a, int32_t b, int32_t c, int32_t d) const {
  if (isAbstract()) return nullptr;
  if (mMaker != nullptr) return mMaker(a, b, c, d);
  // Plain creation gives the constructor no integers, so they are stored here, before the caller
  // receives the work.
  cWork* work = cWork::castFrom(create());
  if (work != nullptr) {
    work->mCreateArgs[0] = a;
    work->mCreateArgs[1] = b;
    work->mCreateArgs[2] = c;
    work->mCreateArgs[3] = d;
  }
  return work;
}

namespace {

// Set data and scripts ask for the same name every time they spawn: one line
// per name keeps the log readable.
void reportOnce(const char* className, const char* why) {
  static std::mutex lock;
  static std::unordered_set<std::string> reported;
  std::lock_guard<std::mutex> hold(lock);
  // insert answers false for a name already in the set, so only its first failure is printed.
  if (!reported.insert(className).second) return;
  std::fprintf(stderr, "No work made for class \"%s\": %s\n", className, why);
}

}  // namespace

cWork* createWorkByName(const char* className, int32_t a, int32_t b, int32_t c, int32_t d) {
  if (className == nullptr) return nullptr;
  const QelDTI* type = QelDTI::findByName(className);
  if (type == nullptr) {
    reportOnce(className, "no class has that name");
    return nullptr;
  }
  const cWorkDTI* work = cWorkDTI::from(type);
  if (work == nullptr) {
    reportOnce(className, "the class is not a work");
    return nullptr;
  }
  // create would return null here without a word; testing first gives the log its reason.
  if (work->isAbstract()) {
    reportOnce(className, "the class is abstract");
    return nullptr;
  }
  return work->create(a, b, c, d);
}
