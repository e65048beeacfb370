#include "engine/platform/app/QelSPlatformUtility.h"

// The private objects hold nothing; nothing reads or writes them.
struct QelSClipboard::Impl {};
struct QelSPlatformUtility::Impl {};

QelSClipboard::QelSClipboard() : mImpl(std::make_unique<Impl>()) {}
QelSClipboard::~QelSClipboard() = default;
QelSPlatformUtility::QelSPlatformUtility() : mImpl(std::make_unique<Impl>()) {}
QelSPlatformUtility::~QelSPlatformUtility() = default;
