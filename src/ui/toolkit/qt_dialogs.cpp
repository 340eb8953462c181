#include "ui/toolkit/qt_dialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace kelvarin::toolkit {

void ConfigureMessageBox(QMessageBox& box, const QString& text, const QString& title, MessageIcon icon)
{
    box.setIcon(icon == MessageIcon::Warning ? QMessageBox::Warning : QMessageBox::NoIcon);
    box.setWindowTitle(title);
    box.setText(text);
    box.setTextFormat(Qt::PlainText);
    box.setStandardButtons(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
}

void ConfigureTextEntry(QInputDialog& dialog, const QString& prompt, const QString& title, const QString& startText)
{
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setTextEchoMode(QLineEdit::Normal);
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setTextValue(startText);
}

QStringList QtNameFilters(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString pattern = parts[i + 1].trimmed();
        pattern.replace(QLatin1Char(';'), QLatin1Char(' '));
        if (pattern == QLatin1String("*.*"))
            pattern = QStringLiteral("*");
        // Qt reads the patterns from the last parentheses and, with the
        // details hidden, shows the description alone.
        filters << parts[i].trimmed() + QStringLiteral(" (") + pattern + QLatin1Char(')');
    }
    return filters;
}

void ConfigureFileDialog(QFileDialog& dialog, const FileDialogRequest& request)
{
    dialog.setWindowTitle(request.title);
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    if (request.kind == FileDialogKind::Open) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        // The name need not be an existing file: the command checks it.
        dialog.setFileMode(QFileDialog::AnyFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // The command itself only ever writes into a recognised ROM image.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    }
    dialog.setNameFilters(QtNameFilters(request.filter));
    // The folder is set apart from the name: Windows' own dialog takes only a
    // name from selectFile and would offer it in the current folder.
    if (!request.startName.isEmpty()) {
        const QFileInfo start(request.startName);
        if (!start.isRelative())
            dialog.setDirectory(start.absolutePath());
        dialog.selectFile(start.isRelative() ? request.startName : start.fileName());
    }
}

void QtDialogProvider::ShowMessage(QWidget* owner, const QString& text, const QString& title, MessageIcon icon)
{
    QMessageBox box(owner);
    ConfigureMessageBox(box, text, title, icon);
    box.exec();
}

QString QtDialogProvider::AskText(QWidget* owner, const QString& prompt, const QString& title,
                                  const QString& startText)
{
    QInputDialog dialog(owner);
    ConfigureTextEntry(dialog, prompt, title, startText);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.textValue();
}

std::optional<QString> QtDialogProvider::AskFileName(QWidget* owner, const FileDialogRequest& request)
{
    QFileDialog dialog(owner);
    ConfigureFileDialog(dialog, request);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

} // namespace kelvarin::toolkit
