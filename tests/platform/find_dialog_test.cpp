#include "platform/FindDialog.h"

#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace qor;

// "Fi&nd what:" shows "Find what:" with its mnemonic only when the label has its edit as buddy;
// without one the ampersand is drawn as it stands.
TEST(FindDialog, LabelsShowTheirMnemonicAndLeadToTheirEdits) {
  for (const auto mode : {TFindDialog::Mode::Find, TFindDialog::Mode::Replace}) {
    TFindDialog dialog(mode);
    std::vector<std::pair<const char*, const char*>> labels = {{"FindLabel", "FindEdit"}};
    if (mode == TFindDialog::Mode::Replace) labels.push_back({"ReplaceLabel", "ReplaceEdit"});
    for (const auto& [label, edit] : labels) {
      auto* l = dialog.findChild<QLabel*>(label);
      ASSERT_NE(l, nullptr) << label;
      EXPECT_TRUE(l->text().contains('&'));
      EXPECT_EQ(l->buddy(), dialog.findChild<QLineEdit*>(edit)) << label;
    }
  }
}
