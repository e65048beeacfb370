/*
 * Keeps the one changeable hook table, prefilled with stubs so that an unfilled hook can still be
 * called.
 */
#include "engine/platform/app/QelGameHooks.h"

namespace {
void noConfig(QelStartConfig&) {}
void noop() {}
bool closeAllowed() { return true; }
}  // namespace

QelGameHooks qelDefaultGameHooks() { return QelGameHooks{&noConfig, &noop, &noop, &noop, &closeAllowed}; }

QelGameHooks& qelGameHooks() {
  static QelGameHooks hooks = qelDefaultGameHooks();
  return hooks;
}
