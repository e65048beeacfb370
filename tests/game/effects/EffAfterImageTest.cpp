// The after-image trail: the rhythm, life, pose, place and colours of the
// images of each type, the blinking bursts, and how the effect drains and
// ends once its source is gone.
#include <algorithm>
#include <map>
#include <vector>

#include "engine/core/text/QelHashName.h"
#include "game/actor/cObjSeq.h"
#include "game/effects/cEffAfterImage.h"
#include "tests/game/effects/EffectsTestEnv.h"

namespace {

using Info = cEffAfterImage::cCreateInfo;

// A sprite that moves 2 pixels right each frame, playing "Smoke" on draw
// layer 20.
struct Runner : cActWork {
  // The step comes before the yield, so a runner placed at x 40 is already at 42 after its first
  // frame. The expected positions in the blinking tests rest on this.
  bool main(QEL_CO_PARAMS) override {
    QEL_CO_BEGIN();
    for (;;) {
      setPosition(mObjController.mPosition.x + 2.0f, mObjController.mPosition.y, 0.0f);
      QEL_CO_YIELD();
    }
    QEL_CO_END();
  }
  cObjSeq body;
};

// Counts the hook calls and moves every image 5 pixels up per frame.
struct Lifter : cEffAfterImage::cControlBase {
  // Refuses an image without a sequence. The count shows that the effect asks once for each image
  // and not once per frame.
  bool isEnabled(cObjSeq& image) override {
    ++enabled;
    return image.get() != nullptr;
  }
  // The position is passed by reference, and the addition reaches the image's matrix in the
  // following frame.
  bool acceptFrame(cEffAfterImage& effect, cWork* source, cObjSeq& image, QelVec3& scale,
                   QelVec3& position) override {
    (void)effect, (void)image, (void)scale;
    ++accepted;
    lastSource = source;
    position.y += 5.0f;
    return true;
  }
  int enabled = 0, accepted = 0;
  cWork* lastSource = nullptr;
};

class EffAfterImageTest : public EffectTest {
 protected:
  Runner* runner(const QelVec3& at = {100, 50, 0}) {
    Runner* r = actorAt(at, new Runner);
    // The sequence has to be loaded and playing before an effect is made from it, since the images
    // take their track, time and draw layer from it.
    r->body.load("Battle.osb", r, 20);
    r->body.play(hashName("Smoke"));
    return r;
  }
  // Fills only what every test needs. Palette, direction, facing and control keep their defaults
  // until a test sets them on the returned record.
  static Info record(Runner* source, int32_t type, int32_t mode = 0) {
    Info info;
    info.mSource = source;
    info.mFile = "Battle.osb";
    info.mSourceSeq = source->body.get();
    info.mType = type;
    info.mMode = mode;
    return info;
  }
  // The effect's live images, oldest first.
  static std::vector<QelObjSeq*> images(cEffAfterImage* e) {
    // A child counts only if it is a sequence that has not been asked to end, because an ended one
    // can still hang under the effect for a while.
    std::vector<QelObjSeq*> out;
    for (const QelTaskNode::SPtr& c : e->getChildren())
      if (auto* s = dynamic_cast<QelObjSeq*>(c.get()); s != nullptr && !s->endRequested()) out.push_back(s);
    return out;
  }
  // Elements 12 and 13 of the 4x4 matrix are its translation, and element 0 is the horizontal
  // scale that the facing test reads.
  static float x(const QelObjSeq* s) { return s->mParams.mLocalMatrix[12]; }
  static float y(const QelObjSeq* s) { return s->mParams.mLocalMatrix[13]; }
  // What one image looked like in each frame of its life.
  struct Look {
    float color[4];
    float add[4];
  };
  struct Life {
    int born = 0;
    std::vector<Look> looks;
  };
  // Steps `n` frames and records every image by the frame it appeared in.
  std::vector<Life> watch(cEffAfterImage* e, int n) {
    std::map<QelObjSeq*, Life> lives;
    std::vector<QelTaskNode::SPtr> hold;  // so no address is reused
    for (int f = 1; f <= n; ++f) {
      frames(1);
      for (QelObjSeq* s : images(e)) {
        // A pointer seen before returns its existing entry, so the birth frame is written only
        // when the image first shows up.
        auto [it, fresh] = lives.try_emplace(s);
        if (fresh) {
          it->second.born = f;
          hold.emplace_back(s);
        }
        Look look;
        // The colours are copied out, since the image's own values change with the next frame.
        std::copy(s->mParams.mLocalColor, s->mParams.mLocalColor + 4, look.color);
        std::copy(s->mParams.mLocalAddColor, s->mParams.mLocalAddColor + 4, look.add);
        it->second.looks.push_back(look);
      }
    }
    std::vector<Life> out;
    for (auto& [seq, life] : lives) out.push_back(life);
    // The map is ordered by address, which says nothing about age, so the lives are sorted by
    // birth before the intervals between neighbours are checked.
    std::sort(out.begin(), out.end(), [](const Life& a, const Life& b) { return a.born < b.born; });
    return out;
  }
};

TEST_F(EffAfterImageTest, SilhouettesAndOwnColourImagesComeInTheirRhythmAndFadeInThreeStages) {
  // The interval is the number of frames between two images and the life is counted in frames,
  // while the three rows of tint belong to the three stages of the fade.
  struct Case {
    int32_t type, mode;
    int interval, life;
    float rgb[3];  // the colour factors
    float tint[3][3];  // the add colour of each stage
  };
  const Case cases[] = {
      {cEffAfterImage::kOwnColours, 1, 2, 16, {1, 1, 1}, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
      {cEffAfterImage::kBlueSilhouette, 0, 6, 36, {0, 0, 0}, {{.3f, .3f, 1}, {.1f, .1f, 1}, {0, 0, 1}}},
      {cEffAfterImage::kRedSilhouette, 1, 2, 16, {0, 0, 0}, {{1, .3f, .3f}, {1, .1f, .1f}, {1, 0, 0}}},
  };
  const float alphas[3] = {0.8f, 0.75f, 0.5f};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " mode " << c.mode);
    Runner* source = runner();
    cEffAfterImage::SPtr e(record(source, c.type, c.mode).create());
    EXPECT_EQ(e->getParent(), group(8));
    EXPECT_EQ(e->mWorkDef, cEffAfterImage::kWorkDef);
    // Long enough for the slowest case: with an interval of 6, images are born in frames 1, 7 and
    // so on up to 79, and the eight born by frame 43 complete their life of 36.
    const int watched = 80;
    const std::vector<Life> lives = watch(e.get(), watched);
    ASSERT_GE(lives.size(), 5u);
    EXPECT_EQ(lives[0].born, 1) << "the first image comes in the first frame";
    for (size_t i = 0; i < lives.size(); ++i) {
      if (i > 0) {
        EXPECT_EQ(lives[i].born - lives[i - 1].born, c.interval) << "image " << i;
      }
      // With a life of 36, the image born in frame 49 would last through frame 84, beyond the 80
      // watched, so its list of looks is incomplete and is not measured.
      if (lives[i].born + c.life - 1 > watched) continue;  // still live at the end
      // Shown from its first frame to the one before its life is reached.
      ASSERT_EQ(lives[i].looks.size(), static_cast<size_t>(c.life - 1)) << "image " << i;
      for (int age = 1; age < c.life; ++age) {
        const Look& l = lives[i].looks[age - 1];
        // Integer division cuts the life into thirds. For a life of 16, ages 1 to 5 give stage 0,
        // ages 6 to 10 give stage 1 and ages 11 to 15 give stage 2.
        const int stage = std::min(age * 3 / c.life, 2);
        EXPECT_EQ(l.color[3], alphas[stage]) << "image " << i << " age " << age;
        for (int k = 0; k < 3; ++k) {
          EXPECT_EQ(l.color[k], c.rgb[k]) << "image " << i << " age " << age;
          EXPECT_FLOAT_EQ(l.add[k], c.tint[stage][k]) << "image " << i << " age " << age;
        }
      }
    }
    // The images end the frame after their source, the effect the next.
    source->setKill(true);
    frames(1);
    EXPECT_EQ(e->liveImages(), 0);
    frames(1);
    EXPECT_TRUE(e->isKill());
    frames(1);
    EXPECT_TRUE(ended(e.get()));
  }
}

