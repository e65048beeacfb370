#pragma once
// Test event tasks: each notes what it hears in a shared log and starts the
// events it is told it knows.
#include <functional>
#include <string>
#include <vector>

#include "game/events/cTaskEvent.h"

struct RecordingEvent : cTaskEvent {
  RecordingEvent(EvCmdSeq::cDemo* demo, std::vector<std::string>* log, std::string name, bool knowsEvents = true)
      : cTaskEvent(demo), log(log), name(std::move(name)), knowsEvents(knowsEvents) {}
  void onEventBoot() override { log->push_back(name + " boot"); }
  void onSkipRequest() override { log->push_back(name + " skip"); }
  int32_t startEvent(int32_t, int32_t number) override {
    log->push_back(name + " event " + std::to_string(number));
    return knowsEvents ? kStarted : kNoSuchEvent;
  }
  std::vector<std::string>* log;
  std::string name;
  bool knowsEvents;
};

// An event state that notes its polls and answers what `answer` says
// (false without one).
#include "game/events/cEventStateControl.h"
struct RecordingState : cEventBaseState {
  RecordingState(std::vector<std::string>* log, std::string name, std::function<bool()> answer = {})
      : log(log), name(std::move(name)), answer(std::move(answer)) {}
  bool update() override {
    log->push_back(name);
    return answer ? answer() : false;
  }
  std::vector<std::string>* log;
  std::string name;
  std::function<bool()> answer;
};
