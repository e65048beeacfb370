/*
 * Holds the one shared start-up configuration, built with its defaults on first use.
 */
#include "engine/platform/app/QelStartConfig.h"

QelStartConfig& qelStartConfig() {
  static QelStartConfig config;
  return config;
}
