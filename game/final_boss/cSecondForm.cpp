#include "game/final_boss/cSecondForm.h"

#include "engine/core/text/QelHashName.h"

QEL_DEFINE_DTI(BsWork07::cSecondForm, cBsWork07)

namespace BsWork07 {
namespace {

constexpr uint32_t kElements = 6;

template <std::size_t N>
std::array<uint32_t, N> hashed(const std::array<const char*, N>& names) {
  std::array<uint32_t, N> out{};
  for (std::size_t i = 0; i < N; ++i) out[i] = names[i] != nullptr ? hashName(names[i]) : 0u;
  return out;
}

}  // namespace

cSecondForm::cSecondForm(int32_t a, int32_t b, int32_t c, int32_t d) : cBsWork07(a, b, c, d) {}

cSecondForm::~cSecondForm() = default;

uint32_t cSecondForm::getPaletteHash(uint32_t element, uint32_t state) {
  static const std::array<std::array<uint32_t, 3>, kElements> kTable = [] {
    const std::array<std::array<const char*, 3>, kElements> names = {{
        {"ChangeNormal", "Wait", "Damage"},
        {"ChangeRed", "Red", "RedDamage"},
        {"ChangeGreen", "Green", "GreenDamage"},
        {"ChangeBlue", "Blue", "BlueDamage"},
        {"ChangeYellow", "Yellow", "YellowDamage"},
        {"ChangeTired", "Tired", "TiredDamage"},
    }};
    std::array<std::array<uint32_t, 3>, kElements> out{};
    for (uint32_t e = 0; e < kElements; ++e) out[e] = hashed(names[e]);
    return out;
  }();
  return tableAt(tableAt(kTable, element), state);
}

uint32_t cSecondForm::getBgSequenceHash(uint32_t element) {
  static const std::array<uint32_t, kElements> kTable =
      hashed(std::array<const char*, kElements>{"Purple", "Red", "Green", "Blue", "Yellow", "Black"});
  return tableAt(kTable, element);
}

uint32_t cSecondForm::getBgFadeInHash(uint32_t element) {
  static const std::array<uint32_t, kElements> kTable =
      hashed(std::array<const char*, kElements>{"Purple_In", "Red_In", "Green_In", "Blue_In", "Yellow_In", nullptr});
  return tableAt(kTable, element);
}

uint32_t cSecondForm::getBgFadeOutHash(uint32_t element) {
  static const std::array<uint32_t, kElements> kTable = hashed(
      std::array<const char*, kElements>{"Purple_Out", "Red_Out", "Green_Out", "Blue_Out", "Yellow_Out", nullptr});
  return tableAt(kTable, element);
}

uint32_t cSecondForm::getTrackHash(uint32_t index) {
  static const std::array<uint32_t, kTrackCount> kTable = hashed(std::array<const char*, kTrackCount>{
      "stay",
      "warp_out",
      "warp_in",
      "move_front",
      "move_turn",
      "move_back",
      "jump_standby",
      "jump_up",
      "jump_down",
      "shot_ground_standby",
      "shot_ground",
      "shot_ground_end",
      "shot_air_standby",
      "shot_air",
      "shot_air_end",
      "uppershot_ground_standby",
      "uppershot_ground",
      "uppershot_ground_end",
      "uppershot_air_standby",
      "uppershot_air",
      "uppershot_air_end",
      "downshot_ground_standby",
      "downshot_ground",
      "downshot_ground_end",
      "downshot_air_standby",
      "downshot_air",
      "downshot_air_end",
      "shockwave_round",
      "shockwave_round_end",
      "colorchange_ground",
      "colorchange_air",
      "dead",
  });
  return tableAt(kTable, index);
}

}  // namespace BsWork07