TEST_F(EffAfterImageTest, AnImageIsTheSourcesFrameFrozenWhereTheSourceWasAndDrawnBehindIt) {
  Runner* source = runner({100, 50, 0});
  // Lets the source move and its track advance first, so that equal places and times below mean
  // more than two starting values.
  frames(3);
  cEffAfterImage::SPtr e(record(source, cEffAfterImage::kOwnColours, 1).create());
  EXPECT_EQ(e->mObjController.mPosition, QelVec3()) << "the effect stays at its group's origin";
  frames(1);
  std::vector<QelObjSeq*> now = images(e.get());
  ASSERT_EQ(now.size(), 1u);
  QelObjSeq* image = now[0];
  const QelObjSeq* body = source->body.get();
  EXPECT_EQ(image->trackHash(), hashName("Smoke"));
  EXPECT_FALSE(image->isRunning());
  EXPECT_EQ(image->player()->mTime, body->player()->mTime);
  // One below the source's layer of 20, which puts the image behind it.
  EXPECT_EQ(image->layer(), 19);
  const float where = x(image);
  EXPECT_EQ(where, source->mObjController.mPosition.x);
  EXPECT_EQ(y(image), 50.0f);
  // The body's track runs four frames further while the image keeps its time, which is the
  // difference checked below.
  frames(4);
  EXPECT_EQ(x(image), where) << "left behind while the source runs on";
  EXPECT_EQ(image->player()->mTime, body->player()->mTime - 4.0f) << "frozen in its pose";
  const std::vector<QelObjSeq*> later = images(e.get());
  // An interval of 2 gives images in frames 1, 3 and 5. The newest was made in this very frame, so
  // it stands exactly where the source is now.
  ASSERT_GE(later.size(), 3u);
  EXPECT_EQ(x(later.back()), source->mObjController.mPosition.x);
}

