#include "tests/game/replay/RoadScreens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/core/text/QelHashName.h"
#include "game/flow/cApplication.h"
#include "game/flow/cSceneManager.h"
#include "game/flow/cScreenMask.h"
#include "game/hud/cHudBossWarning.h"
#include "game/hud/cHudSeqTools.h"
#include "game/hud/cHudStartDemo.h"
#include "game/hud/cHudWorkAxelBlastDemo.h"
#include "game/hud/cHudWorkAxelBlastTalk.h"
#include "game/menus/cHudNewPlanet.h"
#include "game/scenes/cSceneStaffRoll.h"
#include "tests/game/replay/GameReplay.h"
#include "tests/game/replay/RoadFight.h"


std::map<std::string, RoadScreen>& roadScreens() {
  static std::map<std::string, RoadScreen> screens = [] {
    std::map<std::string, RoadScreen> t;
    // The first pilot's road (road-NN logs), in the order met.
    t["first_boss_warning"] = {"the first boss's warning over its room in area A's dungeon", {}};
    // Its banner names the boss of this room: of the warning name packages,
    // which share one layout, the one loaded for it.
    t["first_boss_warning"].rules.check = [](const std::string& where, const ScreenShot& shot) {
      EXPECT_TRUE(std::any_of(shot.texts.begin(), shot.texts.end(),
                              [](const ScreenText& t) { return t.picture && t.text == "錆びた巨像 / The Rust Colossus"; }))
          << where << ": the banner does not name the first boss";
    };
    t["first_boss_gauge"] = {"the first boss's fight, its gauge up", {}};
    t["talk_first_boss_end"] = {"the talk after the first boss", {}};
    t["talk_tank_part"] = {"the talk of the part the keepers left for the tank", {}};
    t["talk_map_orbit"] = {"the first talk on the planet map, back in orbit", {}};
    t["map_panel_planet_a"] = {"the planet map's panel over planet A", {}};
    t["mid_boss_b02_warning"] = {"mid-boss B02's warning in area B's top-view room", {}};
    t["giant_warning"] = {"the giant's warning in its arena", {}};
    t["giant_gauge"] = {"the giant's fight, its gauge at the top of the screen", {}};
    t["message_map_found"] = {"the message of a map found on planet B's stage", {}};
    t["talk_planet_b_floor"] = {"the talk on planet B's floor by the maps west of its pad", {}};
    // The banner's package is one for both languages: a Japanese player
    // reads this same picture.
    t["new_planet"] = {"the planet map's banner of the new planets the maps on planet B's stage show", {}};
    t["mid_boss_c01_warning"] = {"mid-boss C01's warning in its hall", {}};
    t["talk_third_boss_start"] = {"the third boss's start talk", {}};
    t["third_boss_warning"] = {"the third boss's warning", {}};
    t["talk_e01_start"] = {"mid-boss E01's start talk, before the driller comes", {}};
    t["mid_boss_e01_warning"] = {"mid-boss E01's warning in its room", {}};
    t["mid_boss_e01_gauge"] = {"mid-boss E01's fight in the tank, its gauge up", {}};
    t["talk_e01_end"] = {"mid-boss E01's end talk, once the driller has stopped", {}};
    t["fourth_boss_warning"] = {"the fourth boss's warning on E-3", {}};
    t["talk_crack"] = {"the talk at the crack in F-1's east wall", {}};
    t["talk_crack_opening"] = {"the talk's later page at the crack, as the wall opens", {}};
    t["fifth_boss_warning"] = {"the fifth boss's warning in area F's top view", {}};
    t["message_warp_key"] = {"the message of warp hole 8's key on planet C's stage", {}};
    t["talk_guardian"] = {"the guardian's start talk, its name before its words", {}};
    t["guardian_warning"] = {"mid-boss D01's warning on the guardian's stage", {}};
    t["talk_castell"] = {"mid-boss D02's start talk on G-3", {}};
    t["sixth_boss_warning"] = {"the sixth boss's warning on G-4", {}};
    t["talk_bad_ending"] = {"the bad ending's first talk", {}};
    t["final_boss_warning"] = {"the final boss's warning", {}};
    t["talk_true_ending"] = {"the true ending's first talk, the star singing again", {}};
    t["staff_roll"] = {"the staff roll, its lines rising over an area's backdrop", {}};
    t["final_boss_cut_in"] = {"the special attack's charge panel in the first form's finale, its three allies in", {}};
    t["final_boss_full_charge"] = {"the charge panel's full-charge words in the first form's finale", {}};
    t["thanks_picture"] = {"the thank-you picture at the staff roll's end", {}};
    t["talk_epilogue"] = {"the epilogue's first talk after the staff roll", {}};
    t["auto_save"] = {"the auto-save after the epilogue", {}};
    t["file_select_cleared"] = {"the file select after the true ending, the file shown cleared", {}};
    // The first hit of the player's shots on each boss and mid-boss of the
    // road, a frame of play: the hit's flash, the gauge's first step.
    const std::pair<const char*, const char*> firstHits[] = {
        {"first_boss_first_hit", "the first boss's first hit, in its room in area A's dungeon"},
        {"mid_boss_b02_first_hit", "mid-boss B02's first hit, in area B's top-view room"},
        {"mid_boss_a01_first_hit", "mid-boss A01's first hit, in its hall on B-3"},
        {"mid_boss_a02_first_hit", "mid-boss A02's first hit, on its floor on A-1"},
        {"mid_boss_c01_first_hit", "mid-boss C01's first hit, a core of its walls in its hall"},
        {"third_boss_first_hit", "the third boss's first hit, in its arena on planet C"},
        {"mid_boss_e01_first_hit", "mid-boss E01's first hit, the tank's gun in its room"},
        {"fourth_boss_first_hit", "the fourth boss's first hit, on a head, on E-3"},
        {"fifth_boss_first_hit", "the fifth boss's first hit, in area F's top view"},
        {"guardian_first_hit", "mid-boss D01's first hit, on the guardian's stage"},
        {"mid_boss_b01_first_hit", "mid-boss B01's first hit, in the bush room on D-4"},
        {"mid_boss_d02_first_hit", "mid-boss D02's first hit, in its court on G-3"},
        {"sixth_boss_first_hit", "the sixth boss's first hit, a hard landing on its floor on G-4"},
        {"mid_boss_f01_first_hit", "mid-boss F01's first hit, on the second planet F"},
        {"mid_boss_o01_first_hit", "mid-boss O01's first hit, a body in its first room in the final area"},
        {"final_boss_first_hit", "the final boss's first form's first hidden hit, in its hall"},
    };
    for (const auto& [name, what] : firstHits) {
      t[name] = {what, {}};
      t[name].rules.wordless = true;
    }
    // Mid-boss A02 is hit under its gauge, which sprites under it make half
    // transparent: its plate's words show the boss through them.
    t["mid_boss_a02_first_hit"].rules.dimmed = {"Cokpit02_En.osb Mbs_A02_01"};
    // Each stage of the road a second after its first start, by its area
    // code: a frame of play.
    const std::pair<const char*, const char*> stages[] = {
        {"stage_1000002", "area A's first stage, the tank on its way from the start"},
        {"stage_1010003", "area A's top-view dungeon, the pilot in from its door"},
        {"stage_2000004", "planet B's stage, the tank set down by its pad"},
        {"stage_2010005", "area B's top-view room, in from the stage's door"},
        {"stage_2010017", "B-3's walled hall of mid-boss A01, entered on foot"},
        {"stage_2000015", "B-1's slimes' room, the tank down on its pad"},
        {"stage_2010016", "B-2's room of the top view's gimmicks, landed on foot"},
        {"stage_1000012", "A-1's floor under an open sky, mid-boss A02's"},
        {"stage_3000006", "planet C's stage on the ice"},
        {"stage_3010007", "mid-boss C01's hall under planet C's stage"},
        {"stage_500000a", "planet E's stage"},
        {"stage_5000022", "E-2, where the medium planet lands"},
        {"stage_1000014", "A-3's puzzle room, the tank landed at its left"},
        {"stage_5000023", "E-3, the fourth boss's stage"},
        {"stage_600000c", "planet F's stage"},
        {"stage_601000d", "area F's top view, up from the crack's door"},
        {"stage_700000e", "planet G's stage in region 7"},
        {"stage_400002c", "the guardian's stage, where region 4's ambush lands the tank"},
        {"stage_4010020", "D-4's walled bush room, mid-boss B01's"},
        {"stage_7000026", "G-1, mid-boss D01's rematch"},
        {"stage_7000027", "G-2, the rematches east of its pad"},
        {"stage_7010028", "G-3's map, in by a door of the giant's floor"},
        {"stage_7000029", "G-4, the sixth boss's stage"},
        {"stage_600002a", "the second planet F"},
        {"stage_6000024", "F-1, its room kept"},
        {"stage_8000010", "the final area's arrival"},
    };
    for (const auto& [name, what] : stages) {
      t[name] = {what, {}};
      t[name].rules.wordless = true;
      // A button prompt over a thing of the world goes with it to the
      // screen's edge.
      t[name].rules.mayRunOff = {"Button.osb X"};
    }
    // The pause pages over the stage: the pilot's and the area map's, met
    // after mid-boss B01 on D-4, full screen; the tank's, from the pause
    // replay. The words the game's colours dim are not held to the
    // contrast floor: the titles of the windows out of focus and the
    // shortcut label (the unfocused frames' blue), the rows not yet owned
    // and the switches off (the plain grey), whose ink cannot reach it under
    // those colours.
    t["pilot_page_over_stage"] = {"the pilot's pause page over the stage", {}};
    t["vehicle_page_over_stage"] = {"the tank's pause page over the stage", {}};
    for (const char* name : {"pilot_page_over_stage", "vehicle_page_over_stage"})
      for (const char* page : {"Sub_Pl01_Dorran", "Sub_Pl01_G-Vantor", "Sub_Pl01_Dorran_En", "Sub_Pl01_G-Vantor_En"})
        for (const char* track : {"Sub", "Counter", "Key", "Extra", "Passenger", "Maneuver", "Shortcut", "Dive", "Cursor_Off"})
          t[name].rules.dimmed.push_back(std::string(page) + ".osb " + track);
    for (const char* name : {"pilot_page_over_stage", "vehicle_page_over_stage"}) t[name].rules.hidesStage = {"Sub_"};
    // The map page gives the pause menu's help strip no line: the map's own
    // frame writes its keys into the strip. Its backing hides the stage.
    t["map_page_over_stage"] = {"the pause sub-screen's area map page over the stage", {}};
    t["map_page_over_stage"].rules.mayBeEmpty = {"cHudWorkSubTextWin"};
    t["map_page_over_stage"].rules.hidesStage = {"Sub_Map"};
    // Every page's help strip holds its line.
    for (const char* name : {"pilot_page_over_stage", "vehicle_page_over_stage", "map_page_over_stage"})
      t[name].rules.holdWords = {{"Sub_Pl01_Parts", "Base_Bottom"}};
    // The guest's road (guest-road-NN logs), played in Japanese.
    t["guest_message_life_up"] = {"the life-up's message on her first stage", {}};
    t["guest_mission_start"] = {"the caption at the start of her first stage", {}};
    t["guest_warning_call"] = {"the call that opens the first boss's warning in her dungeon", {}};
    // The call stands only while the first red flash veils the whole
    // screen: read under the flash, it is not held to the contrast floor.
    t["guest_warning_call"].rules.dimmed = {"Warning_Text.osb Warning"};
    t["guest_first_boss_warning"] = {"the first boss's warning in her dungeon", {}};
    t["guest_first_boss_gauge"] = {"her fight with the first boss, its gauge up", {}};
    t["guest_first_boss_first_hit"] = {"the first hit of her shots on the first boss", {}};
    t["guest_first_boss_first_hit"].rules.wordless = true;
    const std::pair<const char*, const char*> guestStages[] = {
        {"guest_stage_1000002", "area A's first stage as she starts it on foot"},
        {"guest_stage_1010003", "area A's top-view dungeon, she in from its door"},
        {"guest_stage_2000004", "planet B's stage, she set down by its pad"},
    };
    for (const auto& [name, what] : guestStages) {
      t[name] = {what, {}};
      t[name].rules.wordless = true;
    }
    t["guest_message_hover"] = {"the message of the Hover the first boss leaves her", {}};
    t["guest_map_panel_planet_a"] = {"the planet map's panel over planet A as she takes off", {}};
    // Her ending (guest-final-area-NN logs), in Japanese.
    t["guest_message_marsh_veil"] = {"the message of the MarshVeil she takes on the final area's arrival ledge", {}};
    t["guest_staff_roll"] = {"her staff roll, her giant and her pilot riding under the lines", {}};
    t["guest_thanks_picture"] = {"her thank-you picture over her backdrop", {}};
    t["guest_auto_save"] = {"the auto-save after her ending", {}};
    return t;
  }();
  return screens;
}

