#pragma once

#include "ui/toolkit/dialog_seam.h"

#include <QStringList>

class QFileDialog;
class QInputDialog;
class QMessageBox;

namespace kelvarin::toolkit {

// The dialogs the program shows, on Qt's standard dialogs.
class QtDialogProvider : public DialogProvider {
public:
    void ShowMessage(QWidget* owner, const QString& text, const QString& title, MessageIcon icon) override;
    QString AskText(QWidget* owner, const QString& prompt, const QString& title, const QString& startText) override;
    std::optional<QString> AskFileName(QWidget* owner, const FileDialogRequest& request) override;
};

// How each dialog is set up before it is shown; kept apart so it can be
// checked without showing anything.
void ConfigureMessageBox(QMessageBox& box, const QString& text, const QString& title, MessageIcon icon);
void ConfigureTextEntry(QInputDialog& dialog, const QString& prompt, const QString& title, const QString& startText);
void ConfigureFileDialog(QFileDialog& dialog, const FileDialogRequest& request);

// Qt's name filters for "Description|pattern" pairs. The description is what
// the user reads; "*.*" means every file, with or without a dot in its name.
QStringList QtNameFilters(const QString& filter);

} // namespace kelvarin::toolkit
