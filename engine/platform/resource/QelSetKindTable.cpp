// Every set kind the game places, once, in the fixed order the registry
// keeps. Each row names the class its create function makes; a class that
// is not built yet makes no work, so its kind spawns nothing.
#include "engine/platform/resource/QelSSetEng.h"

namespace {

QelWorkBase* makeNoWork(const QelVec3&, uint32_t, uint8_t, int32_t, int32_t, int32_t, uint32_t) { return nullptr; }

// Defaults by category (the high half of the kind): layer, margin.
constexpr uint32_t defaultLayer(uint32_t kind) {
  switch (kind >> 16) {
    case 5: return 8;
    case 6: return 2;
    case 7: return 10;
    default: return 6;
  }
}
constexpr float defaultMargin(uint32_t kind) {
  switch (kind >> 16) {
    case 2:
    case 6: return 512.0f;
    default: return 32.0f;
  }
}

constexpr QelSetKindRecord row(uint32_t kind, const char* resources, float margin = -1.0f, int32_t layer = -1,
                               QelSetCreateFunc create = &makeNoWork) {
  return QelSetKindRecord{kind, layer < 0 ? defaultLayer(kind) : static_cast<uint32_t>(layer), resources, create,
                          margin < 0 ? defaultMargin(kind) : margin};
}

// Written once more at program start, when the game fills in the create
// functions of the classes it builds (qelSetKindInstallCreate).
QelSetKindRecord kSetKinds[] = {
    row(0x10001, "Emv01_01.osb"),  // cEmWorkS01
    row(0x10002, "Emv02_01.osb|Pl01_Effect.osb"),  // cEmWorkS02
    row(0x10003, "Emv03_01.osb"),  // cEmWorkS03
    row(0x10004, "Emv04_01.osb"),  // cEmWorkS04
    row(0x10005, "Emv05_01.osb"),  // cEmWorkS05
    row(0x10006, "Emv06_01.osb"),  // cEmWorkS06
    row(0x10007, "Emv07_01.osb"),  // cEmWorkS07
    row(0x10008, "Emv08_01.osb"),  // EmWorkS08::cCoreCell
    row(0x10009, "Emv09_01.osb"),  // cEmWorkS09
    row(0x10010, "Emv10_01.osb"),  // cEmWorkS10Normal
    row(0x10081, "Emv10_01.osb"),  // cEmWorkS10Item
    row(0x10082, "Emv10_01.osb"),  // cEmWorkS10Flower
    row(0x10012, "Emv12_01.osb|EnemyShell.osb"),  // cEmWorkS12
    row(0x10011, "Emv11_01.osb"),  // EmWorkS11::cEyelet
    row(0x10080, "Emv11_02.osb"),  // EmWorkS11::cBellBomber
    row(0x10013, "Emv13_01.osb"),  // EmWorkS13::cHangerBell
    row(0x10014, "Emv14_01.osb|Emv14_03.osb"),  // cEmWorkS14
    row(0x10015, "Emv15_01.osb"),  // cEmWorkS15
    row(0x10101, "Emh01_01.osb"),  // cEmWorkT01
    row(0x10102, "Emh02_01.osb"),  // cEmWorkT02
    row(0x10103, "Emh03_01.osb", 1024.0f),  // cEmWorkT03
    row(0x10104, "Emh04_01.osb"),  // cEmWorkT04
    row(0x10105, "Emh05_01.osb"),  // cEmWorkT05
    row(0x10106, "Emh06_01.osb"),  // cEmWorkT06
    row(0x10301, "Emh06_01.osb"),  // cEmWorkT06_2
    row(0x10107, "Emh07_01.osb|Emh07_02.osb|Emh07_03.osb"),  // cEmWorkT07
    row(0x10108, "Emh08_01.osb"),  // cEmWorkT08
    row(0x10109, "Emh09_01.osb"),  // cEmWorkT09
    row(0x10111, "Emh11_01.osb"),  // cEmWorkT11
    row(0x10113, "Emh13_01.osb|Emh13_02.osb"),  // cEmWorkT13
    row(0x10114, "Emh14_01.osb"),  // cEmWorkT14
    row(0x10115, "Emh15_01.osb|Pl01_SubWeapon_T.osb"),  // cEmWorkT15
    row(0x10201, "Bs01_02.osb"),  // cEmBs01
    row(0x10202, "Bs01_03.osb"),  // cEmBs01_03
    row(0x20001, "Bs01_01.osb|Bs01_02.osb"),  // cBsWork01
    row(0x20002, "Bs02_01.osb"),  // cBsWork02
    row(0x20003, "Bs03_01.osb|Set96_01.osb"),  // cBsWork03_01
    row(0x20505, "Bs03_02.osb|Set96_02.osb"),  // cBsWork03_02
    row(0x20004, "Bs04_01.osb"),  // cBsWork04
    row(0x20005, "Bs05_01.osb|Emh14_01.osb"),  // cBsWork05
    row(0x20006, "Set28_01.osb|Warning_Text.osb|Bs06_01.osb|Emv01_01.osb|Emv02_01.osb|Emv03_01.osb|Emv04_01.osb|Emv05_01.osb|Emv06_01.osb|Emv07_01.osb|Emv08_01.osb|Emv09_01.osb|Emv10_01.osb|Emv11_01.osb|Emv11_02.osb|Emv12_01.osb|Emv13_01.osb|Emv14_01.osb|Emv14_03.osb|Emv15_01.osb"),  // cBsWork06
    row(0x20500, "Bs07_01.osb|Pl_Omelle_Effect.osb"),  // BsWork07::cFirstForm
    row(0x20501, "Bs07_02.osb|Bs07_03.osb|Set98_03.osb"),  // BsWork07::cSecondForm
    row(0x20101, "Mbsa01_01.osb"),  // cMBsWorkA01
    row(0x20102, "Mbsa02_01.osb"),  // cMBsWorkA02
    row(0x20111, "Mbsb01_01.osb"),  // cMBsWorkB01
    row(0x20112, "Mbsb02_01.osb"),  // cMBsWorkB02
    row(0x20121, "Mbsc01_01.osb"),  // cMBsWorkC01
    row(0x20131, "Mbsd01_01.osb"),  // cMBsWorkD01
    row(0x20132, "Mbsd02_01.osb|Battle.osb|MapEff_\xEF\xBC\xA7" ".osb"),  // cMBsWorkD02
    row(0x20141, "Mbse01_01.osb|Pl01_Effect.osb|Pl01_SubWeapon_S.osb"),  // cMBsWorkE01
    row(0x20151, "Mbsf01_01.osb"),  // cMBsWorkF01
    row(0x20241, "Mbso01_01.osb|Set97_01.osb"),  // MBsWorkO01::cManager
    row(0x60001, "Set99_01.osb", 32.0f),  // cGmkBreakBlock
    row(0x6001F, "Set01_01.osb"),  // cGmkWork01_Sw or cGmkWork01_Ladder
    row(0x60002, "Set02_01.osb"),  // cGmkWork02
    row(0x60003, "Set03_01.osb"),  // cGmkWork03
    row(0x60009, "Set04_01.osb", 1024.0f),  // cGmkWork04
    row(0x6000A, "Set05_01.osb"),  // cGmkWork05
    row(0x6002C, "Set05_02.osb"),  // cGmkWork05
    row(0x6002D, "Set05_03.osb"),  // cGmkWork05
    row(0x60015, "Set06_01.osb"),  // cGmkWork06
    row(0x6002B, "Mbsf01_01.osb", 1024.0f),  // cGmkWork09
    row(0x60011, "Set10_01.osb"),  // cGmkWork10
    row(0x60013, "Set11_01.osb"),  // cGmkWork11
    row(0x60019, "Bs03_01.osb"),  // cGmkWork12LineTate
    row(0x60028, "Bs03_01.osb"),  // cGmkWork12LineYoko
    row(0x6000B, "Set13_01.osb"),  // GmkWork13::cBlock or GmkWork13::cSwitch
    row(0x60016, "Set13_02.osb"),  // GmkWork13::cBlock or GmkWork13::cSwitch
    row(0x60500, "Set15_01.osb"),  // cGmkWork15
    row(0x60004, "Set17_01.osb"),  // cGmkWork17_01
    row(0x60005, "Set17_02.osb"),  // cGmkWork17_02
    row(0x60006, "Set17_03.osb"),  // cGmkWork17_03
    row(0x6001E, "Set18_01.osb|Pl01_Effect.osb"),  // cGmkWork18
    row(0x6001B, "Set19_01.osb"),  // cGmkWork19
    row(0x60012, "Set21_01.osb"),  // cGmkWork21
    row(0x60007, "Set22_01.osb"),  // cGmkWork22
    row(0x60010, "Set23_01.osb|Mbse01_01.osb"),  // cGmkWork23
    row(0x6000F, "Set24_01.osb"),  // cGmkWork24
    row(0x60022, "Set25_01.osb"),  // cGmkWork25Slime
    row(0x60023, "Set25_01.osb"),  // cGmkWork25Wall
    row(0x60021, "Set26_01.osb"),  // cGmkWork26
    row(0x60014, "Set27_01.osb"),  // cGmkWork27
    row(0x6002F, "Set29_01.osb"),  // cGmkWork29
    row(0x60020, "Set28_01.osb|Set34_01.osb"),  // cGmkWork34_Wormhole or cGmkWork34_Hobb
    row(0x60030, "Set29_01.osb"),  // cGmkWork50
    row(0x60031, "Set29_01.osb"),  // cGmkWork51
    row(0x6001C, "Set97_01.osb"),  // cGmkWork97
    row(0x600D0, "MapEff_A.osb"),  // cGmkYSortObjMapA
    row(0x600D5, "MapEff_F.osb"),  // cGmkYSortObjMapF
    row(0x600E0, "Emh02_01.osb"),  // cGmkEndlessPopEmT02
    row(0x600FA, ""),  // cGmkWorkfa
    row(0x600FB, ""),  // cGmkWorkfb
    row(0x600FC, ""),  // cGmkWorkfc
    row(0x600FE, ""),  // cGmkWorkfe
    row(0x600FF, ""),  // cGmkWorkff
    row(0x6000D, "MapEff_B.osb"),  // cGmkWorkMBsB01BushManager
    row(0x60200, "Sub_MapChip.osb"),  // cGmkWorkMinimap
    row(0x6001A, "Set98_01.osb|Set98_02.osb"),  // cGmkWorkMBsD01::cGmkWorkMBsD01Manager
    row(0x6001D, ""),  // GmkDemoTrigger::cGmkDemoTrigger
    row(0x60024, "Set01_01.osb"),  // cGmkWorkNarrowRoad
    row(0x6002E, "Set94_01.osb", 32.0f),  // GmkWork94_1::cCrack
    row(0x60100, "Planet_Select.osb", 1024.0f, 3),  // cGmkWorkLargePlanet
    row(0x60101, "Planet_Select.osb", 1024.0f, 3),  // cGmkWorkMediumPlanet
    row(0x60102, "Planet_Select.osb", 1024.0f, 3),  // cGmkWorkWarpHoleBase
    row(0x60103, "Planet_Select.osb"),  // cGmkWorkSorrim
    row(0x600E1, "Set28_01.osb|Warning_Text.osb|Emh01_01.osb|Emh04_01.osb|Emh08_01.osb", 32.0f),  // GmkWorkGnrt::cAreaA
    row(0x600E2, "Set28_01.osb|Warning_Text.osb|Emh01_01.osb|Emh06_01.osb|Emh14_01.osb", 32.0f),  // GmkWorkGnrt::cAreaB
    row(0x600E3, "Set28_01.osb|Warning_Text.osb|Emv05_01.osb|Emv09_01.osb|Emh01_01.osb|Emh09_01.osb|Emh07_01.osb|Emh07_02.osb|Emh07_03.osb|Emh08_01.osb", 32.0f),  // GmkWorkGnrt::cAreaC
    row(0x600E4, "Set28_01.osb|Warning_Text.osb|Emv12_01.osb|Emv08_01.osb|Emv02_01.osb|Emv04_01.osb|Emv11_02.osb|Emv07_01.osb", 32.0f),  // GmkWorkGnrt::cAreaD
    row(0x600E5, "Set28_01.osb|Warning_Text.osb|Emv15_01.osb|Emh01_01.osb|Emh05_01.osb|Emh06_01.osb|Emh08_01.osb", 32.0f),  // GmkWorkGnrt::cAreaE
    row(0x600E6, "Set28_01.osb|Warning_Text.osb|Emh14_01.osb|Emh06_01.osb|Emh02_01.osb|Emh01_01.osb|Emh05_01.osb|Emh11_01.osb|Emh15_01.osb|Emh08_01.osb|Emh04_01.osb", 32.0f),  // GmkWorkGnrt::cAreaF
    row(0x600E7, "Set28_01.osb|Warning_Text.osb|Emh02_01.osb", 32.0f),  // GmkWorkGnrt::cAreaG
    row(0x600E8, "Set28_01.osb|Warning_Text.osb|Emv02_01.osb|Emv11_02.osb|Emv05_01.osb|Emv04_01.osb|Emv03_01.osb|Bs01_02.osb|Bs01_03.osb", 32.0f),  // GmkWorkGnrt::cAreaOmega
    row(0x600E9, "Set28_01.osb|Warning_Text.osb|", 32.0f),  // GmkWorkGnrt::cGmkWorkGnrtCommon
    row(0xA0000, "Set97_01.osb"),  // cNpcWork00
    row(0xA0001, "Demo_Lisme.osb"),  // cNpcWorkLisme
    row(0xA0002, "Demo_Hobb.osb"),  // cNpcWorkHobb
    row(0xA0003, "Demo_Pukka.osb"),  // cNpcWorkPukka
    row(0xA0004, "Demo_Ostrel.osb"),  // cNpcWorkOstrel
    row(0xA0005, "Set95_01.osb"),  // cNpcWork95_1
    row(0x70000, "Item.osb"),  // cItmWork00
    row(0x70001, "Item_Pl03.osb"),  // cItmWork00_Skarle
    row(0x5000F, "Demo_A-Blast.osb"),  // cEffWorkAxelBlastDemo
};

}  // namespace

const QelSetKindRecord* qelSetKindTable() { return kSetKinds; }
int qelSetKindCount() { return static_cast<int>(sizeof(kSetKinds) / sizeof(kSetKinds[0])); }

bool qelSetKindInstallCreate(uint32_t kind, QelSetCreateFunc create) {
  if (create == nullptr) return false;
  bool found = false;
  for (QelSetKindRecord& record : kSetKinds) {
    if (record.kind != kind) continue;
    record.create = create;
    found = true;
  }
  return found;
}
