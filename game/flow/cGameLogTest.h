#pragma once
// Debug log messages: classes registered by name for the engine's log
// tools; the game itself never creates them. Each subclass holds one text.
#include <string>

#include "engine/core/object/QelObject.h"

class cGameLogTest : public QelObject {
  QEL_DECLARE_DTI(cGameLogTest)
 public:
  // Copies the held text into `out`; the base holds none.
  virtual void getMessage(std::string& out) const { (void)out; }
  void getLogMessage(std::string& out) const { getMessage(out); }
};

class cGameLogTestFreeMsg : public cGameLogTest {
  QEL_DECLARE_DTI(cGameLogTestFreeMsg)
 public:
  void getMessage(std::string& out) const override { out = mText; }
  std::string mText;
};

class cGameLogTestDmg : public cGameLogTest {
  QEL_DECLARE_DTI(cGameLogTestDmg)
 public:
  void getMessage(std::string& out) const override { out = mText; }
  std::string mText;
};
