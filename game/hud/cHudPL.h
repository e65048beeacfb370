#pragma once
// The base of the pilot cockpits: the block of gauges in the top-left corner
// of the play screen (hit points, energy, weapon levels and counters, the
// selected weapons) and the weapon menu that opens while the weapon key is
// held. It slides in and out with gHudPLVisible, turns half transparent over
// sprites, holds a game-stop pause while the menu is open, and carries the
// gauge, weapon-list and placement operations the six cockpits share; each
// cockpit builds its sprites and feeds its gauges through the virtual
// operations below.
#include <cstdint>
#include <span>

#include "engine/core/math/QelVec3.h"
#include "game/actor/cHudWork.h"
#include "game/flow/cPauseBaseState.h"
#include "game/flow/cPauseStates.h"

class cGameManager;

// Whether a cockpit slides in: process-wide, initially true. The booter, the
// stage scene and the event tasks write it; the cockpits only read it.
extern bool gHudPLVisible;

// One sprite of a cockpit: a weak link to a sequence that the cockpit's task
// tree owns. A sequence that has gone counts as not built: every operation
// then does nothing and the queries answer false or 0.
class cHudPLSprite {
 public:
  // Defined with the sequence's full type, which this header does not load.
  cHudPLSprite();
  ~cHudPLSprite();
  cHudPLSprite(const cHudPLSprite& other);
  cHudPLSprite& operator=(const cHudPLSprite& other);

  void reset(QelObjSeq* seq);
  QelObjSeq* get() const;
  explicit operator bool() const { return get() != nullptr; }
  void show(bool on);
  bool isShown() const;
  // Starts the track from its beginning, node values reset.
  void play(uint32_t track);
  // Starts the track unless it is the one playing.
  void keep(uint32_t track);
  uint32_t track() const;
  // The current track has run to its end; a sequence without a player
  // counts as ended.
  bool hasEnded() const;

 private:
  QelTWeakPointer<QelObjSeq> mSeq;
};

// An icon and the frame behind it. Pair 0 of a column is the selected
// weapon's icon on the cockpit (no frame); pairs 1 and up are menu entries.
struct cHudPLIconPair {
  cHudPLSprite icon, frame;
};

// An entry of a weapon list; weapon 0xFF marks it empty.
struct cHudPLWeaponEntry {
  uint32_t icon = 0;
  uint8_t weapon = 0xFF;
  uint8_t spare = 0xFF;
  bool isEmpty() const { return weapon == 0xFF; }
};

// A weapon of a column: its icon track and the game flag that makes it
// available (0, or 860 and up, for always).
struct cHudPLWeaponDef {
  uint32_t icon;
  int32_t gateFlag;
};

class cHudPL : public cHudWork {
  QEL_DECLARE_DTI(cHudPL)
 public:
  using SPtr = QelTSharedPointer<cHudPL>;

  // The draw layer of every cockpit sprite and the sound group of its cues.
  static constexpr int32_t kSpriteLayer = 28;
  static constexpr uint32_t kMenuSoundGroup = 0x8002;
  static constexpr uint32_t kMenuOpenCue = 0x7dc321c6u;
  static constexpr uint32_t kCursorCue = 0x536d8444u;
  // The weapon key held this long opens the menu; shorter cycles the weapon.
  static constexpr float kMenuHoldFrames = 15.0f;
  static constexpr float kMenuOpenDelay = 8.0f;
  // Gauge timers: a loss holds its trail, a rise climbs one cell at a time.
  static constexpr float kTrailHoldFrames = 25.0f;
  static constexpr float kCellRiseFrames = 5.0f;
  // The slide: hidden 96 pixels up, moving 4 a frame.
  static constexpr float kSlideHidden = 96.0f;
  static constexpr float kSlideStep = 4.0f;
  static constexpr float kHomeX = -208.0f, kHomeY = 120.0f;
  enum SlideState : int32_t { kHidden = 0, kSlidingIn = 1, kShown = 2, kSlidingOut = 3 };
  enum Form : uint8_t { kFormVehicle = 0, kFormSidePilot = 1, kFormTopPilot = 2 };