namespace {

bool standsInFull(const QelObjSeq* seq) { return seq && seq->mParams.mVisible && seq->mParams.mLocalColor[3] >= 0.99f; }

// Whether the warning's red flash shows now.
bool flashing(cHudBossWarning* warning) {
  for (const auto& child : warning->getChildren())
    if (auto* mask = dynamic_cast<cScreenMask*>(child.get()))
      if (mask->mask() && mask->mask()->mParams.mVisible && mask->mask()->mParams.mLocalColor[3] > 0.01f) return true;
  return false;
}

// A cue that asks for the screen the first frame `stands` holds.
std::function<std::string(uint32_t)> onceCue(const std::string& screen, std::function<bool()> stands) {
  auto asked = std::make_shared<bool>(false);
  return [screen, stands, asked](uint32_t) -> std::string {
    if (*asked || !stands()) return "";
    *asked = true;
    return screen;
  };
}

// Whether the sequence plays the track and stands between the times of it.
bool playsBetween(const QelObjSeq* seq, const char* track, float from, float to) {
  if (!seq || !seq->mParams.mVisible || seq->trackHash() != hashName(track) || !seq->player()) return false;
  const float t = seq->player()->mTime;
  return t >= from && t <= to;
}

}  // namespace

std::function<std::string(uint32_t)> bossWarningCue(const std::string& screen, int32_t index) {
  return onceCue(screen, [index] {
    cHudBossWarning* warning = liveOnLayers<cHudBossWarning>();
    if (!warning || (index >= 0 && warning->warningIndex() != index)) return false;
    // Its words stand once the text plays the line under the warning.
    QelObjSeq* text = warning->seq(cHudBossWarning::kText);
    if (!text || (text->trackHash() != hashName("Lair") && text->trackHash() != hashName("Lair_MA"))) return false;
    return standsInFull(warning->seq(cHudBossWarning::kName)) && !flashing(warning);
  });
}

