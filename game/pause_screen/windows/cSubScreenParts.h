#pragma once
// What every panel of the pause sub-screen shares: the artwork packages by
// language and character, the colours, sounds and logical keys, and the
// small sequence steps (play from the start, colour, hang on a named node,
// read a node's place) that the panels repeat for every row.
#include <cstdint>

#include "engine/core/math/QelVec3.h"
#include "engine/graphics/objseq/QelObjSeq.h"

class cHudWork;
class cWork;

// Row 0 holds the plain names, rows 1 to 11 the "_En" names. Columns: 0 the
// pilot-set-1 pilot, 1 its vehicle, 2 the pilot-set-2 vehicle, 3 the
// pilot-set-2 pilot, 4 the pilot-set-3 vehicle, 5 the pilot-set-3 pilot.
constexpr int32_t kSubScreenLanguages = 12, kSubScreenColumns = 6;
extern const char* const subScreenPackageTable[kSubScreenLanguages][kSubScreenColumns];
// The column's package for the application's language; a language outside
// the table takes row 0, a column outside it column 0.
const char* subScreenPackage(int32_t column);
int32_t subScreenLanguage();

constexpr const char* kSubPartsPackage = "Sub_Pl01_Parts.osb";
constexpr const char* kSubNamePackage = "GraphicText02.osb";
constexpr const char* kSubIconPackage = "Icon_Weapon.osb";

// RGBA in units of 1/255.
struct SubColor {
  float r, g, b, a;
};
constexpr SubColor kSubFocusIn = {0, 235, 222, 255};     // focused frame, equipped row
constexpr SubColor kSubFocusOut = {0, 113, 239, 255};    // unfocused frame, pilot set 1
constexpr SubColor kSubFocusOutSet2 = {0, 146, 57, 255}; // unfocused frame, pilot set 2
constexpr SubColor kSubPlain = {115, 117, 115, 255};
constexpr SubColor kSubCursor = {255, 255, 255, 255};
constexpr SubColor kSubGuardOut = {165, 0, 0, 255};      // "En_Frame" while unfocused

// Sound labels, played in group 0x8002 at priority 128 by playSubSound.
constexpr uint32_t kSubSoundGroup = 0x8002;
constexpr uint32_t kSubSoundCursor = 0x7381c107u;
constexpr uint32_t kSubSoundDecide = 0xc9433d69u;
constexpr uint32_t kSubSoundPage = 0xa4611583u;
constexpr uint32_t kSubSoundClear = 0x90ecad97u;
constexpr uint32_t kSubSoundRefuse = 0x98fa71cfu;

// Logical keys.
enum SubKey : int32_t {
  kSubKeyPrevPage = 16, kSubKeyNextPage = 17, kSubKeyShortcutL = 18, kSubKeyShortcutR = 19,
  kSubKeyLeft = 22, kSubKeyRight = 23, kSubKeyUp = 24, kSubKeyDown = 25,
  kSubKeyClose = 35, kSubKeyDecide = 36, kSubKeyCancel = 37,
};

// Draw layers.
constexpr int32_t kSubLayerBody = 28, kSubLayerMark = 29, kSubLayerOverlay = 30, kSubLayerText = 31;

// A sequence of the package as a child of the work, hung from the work's
// transform, on the layer; with a track, playing it from its start.
QelObjSeq* makeSubSeq(cWork& owner, const char* package, int32_t layer, uint32_t track = 0, bool visible = true);
// Plays the track from its start with the nodes reset, reusing the player;
// null for a missing sequence or track.
QelObjSeq::QelPlayer* playSubTrack(QelObjSeq* seq, uint32_t track);
void showSubSeq(QelObjSeq* seq, bool shown);
void setSubColor(QelObjSeq* seq, const SubColor& c);
// Hangs the sequence on the node of the holder's current track, the node's
// keys applied first. A node the track does not use leaves the sequence where
// it was and answers false.
bool hangOnNode(QelObjSeq* seq, QelObjSeq* holder, uint32_t node);
// The translation of the node's local matrix (keys applied first); zero for a
// node the track does not use.
QelVec3 subNodeLocalPos(QelObjSeq* holder, uint32_t node);
// The node's world position; zero for a node the track does not use.
QelVec3 subNodeWorldPos(QelObjSeq* holder, uint32_t node);
// Moves the node to the local position (its other transform parts kept).
void setSubNodePos(QelObjSeq* holder, uint32_t node, const QelVec3& at);
// The index of the anchor whose local y lies nearest to y; a later anchor
// wins only when strictly nearer, so a tie keeps the upper row. 0 for none.
int32_t nearestSubAnchor(QelObjSeq* layout, const uint32_t* anchors, int32_t count, float y);
// The cursor rule of the rows: the step, then past the last of `count` to
// the first and before the first to the last; true when it wrapped. With no
// rows the cursor stays 0.
bool stepSubCursor(int8_t& cursor, int32_t step, int32_t count);
bool isSubTrackPlaying(const QelObjSeq* seq, uint32_t track);
// The node of a row: the prefix and the row + 1 in two digits ("s_text01"
// for row 0).
uint32_t subRowNode(const char* prefix, int32_t row);

// A one-shot sound of the sub-screen's group; the handle is let go at once.
void playSubSound(cWork& work, uint32_t label);

// Puts a panel under its host: the host's context word and layer, the last
// child task, hung from the host's transform.
void attachSubPanel(cHudWork& host, cHudWork* panel);
// A new panel of class P with creation values (a, 0, 0, 0) under the host.
template <class P>
P* createSubPanel(cHudWork* host, int32_t a = 0) {
  P* panel = new P(a, 0, 0, 0);
  attachSubPanel(*host, panel);
  return panel;
}
