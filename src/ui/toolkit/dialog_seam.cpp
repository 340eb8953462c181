/*
 * Routes each dialog request to the provider in use: the one `replacement` points to, or a Qt
 * provider built on first use.
 */
#include "ui/toolkit/dialog_seam.h"

#include "ui/toolkit/qt_dialogs.h"

namespace kelvarin::toolkit {
namespace {

DialogProvider* replacement = nullptr;

} // namespace

DialogProvider& Dialogs()
{
    static QtDialogProvider qtDialogs;
    return replacement ? *replacement : qtDialogs;
}

ScopedDialogProvider::ScopedDialogProvider(DialogProvider& provider) : previous_(replacement)
{
    replacement = &provider;
}

// Puts back the provider found at construction, so nested scopes must end in reverse order. The
// provider itself is not owned.
ScopedDialogProvider::~ScopedDialogProvider() { replacement = previous_; }

void ShowMessageBox(QWidget* owner, const QString& text, const QString& title, MessageIcon icon)
{
    Dialogs().ShowMessage(owner, text, title, icon);
}

QString InputBox(QWidget* owner, const QString& prompt, const QString& title, const QString& startText)
{
    return Dialogs().AskText(owner, prompt, title, startText);
}

} // namespace kelvarin::toolkit
