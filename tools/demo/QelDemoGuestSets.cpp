#include "tools/demo/QelDemoGuestSets.h"

#include <vector>

#include "engine/platform/storage/QelDataFolder.h"
#include "tools/datafile/QelDataTool.h"

namespace qeldemo {

// Every stage of the game's area table beyond its two test stages; the
// second planet F's two stages share planet F's keys.
const char* const kGuestSetKeys[] = {
    "a_s00",    "a_t00",    "b_s00",    "b_t00",    "c_s00",    "c_t00",    "d_s00",    "d_t00",
    "e_s00",    "e_t00",    "f_s00",    "f_t00",    "g_s00",    "g_t00",    "omega_s00", "omega_t00",
    "a_sub_00", "a_sub_01", "a_sub_02", "b_sub_00", "b_sub_01", "b_sub_02", "b_sub_03", "c_sub_00",
    "c_sub_01", "c_sub_02", "c_sub_03", "d_sub_00", "d_sub_01", "d_sub_02", "d_sub_03", "e_sub_00",
    "e_sub_01", "e_sub_02", "f_sub_00", "f_sub_01", "g_sub_01", "g_sub_02", "g_sub_03", "g_sub_04",
    "d_sub_srm"};
const int kGuestSetKeyCount = static_cast<int>(sizeof kGuestSetKeys / sizeof kGuestSetKeys[0]);

bool writeGuestSets(const QelDataPathContext& ctx, std::string* error) {
  const qeldatatool::Kind* stb = qeldatatool::findKind("stb");
  if (!stb) {
    if (error) *error = "the data tool lacks the set kind";
    return false;
  }
  for (const char* key : kGuestSetKeys) {
    const std::string standard = std::string("set_") + key + ".stb";
    const std::string guest = std::string("set_skarle_") + key + ".stb";
    std::vector<uint8_t> bytes;
    // A guest set of its own stays as its writer left it.
    if (qeldatatool::readDataFile(ctx, guest, stb->mode, stb->flags, stb->key, bytes, nullptr)) continue;
    bytes.clear();
    if (!qeldatatool::readDataFile(ctx, standard, stb->mode, stb->flags, stb->key, bytes, nullptr)) continue;
    if (!qeldatatool::writeDataFile(ctx, guest, stb->mode, bytes, stb->flags, stb->key, error)) return false;
  }
  return true;
}

}  // namespace qeldemo