TEST_F(EffAfterImageTest, WhenTheSourcesSequenceGoesEveryImageEndsAndThenTheEffect) {
  Runner* source = runner();
  cEffAfterImage::SPtr e(record(source, cEffAfterImage::kBlueSilhouette).create());
  frames(20);
  // Born in frames 1, 7, 13 and 19. None has gone yet, as each lives for 36 frames.
  ASSERT_EQ(images(e.get()).size(), 4u);
  EXPECT_EQ(e->liveImages(), 4);
  EXPECT_FALSE(e->isFinished());
  // Only the sequence ends and the work itself stays alive, so the effect has to watch both.
  source->body.end();
  frames(1);
  EXPECT_TRUE(e->isFinished()) << "the source work lives on without its sequence";
  EXPECT_EQ(e->liveImages(), 0);
  EXPECT_TRUE(images(e.get()).empty());
  frames(1);
  EXPECT_TRUE(e->isKill());
  frames(1);
  EXPECT_TRUE(ended(e.get()));
}

TEST_F(EffAfterImageTest, ABlinkingImageShowsTwoFramesHidesTwoAndTheBurstEndsAfter16Frames) {
  Runner* source = runner({40, 30, 0});
  cEffAfterImage::SPtr e(record(source, cEffAfterImage::kBlink).create());
  std::vector<int> shown;
  // Weak, so that remembering the image does not keep it alive beyond its end.
  QelTWeakPointer<QelObjSeq> image;
  int framesToEnd = 0;
  // The limit of 40 lets an effect that never ends fail on the frame count instead of holding up
  // the test run.
  while (!ended(e.get()) && framesToEnd < 40) {
    frames(1);
    ++framesToEnd;
    const std::vector<QelObjSeq*> now = images(e.get());
    ASSERT_LE(now.size(), 1u);
    // Frames without an image add nothing to the list, though they still count towards the end.
    // That is why 19 frames leave only 15 entries.
    if (now.empty()) continue;
    if (image.get() == nullptr) image = now[0];
    EXPECT_EQ(now[0], image.get()) << "one image";
    EXPECT_EQ(now[0]->layer(), cEffAfterImage::kImageLayer);
    // The source was made at 40 and had taken one step of 2 when the image appeared. The image
    // keeps that place while the source runs on.
    EXPECT_EQ(x(now[0]), 42.0f) << "where the source was";
    shown.push_back(now[0]->mParams.mVisible);
  }
  // The visible flag goes through pairs of on and off, and the last hidden pair is cut to a single
  // frame because the image is gone before the sixteenth.
  EXPECT_EQ(shown, (std::vector<int>{1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0}));
  // The burst stops after its 16 frames have run out (frame 17), the
  // effect sets its kill flag the frame after and is gone the next.
  EXPECT_EQ(framesToEnd, 19);
}

