/*
 * Gives tests a small player with its own package, body sequence and hit points. PlayerSceneTest
 * files the package built by playerPackage before the scene starts, because setUp loads the body
 * from it on the player's first frame. After that each main coroutine does one step a frame,
 * either checking the floor damage or walking.
 */
#include "tests/game/support/TestPlayer.h"

namespace playertest {

qelosbwriter::Package playerPackage() {
  namespace w = qelosbwriter;
  w::Package p = w::whiteQuadPackage(16, true);
  p.paletteRows = 1;
  p.palette.assign(size_t{256} * 4, 0);
  p.paletteGroups = {{kGroup, 0, 0, 1, {kWaitColour, kDamageColour}, {{kWait, 0, {{0, 1}}}, {kDamage, 0, {{1, 1}}}}}};
  p.cellRects = {{{}, {{0, 0, 16, 16, 0}}}};
  w::Node body;
  body.name = "body";
  // The three keys hold the same value, 0, so the body's cell does not change along the track.
  body.tracks = {{w::kCell, {{0, w::kStep, 0}, {60, w::kStep, 0}, {61, w::kStep, 0}}}};
  p.tracks.push_back(w::Track{"main", 60, {body}});
  return p;
}

}  // namespace playertest

int32_t cTestPlayer::getViewType() { return view; }

// Null without a game manager; setUp then starts from 8 hit points instead of the record byte.
uint8_t* cTestPlayer::getHpRef() {
  cGameManager* gm = getGameManager();
  return gm != nullptr ? &gm->mGameRecord[form == kVehicle ? kRecordVehicleHp : kRecordPilotHp] : nullptr;
}

bool cTestPlayer::main(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  setUp();
  for (;;) {
    checkFloorDamage();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

void cTestPlayer::setUp() {
  body.loadWithHitParams(playertest::kPackage, this, 18, true);
  body.play(hashName("main"));
  if (QelObjSeq* seq = body.get()) seq->clonePalette();
  mSubObjSeq = body.get();
  mBlinkPaletteGroup = playertest::kGroup;
  playDamageBlink(playertest::kPackage);
  const uint8_t* hp = getHpRef();
  setHp(hp != nullptr ? *hp : 8, getMaxHp(kOwnKind));
}

// Joins four bytes, lowest first: 0x11, 0, 0, 0xff gives 0xff000011, the value of kWaitColour.
uint32_t cTestPlayer::shownColour() {
  QelObjSeq* seq = mDamageBlink ? mDamageBlink->mSeq.get() : nullptr;
  if (seq == nullptr || seq->paletteAnimes().empty()) return 0;
  const uint8_t* p = seq->paletteAnimes().back()->palette();
  return p != nullptr ? static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16 | uint32_t{p[3]} << 24) : 0;
}

bool cTopWalker::main(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  setUp();
  for (;;) {
    walk();
    QEL_CO_YIELD();
  }
  QEL_CO_END();
}

// Opposite keys cancel out, and a diagonal moves 1.5 on each axis, about 2.1 pixels in all.
void cTopWalker::walk() {
  QelVec3& p = mObjController.mPosition;
  if (isKeyHold(kKeyMultiRight)) p.x += 1.5f;
  if (isKeyHold(kKeyMultiLeft)) p.x -= 1.5f;
  if (isKeyHold(kKeyMultiUp)) p.y += 1.5f;
  if (isKeyHold(kKeyMultiDown)) p.y -= 1.5f;
}

void PlayerSceneTest::SetUp() {
  GameTest::SetUp();
  addPackage(playertest::kPackage, playertest::playerPackage());
  startScene();
  frames(1);
}

cTestPlayer* PlayerSceneTest::player(cTestPlayer::Form form, const QelVec3& at, uint8_t kind, int32_t view) {
  cTestPlayer* p = place(new cTestPlayer(form, kind, view), 5);
  if (cGameManager* gm = getGameManager()) gm->setPlayer(p);
  cPlWork::cLandingInfo info;
  info.position = at;
  p->findLandingPos(info);
  return p;
}
