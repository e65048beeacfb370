#pragma once
// Loaders of graphics data files: object-sequence packages (also loaded
// synchronously, for packages the start-up needs at once), scroll layers and
// sprite-kit effect data. The build functions take the decoded file bytes;
// they check every offset, count and size before anything is made and leave
// the resource empty, with the reason, when the file cannot be used.
#include <string>

#include "engine/graphics/objseq/QelResObjSeq.h"
#include "engine/platform/resource/QelResUpdater.h"

bool qelBuildObjSeq(QelResObjSeq& res, const QelSharedBuffer& file, std::string& reason);
bool qelBuildScroll(QelResScroll& res, const QelSharedBuffer& file, std::string& reason);
// `name` is the effect-data file's logical name: the project is named after
// it and its images are looked for in its folder.
bool qelBuildEffectData(QelResSSBPI& res, const std::string& name, const QelSharedBuffer& file, std::string& reason);

class QelResUpdaterLoadOSB : public QelResUpdater {
 public:
  using SPtr = QelTSharedPointer<QelResUpdaterLoadOSB>;
  enum class Mode { kAsynchronous, kSynchronous };
  // The synchronous form returns with the package built, waiting for the
  // storage engine; when another loader is still loading it, it returns at
  // once with the shared, not yet ready resource.
  explicit QelResUpdaterLoadOSB(const std::string& name, Mode mode = Mode::kAsynchronous);
  bool main(QEL_CO_PARAMS) override;
  const QelResObjSeq::SPtr& resource() const { return mRes; }

 private:
  QelResObjSeq::SPtr mRes;
};

class QelResUpdaterLoadSCB : public QelResUpdater {
 public:
  using SPtr = QelTSharedPointer<QelResUpdaterLoadSCB>;
  explicit QelResUpdaterLoadSCB(const std::string& name);
  bool main(QEL_CO_PARAMS) override;
  // Null after a failed load: the scroll engine finds no layer then.
  const QelResScroll::SPtr& resource() const { return mRes; }

 private:
  QelResScroll::SPtr mRes;
};

class QelResUpdaterLoadSSBPI : public QelResUpdater {
 public:
  using SPtr = QelTSharedPointer<QelResUpdaterLoadSSBPI>;
  explicit QelResUpdaterLoadSSBPI(const std::string& name);
  bool main(QEL_CO_PARAMS) override;
  const QelResSSBPI::SPtr& resource() const { return mRes; }

 private:
  QelResSSBPI::SPtr mRes;
  int32_t mPathMode = 2;
};