std::function<std::string(uint32_t)> warningCallCue(const std::string& screen) {
  return onceCue(screen, [] {
    cHudBossWarning* warning = liveOnLayers<cHudBossWarning>();
    if (!warning) return false;
    QelObjSeq* text = warning->seq(cHudBossWarning::kText);
    if (!text || (text->trackHash() != hashName("Warning") && text->trackHash() != hashName("Warning_LA")))
      return false;
    return standsInFull(text);
  });
}

std::function<std::string(uint32_t)> startCaptionCue(const std::string& screen) {
  // The caption's words have faded in 20 frames into its track.
  return onceCue(screen, [] {
    cHudStartDemo* caption = liveOnLayers<cHudStartDemo>();
    return caption && playsBetween(caption->mSeq.get(), "Start", 24.0f, 100.0f);
  });
}

std::function<std::string(uint32_t)> newPlanetCue(const std::string& screen) {
  // The banner's words have faded in 16 frames into its track.
  return onceCue(screen, [] {
    cHudNewPlanet* banner = liveOnLayers<cHudNewPlanet>();
    return banner && playsBetween(banner->seq(), "New_Frame", 24.0f, 60.0f);
  });
}

std::function<std::string(uint32_t)> firstHitCue(const std::string& screen, size_t fighter) {
  return onceCue(screen, [fighter] {
    const RoadFight* fight = RoadFight::watching();
    return fight != nullptr && fight->firstHitFrame(fighter) >= 0;
  });
}

