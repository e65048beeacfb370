#pragma once
// A placeholder bootstrap that shows the program works until the game's own
// boot exists: when the data root holds the demo data it starts the sound
// output and a music loop, plays a short cue now and then, and every frame
// clears to a slowly changing colour, draws the stage map scrolling back and
// forth and a moving sprite over it.
#include <cstdint>

#include "engine/core/object/QelSharedInstance.h"
#include "engine/core/object/QelSingleton.h"
#include "engine/graphics/device/QelSGraEng.h"
#include "engine/core/math/QelObjParams.h"
#include "engine/graphics/objseq/QelResObjSeq.h"
#include "engine/graphics/scene/QelSceneGraph.h"
#include "engine/maps/scroll/QelScroll.h"
#include "engine/platform/sound/QelSSoundEng.h"

// Fills the game hooks with the demo's boot and frame functions. Without the
// demo data in the data root they do nothing.
void qelInstallDemoBoot();
// Before the engine starts: true when the data root it will choose holds the
// demo's files. Otherwise a message box names what is missing (also written
// on standard error) and the answer is false.
bool qelCheckDemoData();

// Created by the boot when the demo data is there; torn down with the other
// singletons, before the graphics and sound engines it uses.
class QelDemoBoot : public QelTSingleton<QelDemoBoot> {
 public:
  QelDemoBoot();
  ~QelDemoBoot() override;

  void boot();
  // Starts cues and records the frame's clear and sprite; inside the scene.
  void frame();

  // Frames recorded since the boot.
  uint32_t frames() const { return mFrames; }
  // Where the last recorded frame put the sprite's centre, in back-buffer
  // pixels from the top left, and how wide the sprite was drawn.
  int32_t spriteX() const { return mSpriteX; }
  int32_t spriteY() const { return mSpriteY; }
  static constexpr int32_t kDrawScale = 3;
  // The last recorded clear colour, 0xAARRGGBB.
  uint32_t clearColour() const { return mClearColour; }
  // The stage map, null when its file could not be used. Its view is 416 by
  // 240 pixels in the middle of the back buffer, the map's bottom at the
  // view's bottom.
  QelScroll* stage() const { return mStage.get(); }

 private:
  void createArt();
  void createStage();
  void updateSound();
  void drawStage(int32_t width, int32_t height, float t);

  QelTSharedPointer<QelSGraEng::QelResShader> mShader;
  // The sprite's package and its "diffuse" texture.
  QelResObjSeq::SPtr mSprite;
  QelTSharedPointer<QelSGraEng::QelResTexture> mTexture;
  QelTSharedPointer<QelSGraEng::QelResVB> mVertices;
  QelResScroll::SPtr mStageData;
  QelScroll::SPtr mStage;
  QelSceneGraph::SPtr mStageGraph;
  QelSceneGraph::QelSOPassList::SPtr mStagePasses;
  // The camera the stage's view point is read from.
  QelObjParams mCamera;
  QelTSharedPointer<QelResSoundData> mEffects;
  QelSSoundEng::QelPlayerSPtr mMusic;
  QelSSoundEng::QelPlayerSPtr mSong;
  QelSSoundEng::QelPlayerSPtr mEffect;
  uint32_t mFrames = 0;
  uint32_t mNextCue = 0;
  int32_t mSpriteX = 0;
  int32_t mSpriteY = 0;
  uint32_t mClearColour = 0;
};
