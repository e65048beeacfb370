#pragma once
// The item message: a popup without choices that runs itself. It shows one
// label of "txt_item_get.tb2" on layer 20 under a menu pause (the scene's
// layers 0 to 30 but 20 and the hit engine stop), waits for decide or
// cancel, closes and ends. Only one exists at a time.
#include "engine/platform/resource/QelResObject.h"
#include "game/menus/cHudPopupWindow.h"

class cHudMessageWindow : public cHudPopupWindow {
  QEL_DECLARE_DTI(cHudMessageWindow)
 public:
  using SPtr = QelTSharedPointer<cHudMessageWindow>;
  static constexpr const char* kTable = "txt_item_get.tb2";
  static constexpr int32_t kDrawLayer = 28;
  static constexpr int32_t kSceneLayer = 20;

  cHudMessageWindow() : cHudMessageWindow(1, 0, 0, 0) {}
  cHudMessageWindow(int32_t a, int32_t b, int32_t c, int32_t d) : cHudPopupWindow(a, b, c, d) {}

  // Null while a message window exists. The table is loaded at once when
  // no one holds it (waited for, never spun on); a table that cannot be read
  // shows an empty message, and the window still runs.
  static cHudMessageWindow* create(const char* label);
  static bool isOpen();
  // The one that exists, or null.
  static cHudMessageWindow* current();

  bool coMain(QEL_CO_PARAMS) override;

 private:
  // Held while the window lives when it loaded the table itself.
  QelResObject::SPtr mTable;
};
