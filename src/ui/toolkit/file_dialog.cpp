/*
 * Asks the provider in use for a file name, offering the last one chosen, and remembers the answer
 * only when confirmed.
 */
#include "ui/toolkit/file_dialog.h"

namespace kelvarin::toolkit {

std::optional<QString> FileDialog::Show(QWidget* owner, FileDialogKind kind, const QString& title,
                                        const QString& filter)
{
    const FileDialogRequest request{kind, title, filter, fileName_};
    std::optional<QString> chosen = Dialogs().AskFileName(owner, request);
    if (chosen)
        fileName_ = *chosen;
    return chosen;
}

} // namespace kelvarin::toolkit
