/*
 * Supplies the parts that cockpits share as free functions over a cHudPL, whose public sprites and
 * counters hold most of the state. The build functions that place sprites at nodes need the
 * cockpit's frame first, since the node positions come from it; the update functions then advance
 * those sprites from game values. For the menu, a pair of rows ties each list to the selection it
 * edits: opening puts the cursor on the selected weapon, moving changes the cursor, and leaving a
 * row or closing writes the weapon back.
 */
#include "game/hud/cHudPLCockpitParts.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/objseq/QelObjSeq.h"
#include "game/actor/cPlayerInformationBase.h"
#include "game/flow/cGameManager.h"
#include "game/gimmicks/cGmkWork05.h"

namespace hudplparts {

// All cells start hidden on one track; showing them is left to the later gauge update.
void buildLifeCells(cHudPL& hud, uint32_t track) {
  for (size_t i = 0; i < std::size(hud.mLifeCells); ++i) {
    hud.mLifeCells[i] = hud.createSprite(hud.getCockpitFileName(), track, false);
    hud.placeAtNode(hud.mLifeCells[i], kLifeNodes[i], false);
  }
}

void buildEnergyBars(cHudPL& hud, cHudPLSprite& bar2, cHudPLSprite& trail2) {
  static constexpr uint32_t kNode = hashName("SP");
  const char* cockpit = hud.getCockpitFileName();
  struct Bar {
    cHudPLSprite& sprite;
    uint32_t track;
    bool visible;
  };
  // Only the first-stage bar starts visible. The fields are references, so the loop fills the
  // cockpit's own sprites and the caller's second pair directly. The scale of 31 is the length of
  // one full stage.
  const Bar bars[] = {{hud.mEnergyTrail, kBarTrail, false},
                      {hud.mEnergyBar, kBar1, true},
                      {trail2, kBarTrail, false},
                      {bar2, kBar2, false}};
  for (const Bar& b : bars) {
    b.sprite = hud.createSprite(cockpit, b.track, b.visible);
    hud.placeBarAtNode(b.sprite, kNode, b.visible, {}, 31.0f);
  }
}

void buildCounterBars(cHudPL& hud, const QelVec3& offset) {
  static constexpr uint32_t kNode = hashName("CP");
  const char* cockpit = hud.getCockpitFileName();
  hud.mCounterTrail = hud.createSprite(cockpit, hashName("CT_Decrease"), false);
  // Both bars start at 48, the length for a counter of 100, and at the same offset, so the trail
  // lies exactly along the bar.
  hud.placeBarAtNode(hud.mCounterTrail, kNode, false, offset, 48.0f);
  hud.mCounterBar = hud.createSprite(cockpit, hashName("CT"), true);
  hud.placeBarAtNode(hud.mCounterBar, kNode, true, offset, 48.0f);
}

void buildMarks(cHudPL& hud, int32_t count) {
  // A count above the three marks is cut off rather than written past the array.
  for (int32_t i = 0; i < count && i < static_cast<int32_t>(std::size(hud.mEquipMarks)); ++i)
    hud.mEquipMarks[i] = hud.createSprite(hud.getCockpitFileName(), kMarkTrack, false);
}

void buildMainStock(cHudPL& hud) {
  const char* cockpit = hud.getCockpitFileName();
  hud.mOnesDigits[0] = hud.createSprite(cockpit, kStockTracks[0], false);
  hud.placeAtNode(hud.mOnesDigits[0], kMain00, false);
  // This second digit gets no node here, and showMainStock keeps it hidden.
  hud.mOnesDigits[1] = hud.createSprite(cockpit, kStockTracks[0], false);
}

// Runs the pilot plate as a two-step change. A new form starts a leave or board track and reports
// kChanged; when that track has ended, the matching steady track and label start and a settled
// event is reported once. Going from form 0 to 1 thus gives kPlateLeave with kChanged, then
// kPlatePilot with kSettledOnFoot.
PlateEvent followPlate(cHudPL& hud, uint32_t pilotLabel, uint32_t vehicleLabel) {
  const int32_t form = hud.currentForm();
  // A form of -1, when there is no game manager, is not taken for a change.
  if (form >= 0 && form != hud.mForm) {
    hud.mForm = static_cast<uint8_t>(form);
    hud.mPilotPlate.play(form != cHudPL::kFormVehicle ? kPlateLeave : kPlateBoard);
    hud.resetLifeFromPlayer();
    return PlateEvent::kChanged;
  }
  const uint32_t track = hud.mPilotPlate.track();
  // The steady tracks fail this test, so the settled event does not repeat on later frames.
  if (!hud.mPilotPlate.hasEnded() || (track != kPlateLeave && track != kPlateBoard)) return PlateEvent::kNone;
  const bool onFoot = track == kPlateLeave;
  hud.mPilotPlate.play(onFoot ? kPlatePilot : kPlateVehicle);
  const uint32_t label = onFoot ? pilotLabel : vehicleLabel;
  // A label of 0 leaves the mode label as it is.
  if (label != 0) hud.mModeLabel.play(label);
  return onFoot ? PlateEvent::kSettledOnFoot : PlateEvent::kSettledInVehicle;
}

void updateEnergyBar(cHudPL& hud, cHudPLSprite& bar2, cHudPLSprite& trail2, int32_t value, uint32_t track1,
                     uint32_t track2) {
  const cHudPL::GaugeStep step = hud.stepBarGauge(hud.mEnergyShown, hud.mEnergyTrailValue, hud.mEnergyHold, value, true);
  hud.drawEnergyBars(bar2, trail2, step.value, step.trail, track1, track2);
  // The step must be stored back: the next frame compares its value with these to detect a loss or
  // a rise. With 80 kept and 60 read, the next step sees a loss of 20.
  hud.mEnergyShown = static_cast<int16_t>(step.value);
  hud.mEnergyTrailValue = static_cast<int16_t>(step.trail);
}

void showMainStock(cHudPL& hud) {
  // Hidden up front, so each early return below leaves no stale digit on screen.
  hud.mOnesDigits[0].show(false);
  hud.mOnesDigits[1].show(false);
  cGameManager* gm = hud.game();
  if (gm == nullptr || hud.mMenuOpen || gm->vehicleMainWeapon() != kStockedMainWeapon) return;
  // One digit is all there is, so a stock of 12 shows as 9; the limit also keeps the track index
  // in range.
  hud.mOnesDigits[0].keep(kStockTracks[std::min<int32_t>(gm->vehicleMainWeapon2Ammo(), 9)]);
  hud.mOnesDigits[0].show(true);
}

// An empty entry or a column past the list leaves the selection untouched, so the empty mark 0xFF
// is not stored as a weapon.
void storeEntry(std::span<const cHudPLWeaponEntry> list, int32_t column, uint8_t& selection) {
  if (column >= 0 && column < static_cast<int32_t>(list.size()) && !list[static_cast<size_t>(column)].isEmpty())
    selection = list[static_cast<size_t>(column)].weapon;
}

// Up and down move only the cursor; the selection is written when the cursor changes rows, and by
// closeVehicleMenu at the end. The new place is kept in mCursorRow and mCursorColumn.
void moveTwoRowCursor(cHudPL& hud, const CursorColumn (&rows)[2]) {
  int32_t p[2];
  for (int r = 0; r < 2; ++r) {
    // Where the cursor lands if it enters this row: on the row's selected weapon, or at 0 when the
    // position is out of range.
    const int32_t at = cHudPL::findWeaponPosition(*rows[r].selection, rows[r].list, rows[r].count);
    p[r] = at < 0 || at >= rows[r].count ? 0 : at;
  }
  int32_t row = hud.mCursorRow & 1, column = hud.mCursorColumn;
  // At least 1, because the moves below divide by it.
  const int32_t count = std::max(rows[row].count, 1);
  bool changed = true;
  switch (hud.readCursorKey()) {
    case cHudPL::CursorKey::kUp:
      // Adding the count avoids a negative remainder: from 0 in a row of 4, (0 - 1 + 4) % 4 = 3.
      column = (column - 1 + count) % count;
      break;
    case cHudPL::CursorKey::kDown:
      column = (column + 1) % count;
      break;
    case cHudPL::CursorKey::kLeft:
    case cHudPL::CursorKey::kRight:
      // Stored before the row flips, or the choice made in the row being left would be lost. With
      // two rows, left and right do the same.
      storeEntry(rows[row].list, column, *rows[row].selection);
      row ^= 1;
      column = p[row];
      break;
    default:
      changed = false;
      break;
  }
  hud.mCursorRow = static_cast<uint8_t>(row);
  hud.mCursorColumn = static_cast<uint8_t>(column);
  const CursorColumn& at = rows[row];
  if (changed) {
    // Refreshed before the entry is read, so the selected icon on the cockpit previews what now
    // stands under the cursor.
    hud.refreshWeaponLists();
    if (column < static_cast<int32_t>(at.list.size()) && !at.list[static_cast<size_t>(column)].isEmpty())
      at.pairs[0].icon.keep(at.list[static_cast<size_t>(column)].icon);
    hud.playCue(cHudPL::kCursorCue);
  }
  // Done without a key press too, which is what shows the cursor in a freshly opened menu.
  hud.placeAtMenuNode(hud.mCursor, at.nodes, column);
}

void cycleEntry(cHudPL& hud, std::span<const cHudPLWeaponEntry> list, int32_t count, uint8_t& selection,
                cHudPLIconPair& pair0) {
  if (count <= 1) return;
  // Wraps at the end: position 2 of 3 leads back to 0. A selection that is not in the list counts
  // as position 0, so the next is 1.
  const int32_t next = (cHudPL::findWeaponPosition(selection, list, count) + 1) % count;
  // An empty next entry ends the change without a sound; the search does not go on past it.
  if (next >= static_cast<int32_t>(list.size()) || list[static_cast<size_t>(next)].isEmpty()) return;
  selection = list[static_cast<size_t>(next)].weapon;
  pair0.icon.keep(list[static_cast<size_t>(next)].icon);
  hud.playCue(cHudPL::kCursorCue);
}

// Row 0 is the sub weapons, row 1 the main ones. The selections are pointers to the caller's byte
// and the game manager's own main weapon, so storing an entry changes them at once, and both must
// outlive the menu.
VehicleMenu vehicleMenu(cHudPL& hud, cGameManager& gm, uint8_t& sub) {
  return {{{hud.mSubList, hud.getSideSubCount(), &sub, hud.mSubPairs, kSubNodes},
           {hud.mMainList, hud.getSideMainCount(), &gm.vehicleMainWeapon(), hud.mMainPairs, kMainNodes}}};
}

void layoutVehicleMenu(cHudPL& hud, bool open) {
  hud.layoutMenuColumn(hud.getSideMainCount(), hud.mMainPairs, hud.mMainList, kMainNodes, open);
  hud.layoutMenuColumn(hud.getSideSubCount(), hud.mSubPairs, hud.mSubList, kSubNodes, open);
}

void markVehicleMenu(cHudPL& hud, const VehicleMenu& menu) {
  for (int r = 0; r < 2; ++r) {
    const CursorColumn& c = menu.rows[r];
    // Marks are numbered opposite to rows: mark 1 goes to the sub row and mark 0 to the main row.
    hud.placeAtMenuNode(hud.mEquipMarks[1 - r], c.nodes, cHudPL::findWeaponPosition(*c.selection, c.list, c.count));
  }
}

void hideMenuMarkers(cHudPL& hud) {
  for (cHudPLSprite& mark : hud.mEquipMarks) mark.show(false);
  hud.mCursor.show(false);
}

// The cursor starts in the sub row on the weapon now in use, so closing without a move keeps that
// weapon.
void openVehicleMenu(cHudPL& hud, const VehicleMenu& menu) {
  const CursorColumn& sub = menu.rows[0];
  hud.mCursorRow = 0;
  hud.mCursorColumn = static_cast<uint8_t>(cHudPL::findWeaponPosition(*sub.selection, sub.list, sub.count));
}

void closeVehicleMenu(cHudPL& hud, const VehicleMenu& menu) {
  const CursorColumn& at = menu.rows[hud.mCursorRow & 1];
  // Commits the entry under the cursor, which up and down moves alone have not stored.
  storeEntry(at.list, hud.mCursorColumn, *at.selection);
}

void cycleVehicleSub(cHudPL& hud, const VehicleMenu& menu) {
  const CursorColumn& sub = menu.rows[0];
  cycleEntry(hud, sub.list, sub.count, *sub.selection, sub.pairs[0]);
}

namespace {

constexpr uint32_t kAreaDigits[10] = {hashName("0"), hashName("1"), hashName("2"), hashName("3"), hashName("4"),
                                      hashName("5"), hashName("6"), hashName("7"), hashName("8"), hashName("9")};

}  // namespace

// Outside a count area nothing is built and both sprites stay empty. Hung from the frame's node,
// the counter moves along with the frame, the digit 18 units to the right of the colon.
void buildAreaCounter(cHudPL& hud, cHudPLSprite& colon, cHudPLSprite& digit) {
  static constexpr const char* kPackage = "Set05_01.osb";
  QelObjSeq* frame = hud.mFrameSeq.get();
  if (frame == nullptr || !cGmkWork05::isCountArea()) return;
  colon = hud.createSprite(kPackage, hashName("Colon"), true, &frame->mParams);
  digit = hud.createSprite(kPackage, kAreaDigits[0], true, &frame->mParams);
  cHudPL::placeAt(colon, QelVec3(0.0f, -32.0f, 0.0f), true);
  cHudPL::placeAt(digit, QelVec3(18.0f, -32.0f, 0.0f), true);
}

void updateAreaCounter(cHudPL& hud, cHudPLSprite& colon, cHudPLSprite& digit) {
  QelObjSeq* frame = hud.mFrameSeq.get();
  if (frame == nullptr || !cGmkWork05::isCountArea()) return;
  // Counts above 9 show as 9, the last of the ten tracks.
  digit.keep(kAreaDigits[std::min<int32_t>(cGmkWork05::getCountNum(), 9)]);
  for (cHudPLSprite* sprite : {&colon, &digit})
    if (QelObjSeq* seq = sprite->get()) std::copy_n(frame->mParams.mLocalColor, 4, seq->mParams.mLocalColor);
}

namespace {

constexpr uint32_t kDashOn = hashName("Blitz_On"), kDashIn = hashName("Blitz_In");
constexpr uint32_t kDashOut = hashName("Blitz_Out"), kDashOff = hashName("Blitz_Off");
constexpr uint32_t kDashProgress[6] = {hashName("Blitz01"), hashName("Blitz02"), hashName("Blitz03"),
                                       hashName("Blitz04"), hashName("Blitz05"), hashName("Blitz06")};
constexpr uint32_t kDashNodes[6] = {hashName("Blitz01"), hashName("Blitz02"), hashName("Blitz03"),
                                    hashName("Blitz04"), hashName("Blitz05"), hashName("Blitz06")};
constexpr uint32_t kDashFillCue = 0x2ad23334u;
// Frames of recharge per progress step.
constexpr float kDashStepFrames = 90.0f;

bool isProgressTrack(uint32_t track) {
  return std::find(std::begin(kDashProgress), std::end(kDashProgress), track) != std::end(kDashProgress);
}

// Advances a cell playing `from` and switches it to `to` once the track's
// length has passed.
void advanceDash(cHudPL& hud, cHudPLSprite& cell, float& timer, uint32_t to) {
  timer += hud.getDeltaTime();
  QelObjSeq* seq = cell.get();
  const QelObjSeq::QelPlayer* player = seq != nullptr ? seq->player() : nullptr;
  // A cell without a player switches at once instead of waiting for a length it cannot read. The
  // timer returns to 0 so that the next timed track is measured from its own start.
  if (player == nullptr || timer >= player->mLength) {
    cell.play(to);
    timer = 0.0f;
  }
}

}  // namespace

void buildDashCells(cHudPL& hud, std::span<cHudPLSprite> cells) {
  cPlSkarleInformation* guest = cPlSkarleInformation::getInstance();
  // Without the guest's information the cells are still created, but all hidden.
  const int32_t charged = guest != nullptr ? guest->mDashCharges : 0;
  for (size_t i = 0; i < cells.size() && i < std::size(kDashNodes); ++i) {
    cells[i] = hud.createSprite(hud.getCockpitFileName(), kDashOn, false);
    hud.placeAtNode(cells[i], kDashNodes[i], static_cast<int32_t>(i) < charged);
  }
}

// Each cell's state is the track it plays, plus a timer for the timed ones. A gained charge runs
// kDashIn to kDashOn; a lost one runs kDashOut to kDashOff, after which the first uncharged cell
// steps through the progress tracks. Without the guest's information the cells stay as they are.
void updateDashCells(cHudPL& hud, std::span<cHudPLSprite> cells, std::span<float> timers) {
  cPlSkarleInformation* guest = cPlSkarleInformation::getInstance();
  if (guest == nullptr) return;
  const int32_t owned = std::min<int32_t>(getSkarleDashChargeMax(), 6);
  const int32_t charged = guest->mDashCharges;
  // A timer that is negative or not finite becomes 0 here, before the conversion to a track index.
  const float progress = std::isfinite(guest->mDashTimer) && guest->mDashTimer > 0.0f ? guest->mDashTimer : 0.0f;
  for (int32_t i = 0; i < static_cast<int32_t>(cells.size()) && i < static_cast<int32_t>(timers.size()); ++i) {
    cHudPLSprite& cell = cells[static_cast<size_t>(i)];
    float& timer = timers[static_cast<size_t>(i)];
    const uint32_t track = cell.track();
    if (i >= owned) {
      // A cell beyond the owned count is parked on the full track, so if it is owned and charged
      // later it appears full, with no fill animation or cue.
      cell.keep(kDashOn);
      cell.show(false);
      continue;
    }
    cell.show(true);
    if (i < charged) {
      if (track == kDashIn) {
        advanceDash(hud, cell, timer, kDashOn);
      } else if (track != kDashOn) {
        // Reached from any look other than full or filling, so the cue sounds once per gained
        // charge.
        cell.play(kDashIn);
        timer = 0.0f;
        cWork::SoundSPtr sound;
        hud.playSound(sound, kDashFillCue, cWork::kSoundGroup, 0.0f, cWork::kSoundPriority);
      }
    } else if (track == kDashOn || track == kDashIn) {
      // Covers a charge spent during its fill too. These two tests come before the progress one,
      // so the loss animation finishes before recharge is drawn.
      cell.play(kDashOut);
      timer = 0.0f;
    } else if (track == kDashOut) {
      advanceDash(hud, cell, timer, kDashOff);
    } else if (i == charged) {
      // At 200 frames, 200 / 90 gives step 2, the track "Blitz03". The limit of 5 holds the last
      // of the six tracks however long the recharge runs.
      const int32_t step = static_cast<int32_t>(std::min(5.0f, progress / kDashStepFrames));
      // An off cell shows the first progress track for one frame before jumping to its real step.
      cell.keep(track == kDashOff ? kDashProgress[0] : kDashProgress[step]);
    } else if (isProgressTrack(track)) {
      // Only the next cell to charge shows progress. If the charges drop from 3 to 2, cell 3 goes
      // dark here while cell 2 plays its loss.
      cell.play(kDashOff);
    }
  }
}

int32_t guestGaugeValue(int32_t slot) {
  cPlSkarleInformation* guest = cPlSkarleInformation::getInstance();
  if (guest == nullptr || slot < 0 || slot >= cPlSkarleInformation::kWeaponGauges) return 0;
  const float g = guest->mWeaponGauge[slot];
  // Infinity counts as 0 here, like a value that is not a number.
  if (!std::isfinite(g) || g <= 0.0f) return 0;
  // The fraction is dropped, so 99.9 reads as 99 and 100 means a full gauge.
  return g >= 100.0f ? 100 : static_cast<int32_t>(g);
}

}  // namespace hudplparts
