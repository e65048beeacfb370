#pragma once
// Three singletons with no operations of their own: their place in the
// start-up and shutdown order, and their presence, are what others rely on
// (the game hides a resting cursor only while the platform utility exists).
#include <memory>

#include "engine/core/object/QelSingleton.h"

class QelSCursor : public QelTSingleton<QelSCursor> {
 public:
  QelSCursor() = default;
  ~QelSCursor() override = default;
};

class QelSClipboard : public QelTSingleton<QelSClipboard> {
 public:
  QelSClipboard();
  ~QelSClipboard() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> mImpl;
};

class QelSPlatformUtility : public QelTSingleton<QelSPlatformUtility> {
 public:
  QelSPlatformUtility();
  ~QelSPlatformUtility() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> mImpl;
};
