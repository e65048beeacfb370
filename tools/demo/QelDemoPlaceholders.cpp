#include "tools/demo/QelDemoPlaceholders.h"

#include "tools/demo/QelDemoArt.h"
#include "tools/objseq/QelOsbWriter.h"
#include "tools/sound/QelSoundWriter.h"

namespace qeldemo {

std::vector<std::string> placeholderPackageNames() {
  std::vector<std::string> names;
  return names;
}

bool writePlaceholderData(const QelDataPathContext& ctx, std::string* error) {
  namespace w = qelosbwriter;
  for (const std::string& name : placeholderPackageNames()) {
    const w::Package dot = picture({"main"}, 4, 4, [](uint32_t, uint32_t) { return 0xFF808080u; });
    if (!put(ctx, "osb", name, w::writePackage(dot), error)) return false;
  }
  // The pilots' sound groups: their cues are filed one by one for loading
  // on demand, so the groups hold none.
  for (const char* group : {"Sounds/GROUP_TRV2_PLH01.bigrp", "Sounds/GROUP_TRV2_PLV01.bigrp",
                            "Sounds/GROUP_TRV2_PLH02.bigrp", "Sounds/GROUP_TRV2_PLV02.bigrp"})
    if (!put(ctx, "plain", group, QelSoundGroupWriter().finish(), error)) return false;
  return true;
}

}  // namespace qeldemo
