#pragma once
// The workbench started as the program starts it, on a temporary home directory, with every
// prompt scripted: what the tests of the main window share.
#include "HomeFixture.h"

#include "platform/ScriptedInteraction.h"
#include "platform/text/TextFile.h"
#include "workbench/DocForm.h"
#include "qorhub/Qorhub.h"
#include "workbench/Setup.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace qor;

// An annotated deck of one value field, for the tests that open deck editor windows.
inline const std::string kOneFieldDeck =
    "*QORPAD\r\n"
    "T0=  2.0000E+0001\r\n"
    "*|Initial temperature |C|F|17.7778|1.8|-50|200.0|24\r\n"
    "SIMULATION 0 1 1\r\n"
    "END\r\n";


class WorkbenchTest : public ::testing::Test {
protected:
  void TearDown() override { form.reset(); }

  // Starts the workbench on the temporary home, through its about box (and in editor mode the
  // first Open, cancelled); the settings file may be changed first by `change`.
  void start(const SettingsChange& change = {}, bool editor = false) {
    // A directory whose name holds QORPAD makes the program the deck editor.
    const TStartPaths paths(home.exe(editor ? "QORPAD.d" : "", "QORHUB"));
    WriteInstalledSettings(paths, change);
    ui.expectModal([](QDialog&) { return int(qor::mrOk); }, "AboutBox");
    if (editor) ui.expectFileDialogCancel();
    int code = 0;
    form = StartQORHUB(paths, code);
    ASSERT_NE(form, nullptr);
  }
  // The home directory the workbench was started in.
  const std::string& homeDir() const { return form->StartPaths().HomeDir; }

  // The main window's document windows of one kind, in its order.
  template <class T = TDocForm> std::vector<T*> windows(int kind) const {
    std::vector<T*> out;
    for (TDocForm* d : form->DocWindows())
      if (d->Tag == kind) out.push_back(qobject_cast<T*>(d));
    return out;
  }

  HomeFixture home;
  qor::ScriptedInteraction ui;
  std::unique_ptr<TQORHUBFORM> form;
};
