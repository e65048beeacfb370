// The final boss's frame: which form a set entry makes and with which
// creation ints, the form words and name tables of both forms (and their
// out-of-range error), and the link-flip facing of the family.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/text/QelHashName.h"
#include "engine/platform/resource/QelSSetEng.h"
#include "game/final_boss/BsWork07FirstForm.h"
#include "game/final_boss/cSecondForm.h"
#include "game/setup/cGameSetKinds.h"
#include "tests/game/final_boss/Bs07Fixture.h"

namespace {

using BsWork07::cFirstForm;
using BsWork07::cSecondForm;

// Turns the out-of-range error into its text so that a lookup can be checked in one line. A call
// that throws nothing doesn't return the expected message, so the comparison fails for it too.
// Other exception types pass through and fail the test.
template <class F>
std::string errorOf(F&& f) {
  try {
    f();
  } catch (const std::out_of_range& e) {
    return e.what();
  }
  return "";
}

TEST_F(Bs07Test, TheKindPicksTheFormAndTheFormIndexTakesTheFirstIntsPlace) {
  struct Case {
    uint32_t kind;
    int32_t b;
    bool second;
  };
  // A 0x20501 entry whose first int is 0 is still the second form; a kind
  // that is neither (never installed) would make the first form.
  for (const Case& c : {Case{0x20500, 7, false}, Case{0x20501, 0, true}, Case{0x20501, 5, true},
                        Case{0x30500, 1, false}}) {
    // The creator takes the position, the kind, the four ints of the set entry and the tag. The
    // smart pointer holds the form for one pass of the loop.
    cWork::SPtr made(cWork::castFrom(createBsWork07FromSet(QelVec3(300, 200, 0), c.kind, 3, c.b, 11, 12, 0xABCDu)));
    ASSERT_NE(made, nullptr) << std::hex << c.kind;
    // Both casts are checked, so a form has to be exactly one of the two classes and not merely a
    // boss of some kind.
    EXPECT_EQ(cSecondForm::dtiCast(made.get()) != nullptr, c.second) << std::hex << c.kind;
    EXPECT_EQ(cFirstForm::dtiCast(made.get()) != nullptr, !c.second) << std::hex << c.kind;
    EXPECT_EQ(made->mCreateArgs[0], 3);
    // The second creation int is the form's index, whatever the entry says: kind 0x20501 with 5
    // still gives 1, and kind 0x20500 with 7 gives 0. The other three ints pass through unchanged.
    EXPECT_EQ(made->mCreateArgs[1], c.second ? 1 : 0) << "the entry's first int never reaches the form";
    EXPECT_EQ(made->mCreateArgs[2], 11);
    EXPECT_EQ(made->mCreateArgs[3], 12);
    EXPECT_EQ(made->mWorkDef, c.second ? 0x501u : 0x500u);
    EXPECT_EQ(made->getContextWord(), 0xABCDu) << "the set tag";
    EXPECT_EQ(made->mObjController.mPosition, QelVec3(300, 200, 0));
    // The base position has to start at the spawn point as well, not only the current position.
    EXPECT_EQ(made->mObjController.mBasePosition, QelVec3(300, 200, 0));
  }
  EXPECT_EQ(cBsWork07::staticDTI()->create(), nullptr) << "the frame is never created by name";
  EXPECT_EQ(createWorkByName("cBsWork07", 0, 0, 0, 0), nullptr);
  // The shared bases inside the first form's namespace are refused in the same way as the frame.
  EXPECT_EQ(createWorkByName("BsWork07::FirstForm::cEshWork", 0, 0, 0, 0), nullptr);
  EXPECT_EQ(createWorkByName("BsWork07::FirstForm::cEmWork", 0, 0, 0, 0), nullptr);
}

TEST_F(Bs07Test, BothKindsAreInstalledWithTheCreator) {
  // The table is filled by this call, so it has to come before the first read.
  installGameSetKinds();
  int found = 0;
  for (int i = 0; i < qelSetKindCount(); ++i) {
    const QelSetKindRecord& row = qelSetKindTable()[i];
    if (row.kind != 0x20500u && row.kind != 0x20501u) continue;
    ++found;
    EXPECT_EQ(row.create, &createBsWork07FromSet) << std::hex << row.kind;
  }
  // Without the count, a missing row would go unnoticed, because the loop would then compare
  // nothing. Two rows are expected, one for each kind.
  EXPECT_EQ(found, 2);
}

TEST_F(Bs07Test, NameTablesAnswerTheirNamesAndStopPastTheirEnds) {
  // Each table is read at its first and last valid index here and just past its end further down.
  // The first form has tracks 0 to 5, its sub actors 0 to 15 and the second form 0 to 31.
  EXPECT_EQ(cFirstForm::getTrackHash(0), hashName("stay0"));
  EXPECT_EQ(cFirstForm::getTrackHash(5), hashName("dead"));
  EXPECT_EQ(BsWork07::FirstForm::getSubActorTrackHash(0), hashName("rain_appear"));
  EXPECT_EQ(BsWork07::FirstForm::getSubActorTrackHash(9), hashName("gale_fly"));
  EXPECT_EQ(BsWork07::FirstForm::getSubActorTrackHash(15), hashName("hidden_attack"));
  EXPECT_EQ(cSecondForm::getTrackHash(0), hashName("stay"));
  EXPECT_EQ(cSecondForm::getTrackHash(31), hashName("dead"));
  EXPECT_EQ(cSecondForm::getPaletteHash(cSecondForm::kNormal, cSecondForm::kPaletteIdle), hashName("Wait"));
  EXPECT_EQ(cSecondForm::getPaletteHash(cSecondForm::kBlue, cSecondForm::kPaletteDamage), hashName("BlueDamage"));
  EXPECT_EQ(cSecondForm::getPaletteHash(cSecondForm::kTired, cSecondForm::kPaletteChange), hashName("ChangeTired"));
  EXPECT_EQ(cSecondForm::getBgSequenceHash(cSecondForm::kTired), hashName("Black"));
  EXPECT_EQ(cSecondForm::getBgFadeInHash(cSecondForm::kRed), hashName("Red_In"));
  // An element without a fade is still a valid index: it answers 0 and raises no error. Only an
  // index past the table's end throws.
  EXPECT_EQ(cSecondForm::getBgFadeOutHash(cSecondForm::kTired), 0u) << "the tired element has no fade";
  EXPECT_EQ(cBsWork07::formWord(1), 0x501u);
  const std::string message = "invalid array<T, N> subscript";
  EXPECT_EQ(errorOf([] { cBsWork07::formWord(2); }), message);
  EXPECT_EQ(errorOf([] { cFirstForm::getTrackHash(6); }), message);
  EXPECT_EQ(errorOf([] { BsWork07::FirstForm::getSubActorTrackHash(16); }), message);
  EXPECT_EQ(errorOf([] { cSecondForm::getTrackHash(32); }), message);
  // The palette table has two subscripts, six elements by three states. Each is taken past its end
  // alone, so one check can't hide behind the other.
  EXPECT_EQ(errorOf([] { cSecondForm::getPaletteHash(6, 0); }), message);
  EXPECT_EQ(errorOf([] { cSecondForm::getPaletteHash(0, 3); }), message);
  EXPECT_EQ(errorOf([] { cSecondForm::getBgSequenceHash(6); }), message);
}

TEST_F(Bs07Test, FacingLeftMirrorsTheSpriteAndTurningBackRestoresIt) {
  // The forms are made directly and never spawned, so no frame runs and the scale changes only
  // through the calls below.
  cFirstForm::SPtr f = new cFirstForm(0, 0, 0, 0);
  EXPECT_GT(f->mObjController.mScale.x, 0.0f);
  // Mirroring is a negative x scale. Turning right has to make it positive again rather than flip
  // it once more.
  f->setDirection(cActWork::kDirLeft);
  EXPECT_LT(f->mObjController.mScale.x, 0.0f);
  f->setDirection(cActWork::kDirRight);
  EXPECT_GT(f->mObjController.mScale.x, 0.0f);
  // A form that already faces left when the flag goes on is mirrored then.
  cSecondForm::SPtr s = new cSecondForm(0, 1, 0, 0);
  // Writes the field directly, past setDirection, so the sprite is not yet mirrored when the flag
  // is set. setLinkFlipScale then has to apply the current facing itself and not wait for the next
  // turn.
  s->mDirection = cActWork::kDirLeft;
  s->setLinkFlipScale(true);
  EXPECT_LT(s->mObjController.mScale.x, 0.0f);
  // The two forms have their own boss ids and hit parameter labels, so they count as separate
  // bosses although they share a frame.
  EXPECT_EQ(f->getBossId(), 18);
  EXPECT_EQ(s->getBossId(), 19);
  EXPECT_STREQ(f->getHitParamLabel(), "BS07_01");
  EXPECT_STREQ(s->getHitParamLabel(), "BS07_02");
}

}  // namespace
