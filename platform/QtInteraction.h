#pragma once
#include "platform/Interaction.h"

namespace qor {

// The real interaction: Qt message boxes, non-native file dialogs, QInputDialog, QPrintDialog.
class QtInteraction : public Interaction {
public:
  int message(const MessagePrompt& prompt) override;
  void beep() override;
  FileDialogResult fileDialog(const FileDialogRequest& request) override;
  bool selectDirectory(const QString& caption, const QString& root, QString& dir) override;
  bool inputQuery(const QString& caption, const QString& prompt, QString& value) override;
  bool printerSetup(QPrinter& printer) override;
  int showModal(QDialog& dialog) override;
};

// "Decks (*.DCK)|*.DCK|All (*.*)|*.*" -> the Qt name filters, one per pair.
QStringList qtNameFilters(const QString& oldFilter);

} // namespace qor
