#include <gtest/gtest.h>

#include "engine/platform/sound/QelSoundGroupData.h"
#include "tools/sound/QelSoundWriter.h"

namespace {

TEST(SoundGroupWriter, RecordsPointAtTheirDataFromTheirOwnStart) {
  QelSoundGroupWriter w;
  QelPcmCueSpec pcm;
  pcm.key = 0x11;
  pcm.kind = 0;
  pcm.introFrames = 3;
  pcm.intro = {1, 2, 3, 4, 5};
  pcm.loopFrames = 2;
  pcm.loop = {9, 8};
  pcm.flags = 1;
  w.addPcm(pcm);
  w.addInstrumentBank(0x22, {7, 7, 7});
  QelMidiCueSpec midi;
  midi.key = 0x33;
  midi.bankCue = 0x22;
  midi.smf = {'M', 'T', 'h', 'd'};
  midi.volume = 90;
  w.addMidi(midi);
  QelSoundGroupDataSPtr g(new QelSoundGroupData(w.finish()));
  ASSERT_TRUE(g->valid());
  ASSERT_EQ(g->cues().size(), 3u);
  const QelSoundCue& a = g->cues()[0];
  EXPECT_EQ(a.introData[0], 1);
  EXPECT_EQ(a.introSize, 5u);
  EXPECT_EQ(a.loopData[1], 8);
  EXPECT_EQ(a.flags, 1u);
  EXPECT_EQ(g->cues()[1].instrumentData[0], 7);
  EXPECT_EQ(g->cues()[2].smfData[0], 'M');
  EXPECT_EQ(g->cues()[2].volume, 90);
  EXPECT_EQ(g->cues()[2].bankCue, 0x22u);
}

}  // namespace
