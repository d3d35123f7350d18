#pragma once
// What the deck editor window's tests share: the settings and a directory for the decks, an MDI
// area for the form, the field help dialog that the main window would hand the form (on a
// stand-in main window, whose LastQorpadForm it reads), and the scripted interaction. The deck
// model's messages come as the program's error boxes (DeckTestSupport.h).
#include "../workbench/DocTestSupport.h"
#include "DeckTestSupport.h"
#include "QorpadTestSupport.h"

#include "deck_editor/Qorpad.h"
#include "platform/ScriptedInteraction.h"
#include "workbench/Helpu.h"
#include "workbench/logic/SetupSettings.h"

#include <QMdiArea>
#include <QPointer>

#include <gtest/gtest.h>

#include <string>

class TFormWindowTest : public ::testing::Test {
protected:
  void TearDown() override { delete form.data(); }

  // First, so that it outlives every form made in the area.
  qor::TSetupSettings settings;
  TDeckDir dir;
  std::string deck;
  QMdiArea area;
  FakeMainWindow main;
  qor::THelpDlg help{main};
  QPointer<qor::TQORPADForm> form;
  qor::ScriptedInteraction ui;
};