TEST_F(EffAfterImageTest, TwoBlinkingImagesSlideApartAcrossTheirDirectionFor4Frames) {
  struct Case {
    QelVec3 direction;
    float step;  // how far each slides per frame along x
  };
  // Lengths 1 and 3 give the same slide of 8, so only the way the direction points counts. A zero
  // direction has no side to slide to, and both images stay where they are.
  for (const Case& c : {Case{{0, 1, 0}, 8.0f}, Case{{0, 3, 0}, 8.0f}, Case{{0, 0, 0}, 0.0f}}) {
    SCOPED_TRACE(testing::Message() << "direction y " << c.direction.y);
    Runner* source = runner({40, 30, 0});
    Info info = record(source, cEffAfterImage::kBlinkSpread);
    info.mDirection = c.direction;
    cEffAfterImage::SPtr e(info.create());
    std::vector<std::vector<float>> xs(2);
    for (int f = 0; f < 8; ++f) {
      frames(1);
      const std::vector<QelObjSeq*> now = images(e.get());
      ASSERT_EQ(now.size(), 2u);
      for (size_t i = 0; i < 2; ++i) {
        xs[i].push_back(x(now[i]));
        EXPECT_EQ(y(now[i]), 30.0f);
      }
    }
    const float s = c.step;
    // With a step of 8 this is 34, 26, 18, 10 and then 10 to the end: four frames of sliding, then
    // rest.
    const std::vector<float> left{42 - s, 42 - 2 * s, 42 - 3 * s, 42 - 4 * s, 42 - 4 * s, 42 - 4 * s, 42 - 4 * s,
                                  42 - 4 * s};
    std::vector<float> right;
    // The right image mirrors the left one about x 42, so the two places always add up to 84, as
    // 34 and 50 do in the first frame.
    for (float v : left) right.push_back(84.0f - v);
    EXPECT_EQ(xs[0], left);
    EXPECT_EQ(xs[1], right);
    source->setKill(true);
    // One frame ends the images and the next ends the effect, so the following case does not run
    // beside this one.
    frames(2);
  }
}

TEST_F(EffAfterImageTest, TypesFromSevenShowNothingAndEndInTheirFirstFrame) {
  Runner* source = runner();
  cEffAfterImage::SPtr e(record(source, 7).create());
  frames(1);
  EXPECT_TRUE(images(e.get()).empty());
  EXPECT_TRUE(e->isFinished());
  // With no image to drain, the effect finishes and sets its kill flag in the same frame, where
  // the other types take one frame more.
  EXPECT_TRUE(e->isKill());
  frames(1);
  EXPECT_TRUE(ended(e.get()));
}