  cHudPL() : cHudPL(0, 0, 0, 0) {}
  // The second spawn integer is the player form this cockpit draws.
  cHudPL(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cHudPL() override;

  bool coMain(QEL_CO_PARAMS) override;
  // Detached by the booter, the cockpit never runs again: an open menu is
  // closed as a lock closes it, so its pause does not outlive it.
  void onDetach() override;

  virtual const char* getCockpitFileName() { return nullptr; }
  virtual const char* getIconFileName() { return "Icon_Weapon.osb"; }
  virtual void buildLayout() { refreshWeaponLists(); }
  virtual void updateGauges() {}
  virtual void layoutWeaponMenu(bool open) { (void)open; }
  virtual void updateMenuMarkers() {}
  virtual void refreshWeaponLists() {}
  virtual void updateMenuCursor() {}
  virtual int32_t getSideMainCount() { return 1; }
  virtual int32_t getSideSubCount() { return 1; }
  virtual int32_t getTopMainCount() { return 1; }
  virtual int32_t getTopSubCount() { return 1; }
  virtual int32_t getTopCounterCount() { return 1; }
  virtual bool isWeaponMenuLocked(uint8_t form) { return form == kFormSidePilot; }
  virtual int32_t getWeaponMenuKey() { return 30; }
  virtual void onWeaponMenuOpen() {}
  virtual void onWeaponMenuClose() {}
  virtual void selectNextWeapon() {}

  // ---- Companion operations ----

  // Pair 0 of the column shows tracks[0] from the icon package at (x, y, z);
  // pairs 1 to count get a hidden frame from the cockpit package and a
  // hidden icon playing tracks[k - 1].
  void createIconPairs(std::span<cHudPLIconPair> pairs, std::span<const uint32_t> tracks, int32_t count,
                       const QelVec3& at, uint32_t frameTrack);
  // Packs the available weapons of the table to the front of the list; the
  // entries behind them keep what they held.
  static void collectAvailableWeapons(std::span<const cHudPLWeaponDef> defs, std::span<cHudPLWeaponEntry> list);
  // The position of the last of the first `count` entries that holds the
  // weapon, 0 when none does.
  static int32_t findWeaponPosition(int32_t weapon, std::span<const cHudPLWeaponEntry> list, int32_t count);
  // Entries 1 to count of the column: hidden while closed; while open the
  // filled ones stand at their menu node and show their entry's icon.
  void layoutMenuColumn(int32_t count, std::span<cHudPLIconPair> pairs, std::span<const cHudPLWeaponEntry> list,
                        std::span<const uint32_t> nodes, bool open);
  // The frame's node position in the frame's current keys; (0, 0, 0) when
  // the node is missing or the frame is not built.
  QelVec3 nodePos(uint32_t node);
  // Puts the sprite at the position, its matrix reset.
  static void placeAt(cHudPLSprite& sprite, const QelVec3& at, bool visible);
  // Puts the sprite at the node plus the offset, its matrix reset.
  void placeAtNode(cHudPLSprite& sprite, uint32_t node, bool visible, const QelVec3& offset = {});
  // The same with the matrix scaled along x, so a bar's length follows.
  void placeBarAtNode(cHudPLSprite& sprite, uint32_t node, bool visible, const QelVec3& offset, float xScale);
  // Creates a sprite of the package on the cockpit's layer, playing the
  // track, hung from `parent` (the work's node when null).
  cHudPLSprite createSprite(const char* package, uint32_t track, bool visible, QelObjParams* parent = nullptr);
  // Pair 0's icon shows the list entry of the weapon among the first
  // `count`; nothing when that entry is empty.
  static void showSelectedIcon(cHudPLIconPair& pair0, std::span<const cHudPLWeaponEntry> list, int32_t count,
                               int32_t weapon);
  // Shows the sprite at menu node `position` of the column; hides it when
  // the position is past the column's nodes.
  void placeAtMenuNode(cHudPLSprite& sprite, std::span<const uint32_t> nodes, int32_t position);
  // How many of the game flags are set.
  static int32_t countSetFlags(std::span<const int32_t> flags);
  void resetLifeFromPlayer();
  // The hit-point cells on the current player's hit points; `tracks` are the
  // first row's full and decrease tracks, then the second row's (two rows
  // when four are given).
  void updateLifeCells(std::span<const uint32_t> tracks);
  // The menu input step; true when the menu opened or closed.
  bool checkWeaponMenuKey(cScene* scene);
  void playCue(uint32_t cue);
  // Shows a two-digit stock on a digit pair (tens and ones), clamped to 0 to 99.
  static void showDigits(cHudPLSprite& tens, cHudPLSprite& ones, int32_t value, bool visible);

  // One step of a gauge: the value to draw now and the trail behind it.
  struct GaugeStep {
    int32_t value, trail;
  };
  // The cell gauge of the hit points, gun levels and cell energy on shown
  // value `shown` and trail `trail`: a loss holds the lost cells in their
  // decrease look for kTrailHoldFrames, a rise climbs one cell each
  // kCellRiseFrames. The caller draws the step and keeps it as the new
  // shown value and trail.
  GaugeStep stepCellGauge(int32_t shown, int32_t trail, float& hold, float& rise, int32_t value);
  // Draws eight cells for a step with the tracks of updateLifeCells.
  static void drawCells(std::span<cHudPLSprite> cells, const GaugeStep& step, std::span<const uint32_t> tracks);
  // The bar gauge of the energy and the counter on last value `last`: after
  // a loss the trail holds, then shrinks one unit a frame until it meets the
  // value. `energy` adds the energy bar's rules: a loss of 3 or less holds
  // nothing, and a rise climbs at most two units a frame with no trail.
  GaugeStep stepBarGauge(int32_t last, int32_t trail, float& hold, int32_t value, bool energy);
  // Reads the cursor keys (up, down, left, right; first match wins) through
  // the work's repeat test.
  enum class CursorKey { kNone, kUp, kDown, kLeft, kRight };
  CursorKey readCursorKey();
  // The counter bar and its trail on node "CP" less one pixel, 48 units at 100.
  void updateCounterBar();
  // The two-stage energy bar and trail on node "SP": 31 units per 100.
  void drawEnergyBars(cHudPLSprite& bar2, cHudPLSprite& trail2, int32_t value, int32_t trail, uint32_t track1,
                      uint32_t track2);

  cGameManager* game() const;
  cWork* currentPlayer() const { return mCurrentPlayer.get(); }
  // The current player kind modulo 3; -1 without a game manager.
  int32_t currentForm() const;

  // Sprites.
  cHudPLSprite mFrameSeq;
  cHudPLSprite mLifeCells[8];
  cHudPLSprite mEnergyBar, mEnergyTrail;
  cHudPLSprite mLevelCells[8];
  cHudPLSprite mShieldMark, mShieldLevelMark;
  cHudPLSprite mCounterBar, mCounterTrail;
  cHudPLSprite mPilotPlate;
  cHudPLSprite mModeLabel;
  cHudPLSprite mEquipMarks[3];
  cHudPLSprite mTensDigits[9], mOnesDigits[9];
  cHudPLSprite mCursor;
  cHudPLIconPair mMainPairs[9], mSubPairs[9], mCounterPairs[4];

  // Weapon lists, one per menu column.
  cHudPLWeaponEntry mMainList[8], mSubList[8], mCounterList[3];

  uint8_t mForm = 0;
  uint8_t mCursorColumn = 0, mCursorRow = 0;
  bool mMenuOpen = false;
  bool mKeyHeld = false;
  float mHoldTime = 0.0f;
  float mOpenDelay = 0.0f;
  int8_t mLifeShown = 0, mLifeTrail = 0;
  float mLifeHold = 0.0f, mLifeRise = 0.0f;
  int8_t mLevelShown = 0, mLevelTrail = 0;
  float mLevelHold = 0.0f, mLevelRise = 0.0f;
  int8_t mCounterShown = 0, mCounterTrailValue = 0;
  float mCounterHold = 0.0f;
  int16_t mEnergyShown = 0, mEnergyTrailValue = 0;
  float mEnergyHold = 0.0f;
  int32_t mSlideState = kHidden;

 protected:
  // The menu is open and its markers are due (the open delay has run out).
  bool isMenuSettled() const { return mMenuOpen && mOpenDelay <= 0.0f; }
  // Closes an open menu as a lock does: true when it was open.
  bool closeMenuAsLocked();

 private:
  // Held here rather than in the main coroutine's locals so that the detach
  // hook can lift it; destroying the cockpit lifts it too.
  cPauseControl<cPauseGameStopState> mPause;
  cWork::SPtr mCurrentPlayer;
};

// The hashed names "00" to "09", which the two-digit counters play.
extern const uint32_t kHudPLDigitTracks[10];
