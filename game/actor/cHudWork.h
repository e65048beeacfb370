#pragma once
// The base of every element of the heads-up display, the menus, the message
// windows and the pause sub-screen: a work without hit shapes on one of the
// scene's layer tasks, in screen space. Its main thread runs the element's
// initialisation and then its body; fades play a palette animation on a
// linked sequence while a busy flag tells callers to wait.
#include <cstdint>

#include "engine/core/text/QelString.h"
#include "engine/maps/palette/QelPaletteAnimePlayer.h"
#include "game/actor/cWork.h"

class QelObjSeq;
class cScene;

class cHudWork : public cWork {
  QEL_DECLARE_DTI(cHudWork)
 public:
  using SPtr = QelTSharedPointer<cHudWork>;

  struct QelCoArgscoFadeRun : QelTask::QelCoArgs {
    explicit QelCoArgscoFadeRun(uint32_t anime = 0) : anime(anime) {}
    uint32_t anime;
  };

  cHudWork() : cHudWork(0, 0, 0, 0, 0) {}
  // The user word goes to the task node's user word, which effects
  // spawned for the element take over.
  cHudWork(int32_t a, int32_t b, int32_t c, int32_t d, int32_t userWord = 0);
  ~cHudWork() override;

  // Puts the element last on the layer task of the scene's context (the
  // current scene when null) and hangs it from the node the camera's node
  // hangs from, so it does not follow the camera; from the layer task's node
  // when the camera's node has no parent. Without a scene nothing happens.
  void attachToLayer(cScene* scene, int32_t layer);
  using QelWorkBase::attachToLayer;
  // Links the sequence whose palette the fades animate (null: none) and
  // gives it a private palette, so the fades recolour no other user of it.
  void setFadePalette(QelObjSeq* seq, uint32_t groupHash, uint32_t fadeInHash, uint32_t fadeOutHash);

  // Each sets the busy flag and starts its fade coroutine at the priority
  // key; a fade already running is not stopped, and whichever fade ends
  // first clears the flag.
  virtual void startFadeIn(int32_t priority);
  virtual void startFadeOut(int32_t priority);
  virtual bool isFading() { return mFading; }
  // Ends at once.
  virtual bool coInitialize(QEL_CO_PARAMS);
  // Waits for ever.
  virtual bool coMain(QEL_CO_PARAMS);
  virtual bool coFadeIn(QEL_CO_PARAMS);
  virtual bool coFadeOut(QEL_CO_PARAMS);

  // The action change of HUD elements: ends the coroutines of the action
  // buckets (128 and 384), records the coroutine's hashed name as the
  // current action and starts it at 128, so that it runs this same frame
  // when called from an earlier bucket.
  static constexpr uint32_t kActionPriority = 128;
  static constexpr uint32_t kSecondActionPriority = 384;
  void changeAction(Coroutine coroutine, uint32_t nameHash);
  template <class C>
  void changeAction(bool (C::*coroutine)(QEL_CO_PARAMS), uint32_t nameHash) {
    changeAction(static_cast<Coroutine>(coroutine), nameHash);
  }
  // Ends the action buckets and clears the current action.
  void stopAction();
  // A one-shot sound of the game group at priority 128; the handle is let
  // go at once.
  void playHudSound(uint32_t label);

  // coInitialize, then coMain, as calls of the main thread; then it ends.
  bool main(QEL_CO_PARAMS) override;

  QelString mTrackName;
  QelTWeakPointer<QelObjSeq> mFadeSeq;
  uint32_t mFadeGroup = 0;
  uint32_t mFadeInAnime = 0;
  uint32_t mFadeOutAnime = 0;
  QelPaletteAnimePlayer::SPtr mFadePlayer;
  bool mFading = false;

 private:
  // Plays the animation on the linked sequence until it has finished; on
  // any end (finished, stopped, or with the element) the flag is cleared
  // and the player let go.
  bool coFadeRun(QEL_CO_PARAMS);
};

// True when a display rectangle of a visible work of the player or enemy
// group overlaps the rectangle, whose x and y are relative to the camera.
// False without an application or game manager.
bool isRectOverWorkSprites(float x, float y, float width, float height);
