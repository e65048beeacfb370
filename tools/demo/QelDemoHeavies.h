#pragma once
// The top-view heavies' packages, drawn by code. "Emh15_01.osb", the
// elemental patroller T15: a horned crawler seen from above in its four
// facings (standing, two strides, the jaws thrown open), its ice shell with
// its melting and its fire shell, and the palette group "Emh15_01.osp" with
// the super-cold ("A_") and burning ("B_") labels; the change labels run
// once. "Emh14_01.osb", the grower T14: a violet blob with an eye socket at
// its three sprite sizes ("Wait_Move", "M_Wait_Move", "L_Wait_Move"), each
// with the nine eye nodes ("Eye_Center", "Eye_Up", ... "Eye_Down Right")
// its pupil ("Eye", "M_Eye", "L_Eye") hangs from, and its burst shot
// ("Shell", "Shell_End"). Body cells carry contact damage and a defence
// rectangle.
#include <string>

#include "engine/platform/storage/QelDataFolder.h"
#include "tools/objseq/QelOsbWriter.h"

namespace qeldemo {

inline constexpr const char* kT15Package = "Emh15_01.osb";
// The lengths of T15's one-shot tracks and of its change labels.
inline constexpr float kT15AttackLength = 12.0f;
inline constexpr float kT15MeltLength = 8.0f;
inline constexpr uint16_t kT15ChangeLength = 20;
inline constexpr const char* kT14Package = "Emh14_01.osb";
inline constexpr float kT14EndLength = 8.0f;

qelosbwriter::Package t15Package();
qelosbwriter::Package t14Package();
bool writeHeavyData(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
