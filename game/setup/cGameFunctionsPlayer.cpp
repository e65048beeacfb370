// The game-wide functions on the player work that know the player families:
// creating and exchanging players, their maxima by the items collected,
// requests and queries, and the vehicle parked on the map. Declared with the
// game's functions (game/flow/cGameFunctions.h).
#include <algorithm>

#include "game/actor/cPlWork.h"
#include "game/actor/cPlayerInformationBase.h"
#include "game/actor/cWorkDTI.h"
#include "game/actor/cWorkFunctions.h"
#include "game/effects/cEffWorkMA.h"
#include "game/flow/cGameFunctions.h"
#include "game/flow/cGameManager.h"
#include "game/flow/cScene.h"
#include "game/flow/cTaskCamera.h"
#include "game/gimmicks/cItem00Info.h"
#include "game/hud/cHudPLBooter.h"
#include "game/players/cPlSMABase.h"
#include "game/players/cPlTHumanBase.h"

namespace {

constexpr int32_t kVehicleForm = 0, kSidePilotForm = 1, kTopPilotForm = 2;
constexpr int32_t kGuestCharacter = 2;
// Players are put on this layer of the scene.
constexpr int32_t kPlayerLayer = 4;
// Where changePlayer puts the new player down.
constexpr float kExchangeX = 17185.0f, kExchangeY = 272.0f;
// The landing info's kind word of every placement here.
constexpr int32_t kLandingKind = 9;

// The player kinds keep their kind in the low byte of the definition word.
int32_t kindOf(const cPlWork& player) { return static_cast<int32_t>(player.mWorkDef & 0xff); }
int32_t formOf(const cPlWork& player) { return kindOf(player) % 3; }

// Item kinds (of item type 0) that raise the maxima.
constexpr int32_t kHpItem = 8, kOmelleHpItem = 31, kGaugeItem = 32;

bool isMainCharacterOrGuest(int32_t kind) { return (kind >= 0 && kind <= 2) || (kind >= 6 && kind <= 8); }

// The value a player hands on to the one that takes its place.
int32_t& carriedValue(cPlWork& player) { return player.mSpareWord2; }

void land(cPlWork& player, const QelVec3& position, bool facesLeft) {
  cPlWork::cLandingInfo info;
  info.kind = kLandingKind;
  info.position = position;
  info.direction = facesLeft ? -1.0f : 1.0f;
  player.findLandingPos(info);
}

void sendEvent(cWork* work, int32_t type, const QelVec3& position) {
  cPlWork* player = cPlWork::dtiCast(work);
  if (player == nullptr) return;
  cPlEventData data;
  data.mType = type;
  data.mPosition = position;
  player->setEventData(data);
}

}  // namespace

// ---- Maxima ----

int32_t getPlayerMaxHp(int32_t kind) {
  if (isMainCharacterOrGuest(kind)) return 8 + cItem00Info::current()->countCollected(kHpItem);
  if (kind == 3) return 8 + 2 * cItem00Info::current()->countCollected(kOmelleHpItem);
  return 8;
}

int32_t getPlayerMaxGauge(int32_t kind) {
  if (kind >= 3 && kind <= 5) return 8;
  if (isMainCharacterOrGuest(kind)) return 100 + 20 * cItem00Info::current()->countCollected(kGaugeItem);
  return 100;
}

// ---- Creating and exchanging players ----

cPlWork::SPtr createPlayerOfKind(int32_t kind, int32_t spawnValue1, int32_t spawnValue2) {
  const cPlayerKindInfo* row = getPlayerKindInfo(kind);
  if (row == nullptr) return {};
  cGameManager* game = getGameManager();
  if (game != nullptr) game->setGuestInfo(kind);
  // The spawn values are the work's first two creation integers.
  const cWorkDTI* type = cWorkDTI::from(row->type());
  cWork* made = type != nullptr ? type->create(spawnValue1, spawnValue2, 0, 0) : nullptr;
  cPlWork::SPtr player(cPlWork::dtiCast(made));
  if (!player) {
    // Made with no reference yet: nothing else holds it.
    delete made;
    return {};
  }
  if (game != nullptr) game->setGuestInfoPlayer(player.get());
  return player;
}

