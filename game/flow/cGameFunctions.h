#pragma once
// Game-wide functions shared by the scenes, the event scripts and the
// actors: the player kinds with their resources and sound groups, creating
// and exchanging players, the vehicle parked on the map, requests to the
// player work, hit-point and gauge maxima, the stage-map file tables and
// engine object sequences. They reach the game manager through the current
// application and do nothing, or answer null or a default, without one.
//
// Player kind = character x 3 + form; form 0 is the vehicle, 1 the pilot on
// foot in side view, 2 the pilot on foot in top view; character 2 is the
// guest.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object/QelObject.h"

class QelDTI;
class QelObjParams;
class QelObjSeq;
class cGameManager;
class cPlWork;
class cWork;
struct QelVec3;

using cNameList = std::vector<std::string>;

// ---- Player kinds ----

constexpr int32_t kPlayerKindCount = 9;

struct cPlayerKindInfo {
  // The player class; its type record exists once the class is built.
  const char* className;
  // Appends the kind's package names.
  void (*appendResources)(cNameList& list);
  // Which of the six cockpit HUD layouts the kind uses.
  int32_t hudVariant;
  const char* soundGroup;

  // The class's type record, or null while no such class is registered.
  const QelDTI* type() const;
};

// The kind's row; null outside 0 to 8 (a kind byte from the save may be
// anything), logged once for each such kind.
const cPlayerKindInfo* getPlayerKindInfo(int32_t kind);

// The resources of the three kinds of the kind's character; for the first
// character's vehicle and side pilot also those of kinds 0 and 1.
void getPlayerResources(cNameList& list, int32_t kind);
// The sound groups a map of that area code needs for the kind's character.
void getPlayerSoundGroups(cNameList& list, int32_t kind, uint32_t areaCode);

// A new player work of the kind, made by its class's type record with the
// two spawn values as its first two creation values; null when the kind or
// its class does not exist. The guest information follows the kind.
QelTSharedPointer<cPlWork> createPlayerOfKind(int32_t kind, int32_t spawnValue1, int32_t spawnValue2);
// The other form of the same character: vehicle <-> side pilot (the guest's
// vehicle kind 6 boards pilot 7); null for top pilots and past the table.
QelTSharedPointer<cPlWork> createPartnerPlayer(int32_t kind, int32_t value);

// Sets the player kind for the way a map is entered and shifts the start
// position of a top-view entry on foot by 32 pixels along its facing word
// (-1 left, 1 right, -2 up, anything else down).
void applyMapEntryKind(int32_t kind, uint32_t areaCode, int32_t entryType);
// Ends the current player and puts a new one of (character, form) in its
// place at the exchange point, with its cockpit HUD.
void changePlayer(int32_t character, int32_t form);

// ---- Stage-map files ----

constexpr uint32_t kMapFileCount = 45;
constexpr int32_t kPlanetCount = 9;
constexpr int32_t kPlanetAreaCount = 6;

// The map file of the area number (the low byte of an area code), or null
// past the 45-entry table (logged once for each such number).
const char* getMapFileName(uint32_t areaNumber);
// The hashed name of the area's map file; 0 when the area has none.
uint32_t getMapFileHash(uint32_t areaCode);
// Up to six area codes of the planet, -1 for none; null outside 0 to 8.
const int32_t* getPlanetAreas(int32_t planet);
// Appends the map files of the planet's areas, each replaced by the
// character's own version where it has one.
void getPlanetMapFiles(int32_t planet, int32_t character, cNameList& list);

// The vehicle package of a vehicle type (0 the main tank, 1 and 2 the
// others), and the hashed name of its palette package.
const char* getVehicleOsbName(int32_t type);
uint32_t getVehicleOspHash(int32_t type);

// ---- The player work ----

// The game manager's current player, or null.
cPlWork* getPlayer();
bool isPlayerOnFoot(cWork* work);
bool isPlayerSpecialState(cWork* work);
// The player's maximum hit points for its own kind; 8 for any other work.
int32_t getPlayerMaxHpOf(cWork* work);
// Refits the player's hit control to its record byte and current maximum.
void refreshPlayerHp(cWork* work);
void addPlayerHp(cWork* work, int32_t amount);
// (The player's facing vector: getPlayerFacingVec in game/actor/cActorTargets.h.)
void warpPlayerTo(cWork* work, const QelVec3& position);
// Event-control requests: walk to the position, the two scripted actions.
void requestPlayerWalkTo(cWork* work, const QelVec3& position);
void requestPlayerAction3(cWork* work, const QelVec3& position);
void requestPlayerAction4(cWork* work);
bool isTopPilotControllerDepleted(cWork* work);
// Sets or clears the mask in the game record's ability flags.
void setAbilityFlag(uint32_t mask, bool on);

// Maximum hit points and gauge of a player kind, grown by the items
// collected.
int32_t getPlayerMaxHp(int32_t kind);
int32_t getPlayerMaxGauge(int32_t kind);

// ---- The parked vehicle ----

// The parked-vehicle picture of the recorded character, placed where the
// record says and facing as it says; null without a game manager or kind.
cWork* spawnParkedVehicle();
// Null for a top-view pilot; otherwise the parked vehicle, made when missing.
cWork* getOrSpawnParkedVehicle(cWork* work);
// An on-foot player moves the parked vehicle (made when missing) to the
// position; the record keeps it facing right in the current area.
void moveParkedVehicle(cWork* work, const QelVec3& position);
void getParkedVehiclePos(QelVec3& out);
// A side-view pilot boards its vehicle where it stands.
void enterVehicle(cWork* work);
// Puts a new player on the players' scene layer, makes it the one the game
// and the camera follow and the kind the record holds.
void takeOver(cGameManager& game, cPlWork& player, int32_t kind);

// ---- Object sequences ----

// A sequence of the package (folders dropped from the name), bound to the
// current scene context's graphs and point-sampled. The user value becomes
// its context word and the user buffer the node its transform hangs from.
// It runs once a task takes it as a child.
QelTSharedPointer<QelObjSeq> createObjSeq(const char* packageName, uint32_t userValue, QelObjParams* userBuffer);
