#pragma once
// The windows that open over what the ship touches on the planet map. The
// base holds the window sequence of "Planet_Select.osb" and a word of state
// bits shared with the scene; a panel opens with its in-track, stands on its
// steady track and closes with its out-track. The button panel names the
// planet or warp hole under the ship; the data and warp-hole panels build
// on the same base.
//
// The scene drives the panels through mPanelFlags: it sets kOpenRequest and
// kCloseRequest, and reads the others. The base alone (no panel style) runs
// a plainer machine on the two request bytes, with a 16-frame opening.
#include <cstdint>

#include "engine/core/task/QelCoroutine.h"
#include "game/actor/cHudWork.h"
#include "game/actor/cObjSeq.h"

class cHudTextBase;
class cStageSelectView;
struct QelVec3;

class cHudStageSelectInfoBase : public cHudWork {
  QEL_DECLARE_DTI(cHudStageSelectInfoBase)
 public:
  using SPtr = QelTSharedPointer<cHudStageSelectInfoBase>;
  using WPtr = QelTWeakPointer<cHudStageSelectInfoBase>;

  static constexpr const char* kPackage = "Planet_Select.osb";
  static constexpr const char* kTextTable = "sys_stage_select.tb2";
  static constexpr const char* kUnknownPlanet = "PLANET_UNKNOWN";
  static constexpr const char* kWarpHoleName = "WARP_HOLE_NAME";
  static constexpr int32_t kSceneLayer = 19;
  static constexpr uint32_t kOpenSound = 0x15c434ca, kCloseSound = 0xeab519c2;
  // The colour of a locked warp hole's name: a dim teal.
  static constexpr float kLockedColour[4] = {0.0f, 130.0f / 255, 140.0f / 255, 1.0f};

  enum PanelFlags : uint32_t {
    kOpenRequest = 0x01,  // by the scene; cleared when opening starts
    kOpen = 0x02,         // the in-animation has finished
    kCloseRequest = 0x04, // by the scene; cleared when closing starts
    kClosed = 0x08,       // at start and once the out-animation has finished
    kOpening = 0x20,      // opening or open
    kClosing = 0x40,      // closing or closed
  };
  enum TrackKind : uint8_t { kTrackIn = 0, kTrackSteady = 1, kTrackOut = 2 };
  // How a derived panel runs the flag protocol.
  struct PanelStyle {
    // Opens only over a current scene without a sub-screen running.
    bool needsScene;
    // Frames the opening lasts; 0: until the in-track has ended.
    float openingFrames;
    // Closes once, with the window sounds, and then ends itself; otherwise
    // it waits to be opened again.
    bool endsAfterClose;
  };

  cHudStageSelectInfoBase() : cHudStageSelectInfoBase(0, 0, 0, 0) {}
  cHudStageSelectInfoBase(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cHudStageSelectInfoBase() override;

  // The names of the large (0 to 6) and medium (0 to 23) planets: their
  // label when the planet's unlock flag is set, else "PLANET_UNKNOWN",
  // which an index without a row also gets (noted once).
  static const char* largePlanetName(int32_t index);
  static const char* mediumPlanetName(int32_t index);

  // Builds the panel's contents once it is open; nothing here.
  virtual void setupContent() {}
  // Called as the close starts; nothing here.
  virtual void onClose() {}
  // The window track of a kind; none (0) here.
  virtual uint32_t getTrackHash(uint8_t kind) { return (void)kind, 0u; }

  bool coMain(QEL_CO_PARAMS) override;
  bool coActionMain(QEL_CO_PARAMS);
  bool coActionOutWait(QEL_CO_PARAMS);
  bool coActionIn(QEL_CO_PARAMS);
  bool coActionInWait(QEL_CO_PARAMS);
  bool coActionOut(QEL_CO_PARAMS);

  QelObjSeq* window() const { return mWindow.get(); }
  cHudTextBase* text() const { return mText.get(); }

  cObjSeq mWindow;
  uint8_t mOpenRequest = 0;
  uint8_t mCloseRequest = 0;
  uint32_t mPanelFlags = 0;
  QelTSharedPointer<cHudTextBase> mText;

 protected:
  enum Action { kActOutWait, kActIn, kActInWait, kActOut, kActionCount };

  explicit cHudStageSelectInfoBase(const PanelStyle* style, int32_t a, int32_t b, int32_t c, int32_t d);
  void changeTo(Action action);
  // Plays the window's track of the kind from its start.
  void playWindow(uint8_t kind);
  void setWindowVisible(bool visible);
  bool isWindowEnded() const;
  // A text element of the panel on the stage-select table: hidden, at the
  // position, with the panel's context word and layer, under its task and
  // transform.
  QelTSharedPointer<cHudTextBase> makeText(int32_t layer, const QelVec3& at);
  // Loads the window anew on the draw layer, shown on its in-track; where
  // its "System_Text" node stands (the origin without one).
  QelVec3 reloadWindow(int32_t layer);
  // The hash of a panel's window track of the kind (0 for another kind).
  static uint32_t trackOf(const char* const (&tracks)[3], uint8_t kind);
  // A game flag of the game manager; clear without one.
  static bool isGameFlagSet(int32_t flag);

  // Hooks of the flag protocol. Opening starts (the request taken).
  virtual void onOpenStart() {}
  // The window has been shown and its in-track started.
  virtual void onOpenEntry() {}
  // The window stands on its steady track.
  virtual void onOpened() {}
  // Every frame of the panel's life.
  virtual void onFrame() {}

 private:
  bool coFlagOutWait(QEL_CO_PARAMS);
  bool coFlagIn(QEL_CO_PARAMS);
  bool coFlagInWait(QEL_CO_PARAMS);
  bool coFlagOut(QEL_CO_PARAMS);

  const PanelStyle* mStyle = nullptr;
};

class cHudStageSelectBtnInfo : public cHudStageSelectInfoBase {
  QEL_DECLARE_DTI(cHudStageSelectBtnInfo)
 public:
  using SPtr = QelTSharedPointer<cHudStageSelectBtnInfo>;
  using WPtr = QelTWeakPointer<cHudStageSelectBtnInfo>;
  static constexpr int32_t kDrawLayer = 28;

  cHudStageSelectBtnInfo() : cHudStageSelectBtnInfo(0, 0, 0, 0) {}
  cHudStageSelectBtnInfo(int32_t a, int32_t b, int32_t c, int32_t d);
  ~cHudStageSelectBtnInfo() override;

  uint32_t getTrackHash(uint8_t kind) override;
  // The name of what the current scene has under the ship; nothing without
  // a scene or for a kind that names nothing.
  void updateText();
  bool coInitialize(QEL_CO_PARAMS) override;

  cHudTextBase* nameText() const { return mNameText.get(); }

  QelTSharedPointer<cHudTextBase> mNameText;

 protected:
  void onOpenStart() override;
  void onOpenEntry() override;
};