cPlWork::SPtr createPartnerPlayer(int32_t kind, int32_t value) {
  if (kind < 0 || kind == 2 || kind == 5 || kind > 7) return {};
  const int32_t partner = kind % 3 == kVehicleForm ? kind + 1 : kind - 1;
  return createPlayerOfKind(partner, 1, value);
}

void changePlayer(int32_t character, int32_t form) {
  cGameManager* game = getGameManager();
  if (game == nullptr) return;
  bool facesLeft = false;
  int32_t carried = 0;
  if (cPlWork* old = getPlayer()) {
    facesLeft = old->isFacingLeft();
    carried = carriedValue(*old);
    old->requestRemove();
    game->setPlayer(nullptr);
  }
  const int32_t kind = character * 3 + form;
  game->setPlayerKind(kind);
  cPlWork::SPtr player = createPlayerOfKind(kind, 0, 0);
  if (!player) return;
  land(*player, QelVec3(kExchangeX, kExchangeY, 0.0f), facesLeft);
  carriedValue(*player) = carried;
  cHudPLBooter::cBootParam boot;
  if (cHudPLBooter::cBootParam::fromPlayerKind(kind, true, boot)) boot.setCurrent();
  takeOver(*game, *player, kind);
}

// ---- The player work ----

cPlWork* getPlayer() {
  cGameManager* game = getGameManager();
  return game != nullptr ? cPlWork::dtiCast(game->getPlayer()) : nullptr;
}

bool isPlayerOnFoot(cWork* work) {
  cPlWork* player = cPlWork::dtiCast(work);
  return player != nullptr && formOf(*player) != kVehicleForm;
}

bool isPlayerSpecialState(cWork* work) {
  if (cPlSMABase* vehicle = cPlSMABase::dtiCast(work)) return vehicle->hasState(cPlSMABase::kStateWallCling);
  cPlWork* player = cPlWork::dtiCast(work);
  if (player == nullptr || kindOf(*player) / 3 != kGuestCharacter) return false;
  cPlSkarleInformation* guest = cPlSkarleInformation::getInstance();
  return guest != nullptr && guest->isSpecialActionState();
}

int32_t getPlayerMaxHpOf(cWork* work) {
  cPlWork* player = cPlWork::dtiCast(work);
  return player != nullptr ? player->getMaxHp(cPlWork::kOwnKind) : 8;
}

void refreshPlayerHp(cWork* work) {
  cPlWork* player = cPlWork::dtiCast(work);
  if (player == nullptr) return;
  // Without a game record there is no byte to take the hit points from.
  const uint8_t* hp = player->getHpRef();
  if (hp != nullptr) player->setHp(*hp, player->getMaxHp(cPlWork::kOwnKind));
}

void addPlayerHp(cWork* work, int32_t amount) {
  cPlWork* player = cPlWork::dtiCast(work);
  if (player == nullptr) return;
  player->addHp(amount);
  // The record byte moves by at most a byte's range, never wrapped round.
  player->addGauge(static_cast<int8_t>(std::clamp(amount, -128, 127)));
}

void warpPlayerTo(cWork* work, const QelVec3& position) {
  cPlWork* player = cPlWork::dtiCast(work);
  if (player == nullptr) return;
  player->setPosition(position.x, position.y, position.z);
  player->resetSpecialTimer();
}

void requestPlayerWalkTo(cWork* work, const QelVec3& position) { sendEvent(work, cPlEventData::kWalkTo, position); }
void requestPlayerAction3(cWork* work, const QelVec3& position) { sendEvent(work, cPlEventData::kActionAt, position); }
void requestPlayerAction4(cWork* work) { sendEvent(work, cPlEventData::kAction, QelVec3()); }

