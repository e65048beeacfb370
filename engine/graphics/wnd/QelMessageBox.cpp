/*
 * Builds a question box as a branch of the window tree: a backdrop, a frame below it, and a
 * handler on the frame's client view that owns the icon and message sprites and creates the
 * buttons. The handler's constructor sizes the frame, so the frame must exist first; the icon is
 * placed afterwards by a rebuild. A button's command detaches the backdrop, which takes the whole
 * branch with it. The button list holds plain pointers, so the buttons reach it through a weak
 * handle to the view handler.
 */
#include "engine/graphics/wnd/QelMessageBox.h"

#include <algorithm>

#include "engine/graphics/wnd/QelSWndEng.h"
#include "engine/graphics/wnd/QelWndButton.h"
#include "engine/graphics/wnd/QelWndFrame.h"
#include "engine/graphics/wnd/QelWndHandler.h"
#include "engine/graphics/wnd/QelWndView.h"
#include "engine/platform/input/QelSInputEng.h"

namespace {

QelString& yesCaption() {
  static QelString caption("\xe3\x81\xaf\xe3\x81\x84");  // "はい"
  return caption;
}
QelString& noCaption() {
  static QelString caption("\xe3\x81\x84\xe3\x81\x84\xe3\x81\x88");  // "いいえ"
  return caption;
}

// Indexed by mIconKind, which rebuild clamps to 0..2; the default of 1 picks the second name.
const char* const kIconParts[] = {"QelWndPartsInfo", "QelWndPartsCaution", "QelWndPartsError"};

// Entry 46 of the skin metrics is the base text size; 16 matches the built-in table when there is
// no engine.
float baseTextSize() {
  QelSWndEng* eng = QelSWndEng::getInstance();
  return eng != nullptr ? eng->metric(46) : 16.0f;
}

}  // namespace

void QelMessageBox::setYesCaption(const char* text) { yesCaption() = text; }
void QelMessageBox::setNoCaption(const char* text) { noCaption() = text; }

QelMessageBox::QelMessageBox(QelString title, QelString message) {
  auto* backdrop = new QelWnd(nullptr);
  // Keeps the backdrop alive while the box is put together; after the constructor the window tree
  // has to hold it.
  QelWnd::SPtr hold(backdrop);
  backdrop->mKeepOnTop = 1;
  const float dim[4] = {0, 0, 0, 0.6f};
  backdrop->setFace("QelWndPartsFace", dim);
  // Wide enough for any screen: every pointer event outside the frame hits
  // the backdrop, which does nothing with it.
  backdrop->setRect(backdrop->x(), backdrop->y(), 6000.0f, 6000.0f);

  auto* frame = new QelWndFrame(backdrop, title.c_str());
  mViewHandler = new QelMessageBoxViewHandler(backdrop, frame, message);
  QelWndView* view = frame->mClientView;
  view->addHandler(mViewHandler.get());
  // The frame got its size in the handler's constructor, before the handler was attached, so the
  // rebuild that places the icon is run by hand.
  view->eachHandler([view](QelWnd::QelHandler* h) { h->rebuild(view); });
  frame->mResizable = 0;
  frame->mCloseButton->mVisible = 0;
  // Without a root view nothing holds the windows past this point.
  if (backdrop->parentWnd() == nullptr) mViewHandler->mButtons.clear();
}

QelMessageBox::~QelMessageBox() = default;

