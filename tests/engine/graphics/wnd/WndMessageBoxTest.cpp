// The message box and view windows: what the box looks like and answers,
// and how views aim their cameras at the back buffer.
#include <cmath>
#include <cstdlib>

#include "engine/graphics/device/QelGfxDevice.h"
#include "engine/graphics/wnd/QelMessageBox.h"
#include "engine/graphics/wnd/QelWndButton.h"
#include "engine/graphics/wnd/QelWndFrame.h"
#include "engine/graphics/wnd/QelWndHandler.h"
#include "engine/platform/input/QelSInputEng.h"
#include "port/gpu/testing/QelPng.h"
#include "tests/engine/graphics/wnd/WndTestEnv.h"

namespace {

using WndMessageBoxTest = WndTest;

// The directory handed to the golden image comparison. The environment variable wins when it is
// set; otherwise a folder under the build directory is used, its path joined at compile time.
std::string actualDir() {
  const char* tmp = std::getenv("QEL_TEST_TMP");
  return tmp != nullptr ? tmp : QEL_BINARY_DIR "/testtmp";
}

// Records the answer the pressed button's name gives.
class Answer : public QelWnd::QelHandler {
 public:
  // Only the pointer is kept, so the string must still exist whenever a button issues its command.
  explicit Answer(std::string* out) : mOut(out) {}
  // Each command overwrites the last answer, and a string that is still empty means that no button
  // has answered.
  void onCommand(QelWnd* w, int32_t) override { *mOut = w->mName.c_str(); }

