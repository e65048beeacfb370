#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/graphics/device/GfxTestEnv.h"

using G = QelSGraEng;
using QelGraCmd::QelCmdBuffer;

namespace {
// Runs every record and notes its id.
std::vector<uint32_t> drainIds(QelCmdBuffer& b) {
  std::vector<uint32_t> ids;
  b.drain([&](QelGraCmd::Cmd& c) { ids.push_back(c.mId); });
  return ids;
}
}  // namespace

TEST(CmdBuffer, AppendsOnlyWhileAByteStaysFree) {
  struct Case {
    uint32_t capacity;
    uint32_t pushes;  // 12-byte BeginScene records
    uint32_t expectUsed;
  };
  // 36 = 3 x 12 would fill the buffer to the last byte, so the third is dropped.
  const Case cases[] = {{36, 3, 24}, {37, 3, 36}, {12, 1, 0}, {13, 1, 12}};
  for (const Case& c : cases) {
    QelCmdBuffer b(c.capacity, 0);
    for (uint32_t i = 0; i < c.pushes; ++i) b.append(G::CmdBeginScene());
    EXPECT_EQ(b.used(), c.expectUsed) << "capacity " << c.capacity;
    EXPECT_EQ(b.droppedCount(), (c.pushes * 12 - c.expectUsed) / 12) << "capacity " << c.capacity;
  }
}

TEST(CmdBuffer, FullBufferStillTakesAShorterCommand) {
  QelCmdBuffer b(40, 0);
  EXPECT_TRUE(b.append(G::CmdDraw(2, 0, 1)));       // 24
  EXPECT_FALSE(b.append(G::CmdDraw(2, 0, 1)));      // 48 would not fit
  EXPECT_EQ(b.used(), 24u);
  EXPECT_TRUE(b.append(G::CmdBeginScene()));        // 36 < 40
  EXPECT_EQ(b.used(), 36u);
  EXPECT_EQ(drainIds(b), (std::vector<uint32_t>{17, 1}));
  EXPECT_EQ(b.readCursor(), 36u);
}

TEST(CmdBuffer, EndOfFrameAndDeletesSurviveAFullBuffer) {
  // The reserve keeps room for the frame's end; past the whole capacity the
  // protected commands spill over and run after the buffer, in push order.
  QelTSharedPointer<G::QelHandleIB> ib(new G::QelHandleIB(1));
  QelCmdBuffer b(100, 40);
  for (int i = 0; i < 4; ++i) b.append(G::CmdDraw(2, 0, 1));  // 2 fit below 60
  EXPECT_EQ(b.used(), 48u);
  EXPECT_EQ(b.droppedCount(), 2u);
  EXPECT_TRUE(b.append(G::CmdEndScene()));
  EXPECT_TRUE(b.append(G::CmdFlip()));
  EXPECT_EQ(b.used(), 72u);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(b.append(G::CmdDeleteIB(ib.get())));
  EXPECT_EQ(b.used(), 88u);
  EXPECT_EQ(b.overflowCount(), 2u);
  // Once spilling, ordinary commands stay out so the order holds.
  EXPECT_FALSE(b.append(G::CmdBeginScene()));
  EXPECT_EQ(b.droppedCount(), 3u);
  EXPECT_EQ(ib->refCount(), 4);
  EXPECT_EQ(drainIds(b), (std::vector<uint32_t>{17, 17, 2, 4, 8, 8, 8}));
  EXPECT_EQ(ib->refCount(), 1);
}

TEST(CmdBuffer, RecordsKeepTheirHandlesUntilDestroyed) {
  G::QelHandleTexture* raw = new G::QelHandleTexture(7);
  QelTWeakPointer<G::QelHandleTexture> watch(raw);
  {
    QelTSharedPointer<QelCmdBuffer> b(new QelCmdBuffer(1024, 0));
    {
      QelTSharedPointer<G::QelHandleTexture> h(raw);
      b->append(G::CmdSetCurrentTex(h.get(), 0));
    }
    EXPECT_TRUE(watch) << "the recorded command holds the handle";
    bool alive = false;
    b->drain([&](QelGraCmd::Cmd&) { alive = static_cast<bool>(watch); });
    EXPECT_TRUE(alive) << "alive while its command runs";
    EXPECT_FALSE(watch) << "released once the command is destroyed";
  }
  // A buffer dropped without running still releases what its records hold.
  QelTSharedPointer<G::QelHandleTexture> h(new G::QelHandleTexture(8));
  { QelTSharedPointer<QelCmdBuffer> b(new QelCmdBuffer(1024)); b->append(G::CmdDeleteTex(h.get())); }
  EXPECT_EQ(h->refCount(), 1);
}

TEST(CmdBuffer, PushGoesToTheEngineWriteBuffer) {
  EXPECT_FALSE(QelCmdBuffer::push(G::CmdFlip())) << "no engine, no buffer";
  QelSGraEng* eng = QelSGraEng::create();
  eng->queue().beginBuffer();
  EXPECT_EQ(eng->queue().writeBuffer()->capacity(), 0x100000u);
  EXPECT_TRUE(QelCmdBuffer::push(G::CmdInit()));
  EXPECT_EQ(eng->queue().writeBuffer()->used(), 16u);
  QelSGraEng::destroy();
}

TEST(CmdBuffer, AHandOffGivesTheReleasedBufferBackEmptyForTheNextFrame) {
  QelSGraEng* eng = QelSGraEng::create();
  auto& q = eng->queue();
  // Frame 1 is recorded and run.
  q.beginBuffer();
  QelCmdBuffer* first = q.writeBuffer();
  ASSERT_TRUE(QelCmdBuffer::push(G::CmdInit()));
  eng->submitCmdBuffer();
  eng->consumeCmdBuffer();
  // Frame 2's buffer is a new one: frame 1's is still the consumer's.
  q.beginBuffer();
  QelCmdBuffer* second = q.writeBuffer();
  EXPECT_NE(second, first);
  QelTSharedPointer<G::QelHandleTexture> h(new G::QelHandleTexture(9));
  ASSERT_TRUE(QelCmdBuffer::push(G::CmdDeleteTex(h.get())));
  // Handing frame 2 over releases frame 1's buffer, which frame 3 records
  // into again, empty.
  eng->submitCmdBuffer();
  q.beginBuffer();
  EXPECT_EQ(q.writeBuffer(), first);
  EXPECT_EQ(q.writeBuffer()->used(), 0u);
  EXPECT_EQ(q.writeBuffer()->droppedCount(), 0u);
  EXPECT_EQ(h->refCount(), 2) << "frame 2 has not run yet";
  ASSERT_TRUE(QelCmdBuffer::push(G::CmdFlip()));
  // Frame 2 never ran: its buffer, released by frame 3's hand-off, drops
  // what its records held, as a destroyed buffer would.
  q.mRenderDone.set();
  eng->submitCmdBuffer();
  EXPECT_EQ(h->refCount(), 1);
  eng->consumeCmdBuffer();
  q.beginBuffer();
  EXPECT_EQ(q.writeBuffer(), second);
  EXPECT_EQ(q.writeBuffer()->used(), 0u);
  QelSGraEng::destroy();
}
