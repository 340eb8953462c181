#pragma once

#include "ui/toolkit/dialog_seam.h"

#include <QString>

#include <optional>

class QWidget;

namespace kelvarin::toolkit {

// A window's file dialog component: one per window, shared by its commands.
// It keeps the name of the last file the user confirmed, in either kind of
// dialog, and offers it as the starting name the next time it is shown.
class FileDialog {
public:
    // Shows the dialog modally over the owner. Gives the chosen full path, or
    // nothing when the user cancelled; a cancelled dialog keeps the old name.
    std::optional<QString> Show(QWidget* owner, FileDialogKind kind, const QString& title, const QString& filter);

private:
    QString fileName_;
};

} // namespace kelvarin::toolkit