 private:
  std::string* mOut;
};

// Builds windows, so the tests call it inside inFrame. Each button gets its own handler, and all
// of them write to the same string.
std::unique_ptr<QelMessageBox> openBox(std::string* answer) {
  auto box = std::make_unique<QelMessageBox>(QelString("Confirm"), QelString("Quit the game?"));
  for (QelWnd* b : box->viewHandler()->mButtons) b->addHandler(new Answer(answer));
  return box;
}

TEST_F(WndMessageBoxTest, TheBoxRendersTheGoldenFrame) {
  // The image is compared with a stored one, so the back buffer's size has to be fixed before the
  // box is built.
  resize(800, 450);
  std::unique_ptr<QelMessageBox> box;
  std::string answer;
  inFrame([&] { box = openBox(&answer); });
  mEngine->stepFrames(2);
  QelGpuImage img;
  // An assertion that stops the test, because without a capture there are no pixels to compare.
  ASSERT_TRUE(qelGpuSucceeded(QelSGraEng::getInstance()->device().mDevice->capture(nullptr, img)));
  const std::string diff = qelMatchGolden(QEL_SOURCE_DIR "/tests/golden/engine/graphics/wnd", actualDir(),
                                          "message_box", img.width, img.height, img.pixels);
  EXPECT_TRUE(diff.empty()) << diff;
}

TEST_F(WndMessageBoxTest, TheBoxHasTheDefaultSkinsGeometryAndAFixedHiddenCloseFrame) {
  std::unique_ptr<QelMessageBox> box;
  std::string answer;
  inFrame([&] { box = openBox(&answer); });
  const auto& buttons = box->viewHandler()->mButtons;
  ASSERT_EQ(buttons.size(), 2u);
  // The buttons are direct children of the frame, which is how the test reaches it; the cast
  // itself checks nothing.
  auto* frame = static_cast<QelWndFrame*>(buttons[0]->parentWnd());
  EXPECT_FLOAT_EQ(box->viewHandler()->mScale, 2.0f / 3.0f);
  EXPECT_FLOAT_EQ(frame->mWidth, 600.0f);
  // A lower bound only, about 166.67 at this scale.
  EXPECT_GE(frame->mHeight, 250.0f * 2 / 3);
  for (size_t i = 0; i < 2; ++i) {
    QelWnd* b = buttons[i];
    EXPECT_EQ(std::string(b->mName.c_str()), i == 0 ? "No" : "Yes");
    EXPECT_NEAR(b->mWidth, 66.667f, 1e-3) << i;
    EXPECT_NEAR(b->mHeight, 33.333f, 1e-3) << i;
    EXPECT_NEAR(b->x(), i == 0 ? -66.667f : 66.667f, 1e-3) << i;
    // Positions are centres relative to the parent, so half the height is taken off to get the
    // button's bottom edge. In a frame 200 high the bottom is at -100, which puts the button's
    // centre at -100 + 16 + 16.667 = -67.333.
    EXPECT_NEAR(b->y() - b->mHeight / 2, -frame->mHeight / 2 + 16, 1e-3) << i << ": 16 above the frame's bottom";
  }
  EXPECT_EQ(frame->mResizable, 0);
  EXPECT_EQ(frame->mCloseButton->mVisible, 0);
  EXPECT_EQ(mWnd->focusWindow(), buttons[0]) << "the focus starts on No";
}

TEST_F(WndMessageBoxTest, ReturnRightAfterTheBoxIsShownAnswersNoAndRemovesTheBox) {
  std::unique_ptr<QelMessageBox> box;
  std::string answer;
  inFrame([&] { box = openBox(&answer); });
  // No click or focus key comes first, so the answer rests on the focus the box set when it was
  // built.
  key(qelvk::kReturn);
  EXPECT_EQ(answer, "No");
  EXPECT_TRUE(mWnd->rootView()->getChildren().empty()) << "backdrop, frame and buttons are gone";
  EXPECT_EQ(mWnd->focusWindow(), nullptr);
}

TEST_F(WndMessageBoxTest, TheArrowsAndTabMoveTheFocusBetweenTheButtonsAndReturnAnswersTheFocusedOne) {
  std::unique_ptr<QelMessageBox> box;
  std::string answer;
  inFrame([&] { box = openBox(&answer); });
  const std::vector<QelWnd*> buttons = box->viewHandler()->mButtons;
  struct Step {
    int vk;
    bool shift;
    size_t focus;  // 0 No, 1 Yes
  };
  // The arrows stop at the ends: a second Right stays on Yes and a second Left stays on No. Tab
  // wraps round in both directions, so with two buttons Shift+Tab makes the same moves as Tab. The
  // last step leaves the focus on Yes for the Return below.
  const Step steps[] = {{qelvk::kRight, false, 1}, {qelvk::kRight, false, 1}, {qelvk::kLeft, false, 0},
                        {qelvk::kLeft, false, 0},  {qelvk::kTab, false, 1},   {qelvk::kTab, false, 0},
                        {qelvk::kTab, true, 1},    {qelvk::kTab, true, 0},    {qelvk::kTab, false, 1}};
  int step = 0;
  for (const Step& s : steps) {
    if (s.shift) mEngine->keyDown(qelvk::kShift);
    key(s.vk);
    // Shift is let go after every step so that it cannot turn the next Tab into a Shift+Tab.
    mEngine->keyUp(qelvk::kShift);
    EXPECT_EQ(mWnd->focusWindow(), buttons[s.focus]) << "step " << step++;
  }
  EXPECT_TRUE(answer.empty()) << "moving the focus answers nothing";
  key(qelvk::kReturn);
  EXPECT_EQ(answer, "Yes");
  EXPECT_TRUE(mWnd->rootView()->getChildren().empty());
}

TEST_F(WndMessageBoxTest, AKeyTheBoxActedOnReadsAsUpUntilItIsLetGo) {
  std::unique_ptr<QelMessageBox> box;
  std::string answer;
  inFrame([&] { box = openBox(&answer); });
  // A reference to the live device, so each check below reads the state of the frame just stepped.
  const QelInputDevice& keyboard = QelSInputEng::getInstance()->findDevice(kQelKeyboardDevice);
  mEngine->keyDown(qelvk::kSpace);  // a key the box does nothing with
  // Both keys go down before one frame, which shows that the box takes away only the key it used
  // and leaves the other one pressed.
  mEngine->keyDown(qelvk::kRight);
  mEngine->stepFrames(1);
  EXPECT_FALSE(keyboard.held(kQelSlotRight)) << "the focus move took it";
  EXPECT_TRUE(keyboard.pressed(kQelSlotSpace));
  mEngine->keyDown(qelvk::kReturn);
  // The keys stay down throughout. The box is answered and gone by the end of this loop, yet
  // neither key may show up as held, or the program behind would react to the press that closed
  // the box.
  for (int frame = 0; frame < 3; ++frame) {
    mEngine->stepFrames(1);
    EXPECT_FALSE(keyboard.held(kQelSlotReturn)) << "held, frame " << frame;
    EXPECT_FALSE(keyboard.held(kQelSlotRight)) << "held, frame " << frame;
  }
  EXPECT_EQ(answer, "Yes");
  // A frame with the keys up has to pass before Return counts again; the press after it is then
  // reported as usual.
  mEngine->releaseKeys();
  mEngine->stepFrames(1);
  mEngine->keyDown(qelvk::kReturn);
  mEngine->stepFrames(1);
  EXPECT_TRUE(keyboard.pressed(kQelSlotReturn)) << "a new press once it was let go";
}

TEST_F(WndMessageBoxTest, TheBoxWorksOnAfterItsObjectIsDestroyed) {
  std::string answer;
  QelWnd* yes = nullptr;
  inFrame([&] {
    // The box object dies at the end of this callback, while its windows and their handlers live
    // on in the window tree, so the raw button pointer stays usable.
    std::unique_ptr<QelMessageBox> box = openBox(&answer);
    yes = box->viewHandler()->mButtons[1];
  });
  mEngine->stepFrames(1);
  // Elements 12 and 13 are the matrix's translation, here the button's centre in the same
  // coordinates as the pointer.
  const QelMatrix& m = yes->getWorldMatrix();
  click(m[12], m[13]);
  EXPECT_EQ(answer, "Yes");
  EXPECT_TRUE(mWnd->rootView()->getChildren().empty());
}

TEST_F(WndMessageBoxTest, ClicksOutsideTheFrameReachNoOtherWindow) {
  std::vector<std::string> log;
  std::unique_ptr<QelMessageBox> box;
  std::string answer;
  inFrame([&] {
    // At x = -400 this window lies outside the frame, which is 600 wide and ends at -300. The log
    // also records enter and move, so an empty log shows that even hovering is kept from it.
    window(-400, 300, 100, 100)->addHandler(new LogHandler(&log, "under"));
    box = openBox(&answer);
  });
  click(-400, 300);
  EXPECT_TRUE(log.empty()) << joined(log);
  EXPECT_TRUE(answer.empty());
}

TEST_F(WndMessageBoxTest, ACaptionChangedAfterABoxWasBuiltLeavesThatBoxAlone) {
  std::unique_ptr<QelMessageBox> box, second;
  std::string answer;
  inFrame([&] { box = openBox(&answer); });
  // The caption is static and shared by boxes built later, whereas a box that already exists keeps
  // its own copy.
  QelMessageBox::setYesCaption("YES");
  inFrame([&] { second = openBox(&answer); });
  auto* first = static_cast<QelWndButton*>(box->viewHandler()->mButtons[1]);
  auto* later = static_cast<QelWndButton*>(second->viewHandler()->mButtons[1]);
  // Puts back the caption the first box was built with, as the static value would otherwise carry
  // over into later tests. The second box must still read YES after this.
  QelMessageBox::setYesCaption("\xe3\x81\xaf\xe3\x81\x84");
  EXPECT_STREQ(first->mCaption.c_str(), "\xe3\x81\xaf\xe3\x81\x84");
  EXPECT_STREQ(later->mCaption.c_str(), "YES");
}

// Where the view's camera puts a point of its scene, in normalised device
// coordinates.
void project(QelWndView* v, float x, float y, float& nx, float& ny) {
  const float* m = v->passContext()->mCameraMatrix.values();
  // Multiplies a row vector by the matrix for a point with z = 0, so elements 8 to 11 drop out.
  // The result has to be divided by w to give normalised coordinates.
  const float cx = x * m[0] + y * m[4] + m[12], cy = x * m[1] + y * m[5] + m[13], w = x * m[3] + y * m[7] + m[15];
  nx = cx / w;
  ny = cy / w;
}

TEST_F(WndMessageBoxTest, AViewShiftsItsCameraByHalfAPixelOnEvenBackBufferSizesOnly) {
  struct Size { int32_t w, h; float dx, dy; };
  // Normalised coordinates span 2 across the buffer, so a pixel is 2/1280 wide and half of one is
  // 1/1280. The shift goes left and up; with the odd sizes the scene's origin stays at exactly 0.
  for (const Size& s : {Size{1280, 720, -1.0f / 1280, 1.0f / 720}, Size{1281, 721, 0, 0}}) {
    resize(s.w, s.h);
    float nx = 1, ny = 1;
    project(mWnd->rootView(), 0, 0, nx, ny);
    EXPECT_NEAR(nx, s.dx, 1e-6) << s.w << " x " << s.h;
    EXPECT_NEAR(ny, s.dy, 1e-6) << s.w << " x " << s.h;
  }
}

TEST_F(WndMessageBoxTest, AViewShowsItsScenePixelForPixelAndACutViewKeepsItsProjection) {
  resize(1280, 720);
  QelWndView *free = nullptr, *cut = nullptr;
  inFrame([&] {
    free = new QelWndView(nullptr);
    free->setRect(100, 50, 400, 300);
    // A view clips its children to itself; a plain window does not.
    auto* small = new QelWndView(nullptr);
    small->setRect(-300, 0, 200, 200);
    cut = new QelWndView(small);
    cut->setRect(0, 0, 400, 300);
  });
  mEngine->stepFrames(1);
  // The view's corner (300, 200) lands on the back buffer's pixel edge.
  float nx = 0, ny = 0;
  project(free, 300, 200, nx, ny);
  // Half the buffer is 640 units wide, so x = 300 maps to 300/640 = 600/1280, less the half-pixel
  // shift. In the same way y = 200 maps to 200/360 = 400/720, plus the shift.
  EXPECT_NEAR(nx, 600.0f / 1280 - 1.0f / 1280, 1e-5);
  EXPECT_NEAR(ny, 400.0f / 720 + 1.0f / 720, 1e-5);
  // Cut to its parent's 200 x 200 by the scissor, not squeezed.
  const float* sc = cut->passContext()->mScissor;
  EXPECT_FLOAT_EQ(sc[2], 200);
  EXPECT_FLOAT_EQ(sc[3], 200);
  // This is the cut view's own top-right corner, measured from its centre at (-300, 0). It lies
  // outside the scissor, yet it must project as if the view were whole, one unit to a pixel.
  project(cut, -300 + 200, 150, nx, ny);
  EXPECT_NEAR(nx, -100.0f / 640 - 1.0f / 1280, 1e-5);
  EXPECT_NEAR(ny, 150.0f / 360 + 1.0f / 720, 1e-5);
}

TEST_F(WndMessageBoxTest, AViewCentredOnTheScreenDrawsItsSceneOneUnitToAPixel) {
  resize(1280, 720);
  QelWndView* view = nullptr;
  // Held outside the callback so that the sprite is still there when the later frame is drawn and
  // captured.
  QelSOSprite::SPtr bar(new QelSOSprite());
  inFrame([&] {
    view = new QelWndView(nullptr);
    view->setRect(0, 0, 400, 300);
    // A white bar over the view's ten left-most columns, from y -10 to 10.
    std::vector<QelSOSprite::PartQuad> quads(1);
    const float white[4] = {1, 1, 1, 1};
    // The bar is centred on x = -195 and 10 wide, so it covers -200 to -190, starting exactly at
    // the view's left edge.
    ASSERT_TRUE(qelWndPartQuad("QelWndPartsFace", -195, 0, 10, 20, white, quads[0]));
    bar->setCellQuads(quads, mWnd->skinTextureSet());
    view->sceneGraph()->linkToPassList(bar.get(), 0);
  });
  mEngine->stepFrames(1);
  QelGpuImage img;
  ASSERT_TRUE(qelGpuSucceeded(QelSGraEng::getInstance()->device().mDevice->capture(nullptr, img)));
  ASSERT_EQ(img.width, 1280u);
  // The pixels are stored row by row from the top. The mask drops the highest byte, so only the
  // colour is compared.
  const auto at = [&](uint32_t x, uint32_t y) { return img.pixels[size_t(y) * img.width + x] & 0xffffffu; };
  // Blue is in the lowest byte: 0.13 x 255 is about 33, or 0x21, and 0.11 x 255 is about 28, or
  // 0x1c.
  const uint32_t viewClear = 0x1c1c21u, rootClear = 0x191919u;  // (0.11, 0.11, 0.13) and 0.1 grey
  // The screen's centre falls at column 640, so the view's 400 units fill columns 440 to 839 and
  // the bar fills 440 to 449. Checking both sides of each edge catches a shift of a single pixel.
  EXPECT_EQ(at(439, 360), rootClear) << "left of the view";
  EXPECT_EQ(at(440, 360), 0xffffffu) << "the view's first column";
  EXPECT_EQ(at(449, 360), 0xffffffu) << "the bar's last column";
  EXPECT_EQ(at(450, 360), viewClear);
  // Rows count downwards from the top while y counts upwards, so y = 10 is row 360 - 10 = 350 and
  // row 349 is already above the bar.
  EXPECT_EQ(at(445, 350), 0xffffffu) << "y 10 is the bar's top row";
  EXPECT_EQ(at(445, 349), viewClear);
  EXPECT_EQ(at(840, 360), rootClear) << "right of the view";
  EXPECT_EQ(at(839, 360), viewClear);
}

}  // namespace
