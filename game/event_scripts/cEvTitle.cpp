/*
 * Answers a request for the opening event with one coroutine, which queues the whole picture show
 * in advance and then waits for the queue to run dry. startEvent lowers demo flag 15 and starts
 * coDemoOP, which raises the flag again only after talk-demo mode has been left. main just yields
 * for ever, so playback begins through startEvent alone.
 */
#include "game/event_scripts/cEvTitle.h"

#include "engine/core/task/QelCoroutine.h"
#include "engine/core/text/QelHashName.h"
#include "game/event_scripts/cEvCommands.h"
#include "game/event_scripts/cEvSkipTable.h"

QEL_DEFINE_DTI(cEvTitle, cTaskEvent)

namespace {
constexpr cEvSkipEntry kSkipTable[] = {{cEvTitle::kOpeningEvent, kSkipAlways}};
}  // namespace

bool cEvTitle::main(QEL_CO_PARAMS) {
  QEL_CO_BEGIN();
  for (;;) QEL_CO_YIELD();
  QEL_CO_END();
}

uint32_t cEvTitle::getEventNameHash() { return hashName("Title"); }

void cEvTitle::onSkipRequest() { skipRunningEvent(*this, kSkipTable); }

int32_t cEvTitle::startEvent(int32_t, int32_t number) {
  if (number != kOpeningEvent) return kNoSuchEvent;
  // Lowered before the coroutine starts, so a flag left from an earlier run cannot pass for the
  // end of this one.
  clearDemoFlag(kEndFlag);
  startCoroutine(&cEvTitle::coDemoOP, nullptr, kEventPriority);
  return kStarted;
}

void cEvTitle::pushOpening() {
  using namespace evcmd;
  const uint32_t key = hashName("main");
  const uint32_t open = hashName("open"), close = hashName("close");
  // Each picture uses the same key "main", so one must be closed and gone before the next is
  // created; closing() queues that wait.
  const auto picture = [&](const char* osb) {
    pushEvCmd(bgCreate(key, osb, open, kPictureLayer, 0));
    pushEvCmd(bgWait(key));
  };
  const auto closing = [&] {
    pushEvCmd(bgTrack(key, close));
    pushEvCmd(bgWait(key));
    pushEvCmd(bgClose(key));
    pushEvCmd(bgWaitGone(key));
  };
  const auto text = [&](const char* label) { pushEvCmd(talkAlt(kTable, label, 1)); };
  pushEvCmd(playBGM(kBGM, kBGMSub, 0.0f));
  pushEvCmd(wait(60.0f));
  static const char* const kShown[][2] = {{"Demo01.osb", "OP-01-1"},
                                          {"Demo02.osb", "OP-01-2"},
                                          {"Demo03.osb", "OP-01-3"},
                                          {"Demo04.osb", "OP-01-4"},
                                          {"Demo05.osb", "OP-01-5"}};
  for (const auto& [osb, label] : kShown) {
    picture(osb);
    text(label);
    pushEvCmd(waitTalk());
    closing();
  }
  // The loop's last closing() has removed Demo05, so this line is spoken with no picture up. The
  // next picture needs both the 240 wait and the end of the talk.
  text("OP-01-6");
  pushEvCmd(wait(240.0f));
  pushEvCmd(waitTalk());
  picture("Demo06.osb");
  text("OP-01-7");
  pushEvCmd(waitTalk());
  closing();
  picture("Demo07.osb");
  text("OP-01-8");
  pushEvCmd(wait(30.0f));
  pushEvCmd(bgTrack(key, hashName("change01")));
  pushEvCmd(bgWait(key));
  pushEvCmd(wait(30.0f));
  pushEvCmd(bgTrack(key, hashName("change02")));
  pushEvCmd(bgWait(key));
  pushEvCmd(wait(60.0f));
  pushEvCmd(waitTalk());
  closing();
  pushEvCmd(bgCreate(key, "Demo08.osb", hashName("Demo08"), kPictureLayer, hashName("Demo08.osp")));
  text("OP-01-9");
  pushEvCmd(waitTalk());
  pushEvCmd(bgWait(key));
  pushEvCmd(bgClose(key));
  pushEvCmd(bgWaitGone(key));
  pushEvCmd(bgCreate(key, "Demo09.osb", hashName("Demo09"), kPictureLayer, hashName("Demo09.osp")));
  pushEvCmd(wait(120.0f));
  // The picture is closed only after waitFade, so it stays up for the whole fade.
  pushEvCmd(fade(36, 30.0f));
  pushEvCmd(waitFade());
  pushEvCmd(evcmd::stopBGM(90.0f));
  pushEvCmd(bgClose(key));
  pushEvCmd(bgWaitGone(key));
  pushEvCmd(wait(90.0f));
}

// A resume value of -1 is the exit path, tested ahead of QEL_CO_BEGIN so that it runs wherever the
// coroutine stood.
bool cEvTitle::coDemoOP(QEL_CO_PARAMS) {
  if (coFrame->resume == -1) {
    endDemo();
    return true;
  }
  QEL_CO_BEGIN();
  beginDemo();
  pushOpening();
  QEL_CO_CALL_ARGS(coBeginTalkDemo, new QelCoArgscoBeginTalkDemo(true));
  runEvCmd();
  while (!isEvCmdEnd()) QEL_CO_YIELD();
  QEL_CO_CALL(coEndTalkDemo);
  setDemoFlag(kEndFlag);
  setSystemFlag(kSystemFlag);
  QEL_CO_END();
}
