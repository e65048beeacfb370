#pragma once
// Object files as resources: the resource holds the root object that the file
// fills, and its loader reads the JSON form through the serializer (the binary
// form is read and dropped undecoded). The text-table loader derives from it.
#include <cstdint>
#include <string>

#include "engine/core/object/QelObject.h"
#include "engine/platform/resource/QelResUpdater.h"

class QelObjectFileReader;

class QelResObject : public QelRes {
 public:
  using SPtr = QelTSharedPointer<QelResObject>;
  // Not ready until its loader has run.
  QelResObject(const std::string& name, QelObject* payload);
  ~QelResObject() override;
  QelObject* payload() const { return mPayload.get(); }

 private:
  QelObject::SPtr mPayload;
};

class QelResUpdaterObject : public QelResUpdater {
 public:
  using SPtr = QelTSharedPointer<QelResUpdaterObject>;
  // The owner attaches the loader under a task (or runs it itself); the
  // resource is marked ready when it ends, with status 1 when the file could
  // not be read.
  QelResUpdaterObject(const std::string& name, QelResObject* resource, int32_t pathMode, bool jsonForm);
  ~QelResUpdaterObject() override;

  bool main(QEL_CO_PARAMS) override;
  bool mainJson(QEL_CO_PARAMS);
  bool mainBin(QEL_CO_PARAMS);

  QelResObject::SPtr resource() const;

 protected:
  void setResource(QelResObject* resource);

 private:
  QelResObject::SPtr mResource;
  int32_t mPathMode;
  uint8_t mJsonForm;
};
