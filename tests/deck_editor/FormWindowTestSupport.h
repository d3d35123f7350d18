#pragma once
// What the deck editor window's tests share: a directory for the decks, an MDI area for the
// form, the field help dialog that the main window would hand the form, and the scripted
// interaction. The deck model's messages come as the program's error boxes (DeckTestSupport.h).
#include "DeckTestSupport.h"
#include "QorpadTestSupport.h"

#include "deck_editor/Qorpad.h"
#include "platform/ScriptedInteraction.h"
#include "workbench/Helpu.h"

#include <QMdiArea>
#include <QPointer>

#include <gtest/gtest.h>

#include <string>

class TFormWindowTest : public ::testing::Test {
protected:
  void TearDown() override { delete form.data(); }

  TDeckDir dir;
  std::string deck;
  QMdiArea area;
  qor::THelpDlg help;
  QPointer<qor::TQORPADForm> form;
  qor::ScriptedInteraction ui;
};