// A top-view pilot under game flag 317 whose energy guard's timer has run
// out.
bool isTopPilotControllerDepleted(cWork* work) {
  cPlTHumanBase* pilot = cPlTHumanBase::dtiCast(work);
  cGameManager* game = getGameManager();
  return pilot != nullptr && game != nullptr && game->isGameFlag(317) && pilot->mEnergyGuard &&
         pilot->mEnergyGuard->mTimer <= 0.0f;
}

// ---- The parked vehicle ----

cWork* spawnParkedVehicle() {
  cGameManager* game = getGameManager();
  if (game == nullptr || getPlayerKindInfo(game->playerKind()) == nullptr) return nullptr;
  cEffWorkMA* vehicle = cEffWorkMA::create(nullptr, game->playerKind() / 3, 1.0f);
  if (vehicle == nullptr) return nullptr;
  game->setParkedVehicleWork(vehicle);
  QelVec3 pos;
  game->getParkedVehiclePos(pos);
  vehicle->setPosition(pos.x, pos.y, pos.z);
  vehicle->setDirection(game->recordByte(cGameManager::kRecParkLeft) != 0 ? cActWork::kDirLeft : cActWork::kDirRight);
  return vehicle;
}

cWork* getOrSpawnParkedVehicle(cWork* work) {
  cPlWork* player = cPlWork::dtiCast(work);
  if (player != nullptr && formOf(*player) == kTopPilotForm) return nullptr;
  cGameManager* game = getGameManager();
  if (game == nullptr) return nullptr;
  if (cWork* parked = game->getParkedVehicle()) return parked;
  return spawnParkedVehicle();
}

void moveParkedVehicle(cWork* work, const QelVec3& position) {
  cGameManager* game = getGameManager();
  if (game == nullptr || !isPlayerOnFoot(work)) return;
  cWork* parked = game->getParkedVehicle();
  if (parked == nullptr) parked = spawnParkedVehicle();
  if (cActWork* vehicle = cActWork::dtiCast(parked)) {
    vehicle->setPosition(position.x, position.y, position.z);
    vehicle->setDirection(cActWork::kDirRight);
  }
  game->setParkedVehicle(position.x, position.y, position.z, 0, game->getAreaCode());
}

void getParkedVehiclePos(QelVec3& out) {
  cGameManager* game = getGameManager();
  if (game != nullptr) game->getParkedVehiclePos(out);
  else out = QelVec3();
}

void takeOver(cGameManager& game, cPlWork& player, int32_t kind) {
  player.attachToLayer(kPlayerLayer, nullptr);
  if (cWorkGroup* players = game.getWorkGroup(cWorkGroup::kPlayers)) players->add(&player);
  game.setPlayer(&player);
  game.setPlayerKind(kind);
  if (cScene* scene = ::getCurrentScene())
    if (cTaskCamera* camera = scene->getCamera()) camera->mFollow[0] = &player;
}

void enterVehicle(cWork* work) {
  cPlWork* pilot = cPlWork::dtiCast(work);
  cGameManager* game = getGameManager();
  if (pilot == nullptr || game == nullptr || formOf(*pilot) != kSidePilotForm) return;
  cPlWork::SPtr vehicle = createPartnerPlayer(kindOf(*pilot), 0);
  if (!vehicle) return;
  QelVec3 at;
  pilot->getPosition(at);
  land(*vehicle, at, game->recordByte(cGameManager::kRecParkLeft) != 0);
  carriedValue(*vehicle) = carriedValue(*pilot);
  vehicle->mKeyMode = pilot->mKeyMode;
  // The parked vehicle carries the SP-exhausted mark over to the one that
  // boards it.
  const cEffWorkMA* parked = cEffWorkMA::dtiCast(game->getParkedVehicle());
  cPlSMABase* driven = cPlSMABase::dtiCast(vehicle.get());
  if (parked != nullptr && parked->mSystemCrash && driven != nullptr) driven->mStateFlags |= cPlSMABase::kStateSpExhausted;
  game->endParkedVehicle();
  takeOver(*game, *vehicle, kindOf(*pilot) - 1);
}
