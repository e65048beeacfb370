#pragma once
// The free functions through which game code reaches the application, the
// current scene, its camera, its display sort, the game in progress (flags,
// area, event sequence) and the random generator.
// Each does nothing, or answers its default, when what it needs is missing.
#include <cstdint>
#include <vector>

class QelObjSeq;
class QelObject;
class QelTaskNode;
class QelWorkBase;
class cApplication;
class cDispRectData;
class cScene;
class cScreenMask;
class cTextSprite;
struct QelVec3;
namespace EvCmdSeq {
class cEventSequence;
}

// The application of the current scene context, or null.
cApplication* getApplication();
// The scene the application has marked current, or null.
cScene* getCurrentScene();
// The current scene's camera position; the zero vector without one.
void getCameraPos(QelVec3& out);
// Minimum x, minimum y, maximum x, maximum y of the 416 by 240 view.
void getCameraViewRect(float out[4]);

// The game manager's event sequence controller, or null.
EvCmdSeq::cEventSequence* getEventSequence();
// The game manager's game flags; nothing, or false, without a game manager.
void setGameFlag(int32_t flag, bool on);
bool checkGameFlag(int32_t flag);
// The current area code (planet in the highest byte, view in the third,
// area number in the lowest) and its parts; 0 without a game manager.
uint32_t getAreaCode();
uint32_t getAreaNumber();
uint32_t getAreaGroup();
// Whether the current area is a top-view one (view byte 1).
bool isAreaCodeType1();

// Whether the current scene context has the task group a new work would
// join; a work made without it would never run.
bool hasSceneTaskGroup(int32_t group);

void addDispSortObjSeq(QelObject* owner, QelObjSeq* seq, float key);
void addDispSortObjSeqLayer(QelObject* owner, QelObjSeq* seq, float key, int32_t layer);
// The follower takes the main sequence's depth.
void setWorkSortParams(QelObject* owner, QelObjSeq* main, QelObjSeq* follower);
void setDispSortRect(QelObject* owner, QelObjSeq* seq, const int32_t rect[4]);
// Appends the rectangle record of every entry of the owner's group that has one.
void getDispRectList(QelObject* owner, std::vector<cDispRectData*>& out);

// A screen mask of the owner at draw layer 31, hanging from the scene's own
// node (the one the camera's node hangs from), with the owner's context word;
// added as the owner's last child. Null without an owner.
cScreenMask* createScreenMask(QelTaskNode* owner);

// A text sprite as the owner's last child, with the owner's context word,
// its transform hanging from the owner's and marked as a HUD's, linked to the
// loaded table of the name's file part (unlinked for null or a table not
// loaded) and sorted in the current scene's display sort. Null without an
// owner.
cTextSprite* createTextSprite(QelWorkBase* owner, const char* tableName);

// The application's generator through the current scene; 0 without one.
uint32_t getRandom();
float randFloat();