QelMessageBoxViewHandler::QelMessageBoxViewHandler(QelWnd* backdrop, QelWndFrame* frame, QelString& message)
    : mIconSprite(new QelSOSprite()), mMessageSprite(new QelSFontEng::QelTextSprite()) {
  QelWndView* view = frame->mClientView;
  // Every measure is scaled by s. A base size of 16 and a text scale of 1 give s = 2/3: a frame
  // 600 wide with text wrapped at 500.
  const float s = baseTextSize() * frame->mTextScale / 24.0f;
  mScale = s;
  mIconSprite->mParams.mParent = view;
  mMessageSprite->sprite->mParams.mParent = view;
  mMessageSprite->style.size = baseTextSize() * frame->mTextScale;
  mMessageSprite->style.wrapWidth = 750 * s;
  // The layout must come before the height, which reads the message's bounds so that a long text
  // stretches the frame.
  if (QelSFontEng* fonts = QelSFontEng::getInstance()) fonts->layoutVectorText(mMessageSprite.get(), 1, 1, message, 1);
  mMessageSprite->sprite->mParams.mLocalMatrix.setTranslation({40 * s, 25 * s, 0});
  const float height = std::max(250 * s, mMessageSprite->bounds[3] + 150 + s);
  frame->setRect(frame->x(), frame->y(), 900 * s, height);

  QelSWndEng* eng = QelSWndEng::getInstance();
  struct Spec { QelString caption; float offset; const char* name; };
  // The order matters: it is the left-to-right order onKey steps through, and the first button
  // gets the focus. The names stay fixed whatever the captions say.
  const Spec specs[2] = {{noCaption(), -100 * s, "No"}, {yesCaption(), 100 * s, "Yes"}};
  for (const Spec& spec : specs) {
    QelString caption = spec.caption;
    auto* b = new QelWndButton(frame, caption.c_str());
    b->addHandler(new QelMessageBoxBtnHandler(backdrop, this));
    b->setRect(b->x(), b->y(), 100 * s, 50 * s);
    b->mAnchorX = QelWnd::kAnchorCentre;
    b->mOffsetX = spec.offset;
    b->updateLayout();
    b->mAnchorY = QelWnd::kAnchorLow;
    b->mOffsetY = 24 * s;
    b->updateLayout();
    b->mName = spec.name;
    mButtons.push_back(b);
    // Focusing also activates the button, which brings the box's top window to the front.
    if (mButtons.size() == 1 && eng != nullptr) eng->setFocus(b);
  }
}

void QelMessageBoxViewHandler::rebuild(QelWnd* w) {
  QelSWndEng* eng = QelSWndEng::getInstance();
  const float s = mScale;
  const float white[4] = {1, 1, 1, 1};
  std::vector<QelSOSprite::PartQuad> quads(1);
  // A changed icon kind shows from the next rebuild on. The x position counts from the view's
  // centre: width 600 and s = 2/3 give -300 + 32 = -268. If the part is not found the empty list
  // leaves no icon.
  const int32_t kind = std::clamp(mIconKind, 0, 2);
  if (!qelWndPartQuad(kIconParts[kind], -w->mWidth / 2 + 48 * s, 0, 64 * s, 64 * s, white, quads[0])) quads.clear();
  mIconSprite->setCellQuads(quads, eng != nullptr ? eng->skinTextureSet() : nullptr);
}

void QelMessageBoxViewHandler::draw(QelWnd* w) {
  QelSceneGraph* g = w->sceneGraph();
  if (g == nullptr) return;
  g->linkToPassList(mIconSprite.get(), w->mLayer);
  g->linkToPassList(mMessageSprite->sprite.get(), w->mLayer);
}

void QelMessageBoxBtnHandler::onCommand(QelWnd*, int32_t) {
  // The pressed button is held by the engine until its event is delivered,
  // so the handlers after this one still run on it. The backdrop's own
  // handle goes with the tree's: nothing here may touch it afterwards.
  QelWnd* backdrop = mBackdrop;
  mBackdrop = nullptr;
  if (backdrop != nullptr) backdrop->detach(true);
}

void QelMessageBoxBtnHandler::onKey(QelWnd* w, const QelKeyEvent& e) {
  QelMessageBoxViewHandler* box = mBox.get();
  QelSWndEng* eng = QelSWndEng::getInstance();
  if (box == nullptr || eng == nullptr) return;
  const std::vector<QelWnd*>& buttons = box->mButtons;
  const auto at = std::find(buttons.begin(), buttons.end(), w);
  if (at == buttons.end()) return;
  const int32_t count = static_cast<int32_t>(buttons.size());
  // Tab wraps by modulo: from 1 of 2 buttons it goes to (1 + 1) % 2 = 0. Shift+Tab adds count - 1
  // instead of subtracting 1, which keeps the sum from going negative.
  int32_t index = static_cast<int32_t>(at - buttons.begin());
  // The arrows stop at the outer buttons; Tab goes round.
  if (e.slot == kQelSlotLeft) index = std::max(index - 1, 0);
  else if (e.slot == kQelSlotRight) index = std::min(index + 1, count - 1);
  else if (e.slot == kQelSlotTab) index = (index + ((e.modifiers & kQelModShift) != 0 ? count - 1 : 1)) % count;
  else return;
  // Reached for the three handled keys alone; other keys have returned above and stay unconsumed.
  if (QelSInputEng* input = QelSInputEng::getInstance()) input->consumeKey(e.slot);
  eng->setFocus(buttons[static_cast<size_t>(index)]);
}
