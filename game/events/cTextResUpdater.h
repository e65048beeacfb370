#pragma once
// The loader of one ".tb2" text table. The table is filed in the resource
// pool under its file name without folders, so a second load of the name
// shares the first one's table. A new table is read in shared path mode,
// deciphered with the text-table key and inflated from one size-prefixed
// block; its resource is marked ready also when the file could not be read or
// was refused, leaving the table empty.
#include <string>

#include "engine/platform/resource/QelResObject.h"

class cTextRes;

class cTextResUpdater : public QelResUpdaterObject {
 public:
  using SPtr = QelTSharedPointer<cTextResUpdater>;
  // Background loads run under the loaders' root task from the next frame;
  // a waited load is finished when the constructor returns.
  enum LoadMode : uint8_t { kWaited = 0, kBackground = 1 };

  cTextResUpdater(const std::string& name, LoadMode mode);

  bool main(QEL_CO_PARAMS) override;
  bool mainTb2(QEL_CO_PARAMS);

  // The read failed or the file was refused.
  bool failed() const { return status() == kStatusUnreadable; }
  // The table of the resource (null only when no resource could be made).
  cTextRes* table() const;

 private:
  bool mWaited = false;
};
