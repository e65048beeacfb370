// The event command sequence's interpreter: one frame of 255 immediate
// commands (the most a frame runs), queued and interpreted, without a scene,
// so every command is its flow alone. The second case queues 255 camera
// commands of a sequence whose camera is gone, the cheapest command with
// parameters to read.
#include <benchmark/benchmark.h>

#include "game/events/EvCmdSeqEventSequence.h"

namespace {

using EvCmdSeq::cEvCmd;
using EvCmdSeq::cEventSequence;

void runFrames(benchmark::State& state, const cEvCmd& command) {
  cEventSequence::SPtr seq(new cEventSequence);
  for (auto _ : state) {
    for (int32_t i = 0; i < cEventSequence::kCommandsPerFrame; ++i) seq->pushCommand(command);
    seq->run();
    seq->interpret();
    if (seq->commandCount() != 0) state.SkipWithError("a command was left for the next frame");
  }
  state.SetItemsProcessed(state.iterations() * cEventSequence::kCommandsPerFrame);
}

void BM_ImmediateCommandsInOneFrame(benchmark::State& state) { runFrames(state, cEvCmd(27)); }
void BM_CameraCommandsInOneFrame(benchmark::State& state) {
  runFrames(state, cEvCmd(2, 17, 1.0f, 2.0f, 3.0f, 4.0f));
}

BENCHMARK(BM_ImmediateCommandsInOneFrame);
BENCHMARK(BM_CameraCommandsInOneFrame);

}  // namespace