std::function<std::string(uint32_t)> cutInCue(const std::string& screen) {
  return onceCue(screen, [] {
    const cHudWorkAxelBlastDemo* cutIn = liveOnLayers<cHudWorkAxelBlastDemo>();
    if (cutIn == nullptr) return false;
    for (const QelTWeakPointer<cWork>& ally : cutIn->mAllies)
      if (ally.get() == nullptr || ally->isKill()) return false;
    return true;
  });
}

std::function<std::string(uint32_t)> fullChargeCue(const std::string& screen) {
  // The words come in full and fade to a glow over their track.
  return onceCue(screen, [] {
    const cHudWorkAxelBlastDemo* cutIn = liveOnLayers<cHudWorkAxelBlastDemo>();
    return cutIn && playsBetween(cutIn->mSecondPanel.get(), "fullcharge", 2.0f, 20.0f);
  });
}

std::function<std::string(uint32_t)> thanksCue(const std::string& screen) {
  auto asked = std::make_shared<bool>(false);
  return [screen, asked](uint32_t) -> std::string {
    cApplication* app = getCurrentApplication();
    auto* roll = app ? dynamic_cast<cSceneStaffRoll*>(app->getSceneManager()->topScene()) : nullptr;
    if (*asked || !roll) return "";
    // The picture stands once its track in has played to its end.
    for (const auto& child : roll->getChildren())
      if (auto* seq = dynamic_cast<QelObjSeq*>(child.get()))
        if (seq->resource() && seq->resource()->name() == cSceneStaffRoll::kThanksPicture && seq->mParams.mVisible &&
            isHudSeqEnded(seq)) {
          *asked = true;
          return screen;
        }
    return "";
  };
}
