#pragma once

// What the editor benchmarks share: a synthetic ROM image whose level 0 has a
// picture in every cell, the 143 pictures level 0 draws at three sizes (the
// build's 16 × 16 ones and copies of the same names scaled to 64 × 64 and
// 256 × 256), and the editor's main window on a real display, after a first
// Open so that the map shows.

#include "core/level/editor_state.h"
#include "ratio_reporter.h"
#include "ui/main_window/frm_main.h"
#include "ui/toolkit/dialog_seam.h"

#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <memory>
#include <string>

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

// The sizes of the pictures in the scale series, in pixels a side.
inline constexpr int kPictureSides[] = {16, 64, 256};

// The name of a case's run with pictures of that side, as Google Benchmark
// reports it: "BM_DrawLevel/64/real_time".
std::string PictureSideRun(const std::string& benchmark, int side);

class EditorBenchFixture {
public:
    EditorBenchFixture();

    const QString& romPath() const { return romPath_; }
    // The folder of the pictures of that size.
    const QString& pictureDir(int side) const { return pictureDirs_.at(side); }
    // The picture files level 0 draws, cell by cell, at that size.
    const QStringList& level0Pictures(int side) const { return level0Pictures_.at(side); }
    // Makes the editor read its pictures at that size from now on.
    void UsePictures(int side);
    EditorState& state() { return state_; }
    frmMain& window() { return *window_; }
    // A main window as a user has it just before its first Open: on screen,
    // its File menu opened and closed, the editing controls still hidden.
    void NewWindow();

private:
    QTemporaryDir dir_;
    QString romPath_;
    std::map<int, QString> pictureDirs_;
    std::map<int, QStringList> level0Pictures_;
    EditorState state_;
    FixedAnswerDialogs dialogs_;
    toolkit::ScopedDialogProvider answering_;
    std::unique_ptr<frmMain> window_;
};

// The fixture in use while RunEditorBenchmarks runs.
EditorBenchFixture& Editor();

// Lets everything the last step changed reach the screen: pending paints
// are done and sent to the display.
void ShowOnDisplay();

// Shows a new main window and brings it to where a user has it just before
// its first Open: on screen, its File menu opened and closed. Throws
// std::runtime_error when the window or the menu does not come on screen.
void ShowAsBeforeAFirstOpen(frmMain& window);

// Starts a private display (xcb under Xvfb, or "--platform=wayland" for a
// headless weston), the application on it, builds the fixture, runs the
// registered benchmarks interleaved and prints the ratios, then calls
// `afterwards`, with the fixture still there. Fails without a figure when
// the display cannot be started. Returns the exit status: the benchmarks'
// if it is not 0, else that of `afterwards`.
int RunEditorBenchmarks(int argc, char** argv, const std::vector<RatioPair>& pairs,
                        const std::function<int()>& afterwards = {});

} // namespace kelvarin::bench
