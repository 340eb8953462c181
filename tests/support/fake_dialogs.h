#pragma once

// A dialog provider for tests: it answers from queues the test fills and
// records every dialog that was asked for, so nothing ever waits for a user.

#include "ui/toolkit/dialog_seam.h"

#include <QList>
#include <QString>

#include <deque>
#include <optional>

namespace kelvarin::testing {

struct ShownMessage {
    QString text;
    QString title;
    toolkit::MessageIcon icon;
    QWidget* owner;
};

struct TextRequest {
    QString prompt;
    QString title;
    QString startText;
};

class FakeDialogs : public toolkit::DialogProvider {
public:
    void ShowMessage(QWidget* owner, const QString& text, const QString& title, toolkit::MessageIcon icon) override;
    QString AskText(QWidget* owner, const QString& prompt, const QString& title, const QString& startText) override;
    std::optional<QString> AskFileName(QWidget* owner, const toolkit::FileDialogRequest& request) override;

    // What the next dialogs answer; nothing stands for Cancel. A dialog asked
    // for with an empty queue answers Cancel and counts as unexpected.
    std::deque<std::optional<QString>> textAnswers;
    std::deque<std::optional<QString>> fileAnswers;

    QList<ShownMessage> messages;
    QList<TextRequest> textRequests;
    QList<toolkit::FileDialogRequest> fileRequests;
    int unexpectedDialogs = 0;
};

} // namespace kelvarin::testing
