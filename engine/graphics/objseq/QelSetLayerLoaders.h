#pragma once
// The loader set layers start for each file of their kinds' resource lists:
// a package loader for an "osb" name, an effect-data loader otherwise. The
// resource is pooled and turns ready once loaded, or once its load failed.
#include <string>

#include "engine/graphics/scene/QelSetLayer.h"

QelRes::SPtr qelLoadForSetLayer(const std::string& name, QelSetLayer::ResourceKind kind);
// Gives the set layers that loader; the game installs it at start-up.
void qelInstallSetLayerLoaders();
