// What the window shows of text sprites: the program booted on the demo
// data, a plain scene in place of the first logo, and a line of text left
// aligned, centred and right aligned on the screen's centre line, in the
// bitmap font and in the outline font, laid out from a HUD element's own
// coroutine as the game's elements do.
#include <string>

#include "game/actor/cHudWork.h"
#include "game/actor/cWorkFunctions.h"
#include "game/events/cTextSprite.h"
#include "game/flow/cScene.h"
#include "tests/game/support/ProgramPicture.h"

namespace {

// Three rows of the text, one per horizontal alignment.
class cTextRows : public cHudWork {
 public:
  cTextRows(int32_t fontKind, const char* text) : mFontKind(fontKind), mText(text) {}
  bool coInitialize(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    for (uint32_t h = 0; h < 3; ++h) {
      cTextSprite* t = createTextSprite(this, nullptr);
      t->mFontKind = mFontKind;
      t->mSize = 12.0f;
      t->mLocalMatrix.setTranslation(QelVec3(0.0f, 40.0f - 40.0f * float(h), 0.0f));
      mLaidOut += t->setText(h, 1, mText) ? 1 : 0;
    }
    QEL_CO_END();
  }
  int32_t mFontKind;
  const char* mText;
  int mLaidOut = 0;
};

class TextSpritePicture : public ProgramPictureTest {
 protected:
  void SetUp() override {
    start(true);
    ASSERT_TRUE(runTo("cSceneLogo", 60));
    ASSERT_TRUE(mEngine->runUntil([&] { return !manager()->fadeOverlay()->mParams.mVisible; }, 60, "the fade-in"));
    manager()->changeScene(&cScene::sDTI, nullptr, 1);
    ASSERT_TRUE(runTo("cScene", 10));
  }
  void TearDown() override {
    if (mRows) mRows->detach(true);
    mRows.reset();
    ProgramPictureTest::TearDown();
  }
  void show(int32_t fontKind) {
    mRows = new cTextRows(fontKind, "Text Sprite 123");
    mRows->attachToLayer(manager()->topScene(), 18);
    mEngine->stepFrames(3);
    EXPECT_EQ(mRows->mLaidOut, 3);
  }
  void expectPicture(const std::string& name) {
    const std::string diff = matchGolden(capture(), "game/events", name);
    EXPECT_TRUE(diff.empty()) << diff;
  }
  QelTSharedPointer<cTextRows> mRows;
};

TEST_F(TextSpritePicture, BitmapFontLeftCentreRight) {
  // English with the application's font choice at start: the bitmap font,
  // named by the language's choice.
  mApp->setLanguage(cApplication::kLanguageEnglish);
  show(cTextSprite::kFontByLanguage);
  expectPicture("text_sprite_bitmap");
}

TEST_F(TextSpritePicture, OutlineFontLeftCentreRight) {
  show(cTextSprite::kFontOutline);
  expectPicture("text_sprite_outline");
}

}  // namespace
