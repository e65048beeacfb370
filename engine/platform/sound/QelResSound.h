#pragma once
// A loaded group file as a resource, and the loader task that fills it.
// Scenes load their sound groups through the loader; the on-demand loading
// of a missing cue does too.
#include <string>

#include "engine/platform/resource/QelResUpdater.h"
#include "engine/platform/sound/QelSSoundEng.h"

class QelSSoundEng::QelResSound : public QelRes {
 public:
  using SPtr = QelTSharedPointer<QelResSound>;
  explicit QelResSound(const std::string& name) : QelRes(name) {}
  // The group data part; its release takes the group's cues out of the map.
  const QelTSharedPointer<QelResSoundData>& data() const { return mData; }

 private:
  friend class QelResUpdaterLoadSound;
  QelTSharedPointer<QelResSoundData> mData;
};

class QelResUpdaterLoadSound : public QelResUpdater {
 public:
  using SPtr = QelTSharedPointer<QelResUpdaterLoadSound>;
  // `name` is the group's name without ".bigrp", e.g. "Sounds/0000abcd".
  explicit QelResUpdaterLoadSound(const std::string& name);
  bool main(QEL_CO_PARAMS) override;
  const QelSSoundEng::QelResSound::SPtr& resource() const { return mRes; }

 private:
  QelSSoundEng::QelResSound::SPtr mRes;
};
