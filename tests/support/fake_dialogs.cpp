/*
 * Answers dialogs at once from the front of the matching queue and logs each request first, so
 * that even an unexpected one can be inspected.
 */
#include "support/fake_dialogs.h"

namespace kelvarin::testing {

void FakeDialogs::ShowMessage(QWidget* owner, const QString& text, const QString& title, toolkit::MessageIcon icon)
{
    messages.append({text, title, icon, owner});
}

QString FakeDialogs::AskText(QWidget*, const QString& prompt, const QString& title, const QString& startText)
{
    textRequests.append({prompt, title, startText});
    if (textAnswers.empty()) {
        ++unexpectedDialogs;
        return QString();
    }
    // Copied out before the pop, which destroys the front element. Cancel comes back as a null
    // string, as the return type has no other way to say it.
    const std::optional<QString> answer = textAnswers.front();
    textAnswers.pop_front();
    return answer.value_or(QString());
}

std::optional<QString> FakeDialogs::AskFileName(QWidget*, const toolkit::FileDialogRequest& request)
{
    fileRequests.append(request);
    if (fileAnswers.empty()) {
        ++unexpectedDialogs;
        return std::nullopt;
    }
    const bool cancel = !fileAnswers.front().has_value();
    // An empty name that was queued is still an answer; only a queued nothing cancels.
    const QString name = fileAnswers.front().value_or(QString());
    fileAnswers.pop_front();
    if (cancel)
        return std::nullopt;
    return name;
}

} // namespace kelvarin::testing
