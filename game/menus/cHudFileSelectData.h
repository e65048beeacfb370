#pragma once
// The file select's panel of one save slot's contents: the area reached,
// the play time, the keys, the pilot's portrait and titles, the weapon and
// item icons its flags unlock, the life, gun-level and special gauges and
// the mode markers; a slot without a save shows "NoData" alone. Every
// sprite has its own palette and is listed, so the panel dims and fades
// them together.
#include <cstdint>
#include <vector>

#include "game/menus/cHudFileSelect.h"
#include "game/menus/cSeqPaletteAnimeData.h"

class cHudTextBase;
struct QelVec3;

class cHudFileSelect::cHudFileSelectData : public cHudWork {
  QEL_DECLARE_DTI(cHudFileSelectData)
 public:
  using SPtr = QelTSharedPointer<cHudFileSelectData>;
  // An icon and the game flag that unlocks it (kAlways: always shown).
  struct Icon {
    const char* track;
    int32_t flag;
  };
  static constexpr int32_t kAlways = 860;
  static constexpr int32_t kLastArea = 8;
  enum Text { kAreaText, kTimeCaption, kTimeValue, kKeyCaption, kTextCount };

  cHudFileSelectData() : cHudFileSelectData(0, 0, 0, 0) {}
  // The fourth spawn integer is the panel's layer.
  cHudFileSelectData(int32_t a, int32_t b, int32_t c, int32_t layer);
  ~cHudFileSelectData() override;

  // The screen's window sequence, whose nodes place the sprites.
  void setWindow(QelObjSeq* window);
  // Throws the previous contents away and shows the slot's; a slot outside
  // the file select's 18 shows "NoData". Nothing without a save image.
  void showSlotData(int32_t slot);
  void setPalette(int32_t scheme);
  // Whether the save slot (0 to 17) holds a save.
  static bool slotHasData(int32_t slot);

  bool coMain(QEL_CO_PARAMS) override;
  bool coFadeIn(QEL_CO_PARAMS) override;
  bool coFadeOut(QEL_CO_PARAMS) override;

  QelObjSeq* emptyMarker() const { return mEmpty.get(); }
  QelObjSeq* areaPicture() const { return mAreaPicture.get(); }
  QelObjSeq* statusTitle() const { return mStatusTitle.get(); }
  uint32_t statusTitleGroup() const { return mStatusGroup; }
  const std::vector<QelTSharedPointer<QelObjSeq>>& titles() const { return mTitles; }
  const std::vector<QelTSharedPointer<QelObjSeq>>& icons() const { return mIcons; }
  const std::vector<QelTSharedPointer<QelObjSeq>>& gauges() const { return mGauges; }
  const std::vector<QelTSharedPointer<QelObjSeq>>& cells() const { return mCells; }
  cHudTextBase* text(Text t) const { return mTexts[t].get(); }
  const cSeqPaletteAnimeDataListControl& palettes() const { return mPalettes; }

 private:
  struct QelCoArgscoFadePanel : QelTask::QelCoArgs {
    explicit QelCoArgscoFadePanel(uint32_t anime = 0) : anime(anime) {}
    uint32_t anime;
  };
  bool coFadePanel(QEL_CO_PARAMS);

  void clear();
  void drawRecord(const uint8_t* summary, const uint8_t* flags, const uint8_t* status);
  QelObjSeq* makeSprite(const char* package, const char* track, const char* group);
  QelObjSeq* addAt(std::vector<QelTSharedPointer<QelObjSeq>>& list, const char* package, const char* track,
                   const char* group, const QelVec3& at);
  void addIconRow(const char* package, const char* group, const Icon* table, size_t count, const char* prefix);
  void addExtraIcons();
  void addLifeCells(const char* package, const char* group, const char* node, const char* single,
                    const char* doubled, uint8_t count);
  void addSpecialGauge(const char* package, const char* group);
  cHudTextBase* addText(Text t, float x, float y);
  QelVec3 nodePos(const char* name) const;
  bool flag(int32_t n) const;

  cSeqPaletteAnimeDataListControl mPalettes;
  QelTSharedPointer<QelObjSeq> mEmpty;
  QelTSharedPointer<QelObjSeq> mAreaPicture;
  std::vector<QelTSharedPointer<QelObjSeq>> mTitles, mIcons, mGauges, mCells;
  QelTSharedPointer<QelObjSeq> mStatusTitle;
  uint32_t mStatusGroup = 0;
  QelTSharedPointer<cHudTextBase> mTexts[kTextCount];
  QelTWeakPointer<QelObjSeq> mWindow;
  // The record being drawn.
  const uint8_t* mSummary = nullptr;
  const uint8_t* mFlags = nullptr;
  int32_t mLayer = 0;
};
