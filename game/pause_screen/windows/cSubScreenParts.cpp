/*
 * Supplies the sub-screen panels with package names and with small steps on sequences and their
 * nodes. A panel picks a package by column, builds sequences with makeSubSeq, then plays, colours
 * and hangs them on nodes found by hashed name. The sequence helpers accept a null sequence or
 * holder and do nothing or return a neutral value, so a panel need not test each result. Node
 * lookups go through the holder's current track, so that track has to be playing before anything
 * is hung on it or measured.
 */
#include "game/pause_screen/windows/cSubScreenParts.h"

#include <cmath>
#include <cstdio>

#include "engine/core/text/QelHashName.h"
#include "game/actor/cHudWork.h"
#include "game/actor/cWorkFunctions.h"
#include "game/flow/cApplication.h"

#define QEL_SUB_EN_ROW                                                                                     \
  {"Sub_Pl01_Dorran_En.osb", "Sub_Pl01_G-Vantor_En.osb", "Sub_Pl02_Omelle_En.osb", "Sub_Pl02_Lisme_En.osb", \
   "Sub_Pl03_GiantPibbo_En.osb", "Sub_Pl03_Skalre_En.osb"}
// The dimensions are fixed, so a row or name left out would become a null pointer instead of
// failing to compile.
const char* const subScreenPackageTable[kSubScreenLanguages][kSubScreenColumns] = {
    {"Sub_Pl01_Dorran.osb", "Sub_Pl01_G-Vantor.osb", "Sub_Pl02_Omelle.osb", "Sub_Pl02_Lisme.osb",
     "Sub_Pl03_GiantPibbo.osb", "Sub_Pl03_Skalre.osb"},
    QEL_SUB_EN_ROW, QEL_SUB_EN_ROW, QEL_SUB_EN_ROW, QEL_SUB_EN_ROW, QEL_SUB_EN_ROW, QEL_SUB_EN_ROW,
    QEL_SUB_EN_ROW, QEL_SUB_EN_ROW, QEL_SUB_EN_ROW, QEL_SUB_EN_ROW, QEL_SUB_EN_ROW,
};
#undef QEL_SUB_EN_ROW

int32_t subScreenLanguage() {
  const cApplication* app = getApplication();
  const int32_t language = app ? app->getLanguage() : 0;
  return language >= 0 && language < kSubScreenLanguages ? language : 0;
}

const char* subScreenPackage(int32_t column) {
  if (column < 0 || column >= kSubScreenColumns) column = 0;
  return subScreenPackageTable[subScreenLanguage()][column];
}

QelObjSeq* makeSubSeq(cWork& owner, const char* package, int32_t layer, uint32_t track, bool visible) {
  QelObjSeq* seq = owner.createObjSeq(package, nullptr, false);
  if (!seq) return nullptr;
  seq->setLayer(layer);
  if (track != 0) playSubTrack(seq, track);
  seq->mParams.mVisible = visible ? 1 : 0;
  return seq;
}

QelObjSeq::QelPlayer* playSubTrack(QelObjSeq* seq, uint32_t track) {
  return seq ? seq->playTrack(track, "main", true, 0.0f) : nullptr;
}

void showSubSeq(QelObjSeq* seq, bool shown) {
  if (seq) seq->mParams.mVisible = shown ? 1 : 0;
}

// The channels are scaled but not clamped: 0, 113, 239, 255 becomes about 0, 0.44, 0.94, 1.
void setSubColor(QelObjSeq* seq, const SubColor& c) {
  if (!seq) return;
  float* f = seq->mParams.mLocalColor;
  f[0] = c.r / 255.0f;
  f[1] = c.g / 255.0f;
  f[2] = c.b / 255.0f;
  f[3] = c.a / 255.0f;
}

bool hangOnNode(QelObjSeq* seq, QelObjSeq* holder, uint32_t node) {
  if (!seq || !holder) return false;
  QelObjSeq::QelNode* n = holder->findNode(node, true);
  if (!n) return false;
  // The link is the address of data inside the holder's node, so it holds only as long as that
  // node exists.
  seq->mParams.mParent = &n->mParams;
  return true;
}

QelVec3 subNodeLocalPos(QelObjSeq* holder, uint32_t node) {
  QelObjSeq::QelNode* n = holder ? holder->findNode(node, true) : nullptr;
  if (!n) return QelVec3();
  // Elements 12 to 14 of the matrix are its translation.
  const QelMatrix& m = n->mParams.mLocalMatrix;
  return QelVec3(m[12], m[13], m[14]);
}

QelVec3 subNodeWorldPos(QelObjSeq* holder, uint32_t node) {
  QelObjSeq::QelNode* n = holder ? holder->findNode(node, true) : nullptr;
  if (!n) return QelVec3();
  const QelMatrix& m = n->mParams.getWorldMatrix();
  return QelVec3(m[12], m[13], m[14]);
}

void setSubNodePos(QelObjSeq* holder, uint32_t node, const QelVec3& at) {
  QelObjSeq::QelNode* n = holder ? holder->findNode(node, true) : nullptr;
  if (!n) return;
  n->mParams.mLocalMatrix.setElement(12, at.x);
  n->mParams.mLocalMatrix.setElement(13, at.y);
  n->mParams.mLocalMatrix.setElement(14, at.z);
}

// An anchor whose node is missing counts as y 0, because subNodeLocalPos returns zero for it, and
// may win on that basis. For anchors at 100, 60 and 20 and y 80, the first two are both 20 away
// and index 0 is kept.
int32_t nearestSubAnchor(QelObjSeq* layout, const uint32_t* anchors, int32_t count, float y) {
  int32_t best = 0;
  float bestDistance = 0.0f;
  for (int32_t i = 0; i < count; ++i) {
    const float d = std::fabs(y - subNodeLocalPos(layout, anchors[i]).y);
    if (i == 0 || d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

// Wrapping goes to the end line and does not carry the remainder: cursor 3 with step 3 and count 5
// gives 0, not 1. A step of -1 from 0 gives 4. A count of 0 also reports a wrap.
bool stepSubCursor(int8_t& cursor, int32_t step, int32_t count) {
  int32_t c = cursor + step;
  bool wrapped = false;
  if (c >= count) {
    c = 0;
    wrapped = true;
  }
  if (c < 0) {
    c = count > 0 ? count - 1 : 0;
    wrapped = true;
  }
  cursor = static_cast<int8_t>(c);
  return wrapped;
}

bool isSubTrackPlaying(const QelObjSeq* seq, uint32_t track) {
  // Only the presence of a player and its track are tested, not how far the track has run.
  return seq && seq->player() && seq->trackHash() == track;
}

// The task link and the transform link are separate, and both are needed. In createSubPanel this
// runs after the panel's constructor, so constructor code cannot yet rely on the host's context
// word or layer.
void attachSubPanel(cHudWork& host, cHudWork* panel) {
  panel->setContextWord(host.getContextWord());
  panel->mLayerIndex = host.mLayerIndex;
  host.addChild(panel);
  panel->QelObjParams::mParent = &host;
}

void playSubSound(cWork& work, uint32_t label) {
  cWork::SoundSPtr sound;
  work.playSound(sound, label, kSubSoundGroup, 0.0f, cWork::kSoundPriority);
}

uint32_t subRowNode(const char* prefix, int32_t row) {
  char name[48];
  // Names longer than 47 characters would be cut and hash to a different node.
  std::snprintf(name, sizeof name, "%s%02d", prefix, row + 1);
  return hashName(name);
}
