#pragma once
// The third boss's packages, drawn by code. "Bs03_01.osb" (kBs03Package):
// the hovering machine with and without its arms, its eye light, rise,
// missile and punch poses, its fall, down, reboot and death, the node
// "LockOnPos" above its centre; the detached arm's punch and vulcan looks,
// the missile shell at five headings with its fall, fragments and blast,
// the vulcan shell and the barrier's front and back; the palette group
// "Bs03_01.osp" with the room-light and barrier animations. "Set96_01.osb"
// (kSet96Package): the arena's floor cells of both kinds appearing and
// standing, and the four debris pieces.
#include <string>

#include "engine/platform/storage/QelDataFolder.h"
#include "tools/objseq/QelOsbWriter.h"

namespace qeldemo {

inline constexpr const char kBs03Package[] = "Bs03_01.osb";
inline constexpr const char kSet96Package[] = "Set96_01.osb";
// The second variant's packages, the rematch on G-2: the same machine and
// floor cells under the names and the palette group "Bs03_02.osp" that
// variant reads.
inline constexpr const char kBs03SecondPackage[] = "Bs03_02.osb";
inline constexpr const char kBs03SecondPalette[] = "Bs03_02.osp";
inline constexpr const char kSet96SecondPackage[] = "Set96_02.osb";
// The lengths of the one-shot tracks the tests wait out, in frames.
inline constexpr float kBs03AppearLength = 40.0f, kBs03FireLength = 10.0f, kBs03StandbyLength = 20.0f,
                       kBs03BackLength = 20.0f, kBs03DownLength = 30.0f, kBs03RebootLength = 30.0f,
                       kBs03GetUpLength = 30.0f, kBs03DeadLength = 60.0f, kBs03BarrierLength = 20.0f,
                       kBs03ShellEffLength = 20.0f, kSet96AppearLength = 8.0f;
// Where "LockOnPos" sits above the boss's position.
inline constexpr float kBs03LockOnY = 104.0f;

// With `withLockOn` false the body tracks leave out "LockOnPos" (for the
// fallback's tests).
qelosbwriter::Package bs03Package(bool withLockOn = true, const char* palette = "Bs03_01.osp");
qelosbwriter::Package set96Package();
bool writeBs03BodyData(const QelDataPathContext& ctx, std::string* error);
bool writeBs03SecondBodyData(const QelDataPathContext& ctx, std::string* error);

}  // namespace qeldemo