TEST_F(EffAfterImageTest, TintedImagesFadeOutMirroredByFacingAndTheControlMovesThemFromTheNextFrame) {
  Runner* source = runner({100, 50, 0});
  source->mDirection = cActWork::kDirLeft;
  Info info = record(source, cEffAfterImage::kRedTint);
  info.mFlipByFacing = true;
  QelTSharedPointer<Lifter> lifter(new Lifter);
  info.mControl = lifter;
  cEffAfterImage::SPtr e(info.create());
  frames(1);
  ASSERT_EQ(images(e.get()).size(), 1u);
  QelObjSeq* image = images(e.get())[0];
  EXPECT_EQ(lifter->enabled, 1);
  EXPECT_EQ(lifter->accepted, 1);
  EXPECT_EQ(lifter->lastSource, source);
  EXPECT_EQ(image->mParams.mLocalMatrix[0], -1.0f) << "facing left";
  EXPECT_EQ(y(image), 50.0f) << "the control's change shows next frame";
  // Points into the image's live parameters, so the same pointer shows the new alpha after each
  // further frame.
  const float* c = image->mParams.mLocalColor;
  EXPECT_EQ(QelVec3(c[0], c[1], c[2]), QelVec3(1.0f, 0.3f, 0.3f));
  // The alpha falls evenly by age over a life of 36: 35/36 in the first frame and 34/36 in the
  // second.
  EXPECT_FLOAT_EQ(c[3], 1.0f - 1.0f / 36.0f);
  frames(1);
  EXPECT_EQ(y(image), 55.0f);
  EXPECT_EQ(image->mParams.mLocalMatrix[0], -1.0f);
  EXPECT_FLOAT_EQ(c[3], 1.0f - 2.0f / 36.0f);
  // Seven frames in all, so the second image has just been made and the hook has been asked twice.
  frames(5);
  EXPECT_EQ(lifter->enabled, 2) << "once per image";

  // Without the flag the source's own horizontal scale; blue for type 5.
  source->mDirection = cActWork::kDirRight;
  // Without the facing flag the image takes this scale as it is, so its matrix starts with 2 and
  // no sign is applied.
  source->mObjController.mScale.x = 2.0f;
  Info blue = record(source, cEffAfterImage::kBlueTint);
  cEffAfterImage::SPtr b(blue.create());
  frames(1);
  ASSERT_EQ(images(b.get()).size(), 1u);
  image = images(b.get())[0];
  EXPECT_EQ(image->mParams.mLocalMatrix[0], 2.0f);
  EXPECT_EQ(QelVec3(image->mParams.mLocalColor[0], image->mParams.mLocalColor[1], image->mParams.mLocalColor[2]),
            QelVec3(0.3f, 0.3f, 1.0f));
}

TEST_F(EffAfterImageTest, OnlyAPaletteGroupAndAnimationTogetherGiveEachImageItsOwnPalette) {
  struct Case {
    int32_t group, anime;
    bool own;
  };
  const int32_t g = static_cast<int32_t>(hashName(efftest::kPaletteGroup));
  const int32_t a = static_cast<int32_t>(hashName(efftest::kPaletteAnime));
  Runner* source = runner();
  // The second row has an animation without a group and the third a group without an animation,
  // with -1 standing for none. In both the image goes on sharing the source's palette texture.
  for (const Case& c : {Case{g, a, true}, Case{-1, 5, false}, Case{g, -1, false}}) {
    SCOPED_TRACE(testing::Message() << "group " << c.group << " anime " << c.anime);
    Info info = record(source, cEffAfterImage::kOwnColours, 1);
    info.mPaletteGroup = c.group;
    info.mPaletteAnime = c.anime;
    cEffAfterImage::SPtr e(info.create());
    frames(1);
    ASSERT_EQ(images(e.get()).size(), 1u);
    QelObjSeq* image = images(e.get())[0];
    ASSERT_NE(source->body.get()->paletteTexture(), nullptr);
    EXPECT_EQ(image->paletteTexture() != source->body.get()->paletteTexture(), c.own);
    EXPECT_EQ(image->paletteAnimes().size(), c.own ? 1u : 0u);
    // The source is shared by all three cases, so the effect is stopped through its own flag and
    // not by killing the source.
    e->mStop = true;
  }
}

}  // namespace
