#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace kelvarin::toolkit {

enum class MessageIcon { None, Warning };

enum class FileDialogKind { Open, Save };

// What a file dialog is asked to show.
struct FileDialogRequest {
    FileDialogKind kind = FileDialogKind::Open;
    QString title;
    // Description and pattern pairs separated by "|", e.g. "All Files (*.*)|*.*".
    QString filter;
    // Offered as the starting file name; empty for none.
    QString startName;
};

// The modal dialogs the windows use. The program runs on the Qt dialogs; a
// test puts its own provider in place so that nothing ever waits for a user.
class DialogProvider {
public:
    virtual ~DialogProvider() = default;

    // A message with one OK button; returns when it is dismissed.
    virtual void ShowMessage(QWidget* owner, const QString& text, const QString& title, MessageIcon icon) = 0;

    // A one-line text entry with OK and Cancel; the text in the field, or the
    // empty text for Cancel.
    virtual QString AskText(QWidget* owner, const QString& prompt, const QString& title, const QString& startText) = 0;

    // The chosen full path, or nothing when the user cancelled.
    virtual std::optional<QString> AskFileName(QWidget* owner, const FileDialogRequest& request) = 0;
};

// The provider in use: the Qt dialogs unless a ScopedDialogProvider replaced it.
DialogProvider& Dialogs();

// Puts another provider in place for its own lifetime.
class ScopedDialogProvider {
public:
    explicit ScopedDialogProvider(DialogProvider& provider);
    ~ScopedDialogProvider();
    ScopedDialogProvider(const ScopedDialogProvider&) = delete;
    ScopedDialogProvider& operator=(const ScopedDialogProvider&) = delete;

private:
    DialogProvider* previous_;
};

// Shortcuts through the provider in use.
void ShowMessageBox(QWidget* owner, const QString& text, const QString& title, MessageIcon icon);
QString InputBox(QWidget* owner, const QString& prompt, const QString& title, const QString& startText);

} // namespace kelvarin::toolkit
