#pragma once

// What the editor benchmarks share: a synthetic ROM image whose level 0 has a
// picture in every cell, the build's picture directory, a shown main window on
// the offscreen platform, and the paths of the 143 pictures level 0 draws.

#include "core/level/editor_state.h"
#include "ratio_reporter.h"
#include "ui/main_window/frm_main.h"
#include "ui/toolkit/dialog_seam.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace kelvarin::bench {

// Answers every file dialog with one path and every other dialog at once.
class FixedAnswerDialogs : public toolkit::DialogProvider {
public:
    explicit FixedAnswerDialogs(QString path) : path_(std::move(path)) {}
    void ShowMessage(QWidget*, const QString&, const QString&, toolkit::MessageIcon) override {}
    QString AskText(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> AskFileName(QWidget*, const toolkit::FileDialogRequest&) override { return path_; }

private:
    QString path_;
};

class EditorBenchFixture {
public:
    EditorBenchFixture();

    const QString& romPath() const { return romPath_; }
    // The picture files level 0 draws, cell by cell.
    const QStringList& level0Pictures() const { return level0Pictures_; }
    EditorState& state() { return state_; }
    frmMain& window() { return *window_; }

private:
    QTemporaryDir dir_;
    QString romPath_;
    QStringList level0Pictures_;
    EditorState state_;
    std::unique_ptr<frmMain> window_;
};

// The fixture in use while RunEditorBenchmarks runs.
EditorBenchFixture& Editor();

// Starts the application on the offscreen platform, builds the fixture, then
// runs the registered benchmarks and prints the ratios.
int RunEditorBenchmarks(int argc, char** argv, const std::vector<RatioPair>& pairs);

} // namespace kelvarin::bench
