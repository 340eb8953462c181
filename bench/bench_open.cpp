// File > Open... of a ROM image (check, load and DrawLevel, until the map is
// on the display), the first one of a window (its controls revealed) apart
// from a re-open, beside the reads and loads it needs: the same ROM bytes and
// the same 143 pictures loaded with the editor's own loader. Pictures of 16,
// 64 and 256 pixels a side, measured and baseline runs interleaved.
//
// Last, the resident memory before and after a first Open with 256-pixel
// pictures, as a user's process has it: the program starts itself again, 7
// times (--first-open-runs=N), each child a process of its own on the same
// display that shows a new main window, opens the ROM image through the real
// file dialog and reports its memory before and after. The medians and the
// runs' own ratios are printed; a child that fails leaves no figure.
//
// A first Open begins just after a new window was made and shown, with the
// processor's caches full of that work and not of loading pictures; with
// small pictures that alone makes the same loads take a tenth to a third
// longer. So its baseline does its reads and loads in that same state, just
// after a new window of its own. The baseline of back-to-back loads, with
// warm caches, is printed beside it for comparison, without a target.

#include "editor_bench_fixture.h"
#include "core/level/rom_image.h"
#include "qt_common/file_paths.h"
#include "qt_common/picture_loading.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

using kelvarin::bench::Editor;

// File > Open... until the map is on the display: the timed work, in one
// function of its own so that a profiler can single it out.
[[gnu::noinline]] void OpenAndShow()
{
    Editor().window().mnuFileOpen_Click();
    kelvarin::bench::ShowOnDisplay();
}

void BM_FirstOpen(benchmark::State& state)
{
    Editor().UsePictures(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        Editor().NewWindow();
        state.ResumeTiming();
        OpenAndShow();
    }
    Editor().UsePictures(16);
}
BENCHMARK(BM_FirstOpen)->Arg(16)->Arg(64)->Arg(256)->UseRealTime();

void BM_ReOpen(benchmark::State& state)
{
    Editor().UsePictures(int(state.range(0)));
    for (auto _ : state)
        OpenAndShow();
    Editor().UsePictures(16);
}
BENCHMARK(BM_ReOpen)->Arg(16)->Arg(64)->Arg(256)->UseRealTime();

// The same bytes read with nothing around them: length and title, then the
// level block, each from its own opening, then the pictures; right after a
// new window when asked, as a first Open is.
void ReadsAndLoads(benchmark::State& state, bool afterNewWindow)
{
    const QByteArray path = QFile::encodeName(Editor().romPath());
    const QStringList& pictures = Editor().level0Pictures(int(state.range(0)));
    std::array<char, 5577> block{};
    for (auto _ : state) {
        if (afterNewWindow) {
            state.PauseTiming();
            Editor().NewWindow();
            state.ResumeTiming();
        }
        int fd = ::open(path.constData(), O_RDONLY);
        struct stat st{};
        ::fstat(fd, &st);
        benchmark::DoNotOptimize(::pread(fd, block.data(), 21, kelvarin::kRomTitleOffset));
        ::close(fd);
        fd = ::open(path.constData(), O_RDONLY);
        benchmark::DoNotOptimize(::pread(fd, block.data(), block.size(), kelvarin::kLevelBlockOffset));
        ::close(fd);
        for (const QString& picture : pictures)
            benchmark::DoNotOptimize(kelvarin::qt_common::LoadPicture(picture));
    }
}
void BM_ReadsAndLoads(benchmark::State& state) { ReadsAndLoads(state, false); }
BENCHMARK(BM_ReadsAndLoads)->Arg(16)->Arg(64)->Arg(256)->UseRealTime();

void BM_ReadsAndLoadsAfterNewWindow(benchmark::State& state) { ReadsAndLoads(state, true); }
BENCHMARK(BM_ReadsAndLoadsAfterNewWindow)->Arg(16)->Arg(64)->Arg(256)->UseRealTime();

long ResidentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = -1;
    while (status >> key) {
        if (key == "VmRSS:") {
            status >> value;
            break;
        }
        status.ignore(1 << 12, '\n');
    }
    return value;
}

// The resident memory around a first Open is taken in processes of their
// own, each started afresh as a user starts the editor: the benchmarks'
// process has opened hundreds of times by then, and its memory holds all of
// that. The program starts itself again with this flag:
//   bench_open --first-open-memory PLATFORM ROM PICTURES
// and the child prints its figures on one line that begins with
// kFirstOpenLine, then ends with status 0.
constexpr char kFirstOpenChild[] = "--first-open-memory";
constexpr char kFirstOpenLine[] = "first-open-resident-kib";
constexpr int kFirstOpenSide = 256;
constexpr double kFirstOpenMemoryTarget = 1.20;

// A child's failure: said, and the process ended at once, even from within
// the dialog's event loop, so that no figure is taken of anything but a
// first Open.
[[noreturn]] void ChildFails(const QString& why)
{
    std::fprintf(stderr, "first Open in a fresh process: %s\n", qPrintable(why));
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(1);
}

// File > Open... answered through the editor's own dialog, Qt's file dialog,
// as a user answers it: once it is on screen, they go to the ROM image's
// folder and, once the file is listed, click it and then Open. A dialog that
// does not show within 5 s, a file not listed within 10 s, a click that
// would open anything else, or any other modal window (a warning that the
// Open failed) ends the run.
void OpenThroughTheFileDialog(kelvarin::frmMain& window, const QString& romPath)
{
    enum class Step { Waiting, GoneToFolder, Listed, Accepted };
    Step step = Step::Waiting;
    const QFileInfo rom(romPath);
    const auto files = [](const QFileDialog& dialog) -> QFileSystemModel& {
        auto* model = dialog.findChild<QFileSystemModel*>();
        if (!model)
            ChildFails(QStringLiteral("the file dialog has no model of the file system"));
        return *model;
    };
    QElapsedTimer waited;
    waited.start();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (modal && (!dialog || step == Step::Accepted))
            ChildFails(QStringLiteral("\"%1\" (%2) showed during the Open")
                           .arg(modal->windowTitle(), QString::fromLatin1(modal->metaObject()->className())));
        if (!dialog && step != Step::Waiting && step != Step::Accepted)
            ChildFails(QStringLiteral("the file dialog closed before it was answered"));
        switch (step) {
        case Step::Waiting:
            if (dialog && dialog->windowHandle() && dialog->windowHandle()->isExposed()) {
                dialog->setDirectory(rom.absolutePath());
                step = Step::GoneToFolder;
            } else if (waited.elapsed() > 5000) {
                ChildFails(QStringLiteral("the file dialog of File > Open... did not show within 5 s"));
            }
            break;
        case Step::GoneToFolder:
            // The folder is read on a thread of the dialog's own; the file
            // has a row once it is listed. It is clicked at the next tick,
            // once the list has been painted.
            if (files(*dialog).index(rom.absoluteFilePath()).isValid())
                step = Step::Listed;
            else if (waited.elapsed() > 10000)
                ChildFails(QStringLiteral("the file dialog did not list the ROM image within 10 s"));
            break;
        case Step::Listed: {
            // The click: the list takes the focus and the file becomes its
            // current, selected row, which the dialog writes in its name box.
            auto* list = dialog->findChild<QAbstractItemView*>(QStringLiteral("listView"));
            if (!list || list->model() != &files(*dialog))
                ChildFails(QStringLiteral("the file dialog has no list view of its files"));
            list->setFocus(Qt::MouseFocusReason);
            list->setCurrentIndex(files(*dialog).index(rom.absoluteFilePath()));
            const QStringList chosen = dialog->selectedFiles();
            if (chosen.size() != 1 || QFileInfo(chosen.first()) != rom)
                ChildFails(QStringLiteral("the file dialog would open \"%1\"")
                               .arg(chosen.join(QStringLiteral("\", \""))));
            // What its Open button does; QFileDialog's own accept() is
            // reached through QDialog's, where it is public.
            static_cast<QDialog*>(dialog)->accept();
            step = Step::Accepted;
            break;
        }
        case Step::Accepted:
            break;
        }
    });
    poll.start(10);
    window.mnuFileOpen_Click();
    poll.stop();
    if (step != Step::Accepted)
        ChildFails(QStringLiteral("File > Open... ended without the file dialog's answer"));
    auto* levelList = window.findChild<QWidget*>(QStringLiteral("List1"));
    if (!levelList || !levelList->isVisible())
        ChildFails(QStringLiteral("the Open did not reveal the level list"));
}

// The child: what a user does, and nothing else. The application and a main
// window reading its pictures from PICTURES, brought to where a first Open
// begins; the resident memory; File > Open... of ROM through the real file
// dialog, until the map is on the display; the resident memory again.
int FirstOpenInThisProcess(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s %s PLATFORM ROM PICTURES\n", argv[0], kFirstOpenChild);
        return 2;
    }
    const QString platform = QString::fromLocal8Bit(argv[2]);
    const QString romPath = QFile::decodeName(argv[3]);
    const QString pictures = QFile::decodeName(argv[4]);
    // Only the program's name reaches Qt, as in the editor.
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QApplication app(qtArgc, qtArgv);
    if (QGuiApplication::platformName() != platform)
        ChildFails(QStringLiteral("the application runs on \"%1\", not on \"%2\"")
                       .arg(QGuiApplication::platformName(), platform));

    kelvarin::EditorState state;
    state.PictureDir = kelvarin::qt_common::ToPictureDirectory(pictures);
    kelvarin::frmMain window(state);
    try {
        kelvarin::bench::ShowAsBeforeAFirstOpen(window);
    } catch (const std::runtime_error& failure) {
        ChildFails(QString::fromLocal8Bit(failure.what()));
    }
    const long before = ResidentKiB();
    OpenThroughTheFileDialog(window, romPath);
    kelvarin::bench::ShowOnDisplay();
    const long after = ResidentKiB();
    if (before <= 0 || after <= 0)
        ChildFails(QStringLiteral("no VmRSS in /proc/self/status"));
    std::printf("%s before=%ld after=%ld\n", kFirstOpenLine, before, after);
    return 0;
}

// One child, run to its end: its figures, or why there are none.
struct FirstOpenRun {
    long before = -1;
    long after = -1;
    QString failure;
};

FirstOpenRun RunFirstOpenChild()
{
    FirstOpenRun run;
    const QString pictures = Editor().pictureDir(kFirstOpenSide);
    // Each child is a user's first start: no settings of its own yet (where
    // the file dialog last was, the window's placement), and none of this
    // machine's user either. It starts in the picture folder, as the editor
    // is started, and inherits the private display's environment.
    QTemporaryDir settings;
    if (!settings.isValid()) {
        run.failure = QStringLiteral("no folder for its settings");
        return run;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), settings.path());
    QProcess child;
    child.setProgram(QCoreApplication::applicationFilePath());
    child.setArguments({QString::fromLatin1(kFirstOpenChild), QGuiApplication::platformName(), Editor().romPath(),
                        pictures});
    child.setWorkingDirectory(pictures);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start();
    if (!child.waitForFinished(60000)) {
        if (child.state() != QProcess::NotRunning) {
            child.kill();
            child.waitForFinished();
            run.failure = QStringLiteral("did not end within 60 s");
        } else {
            run.failure = QStringLiteral("could not be started: ") + child.errorString();
        }
        return run;
    }
    if (child.exitStatus() != QProcess::NormalExit) {
        run.failure = QStringLiteral("crashed");
        return run;
    }
    if (child.exitCode() != 0) {
        run.failure = QStringLiteral("ended with status %1").arg(child.exitCode());
        return run;
    }
    const QByteArray prefix = QByteArray(kFirstOpenLine) + ' ';
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        if (line.startsWith(prefix) &&
            std::sscanf(line.constData() + prefix.size(), "before=%ld after=%ld", &run.before, &run.after) == 2 &&
            run.before > 0 && run.after > 0)
            return run;
    }
    run.failure = QStringLiteral("ended without its figures");
    return run;
}

std::string KiB(double kib)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.0fKiB", kib);
    return text;
}

// Runs the children one after the other and prints the medians of their
// figures, and the median and the range of their own ratios, against the
// target. Any child that fails leaves no figure, and a status of 1.
int ReportMemoryOfFirstOpens(int runs)
{
    std::vector<double> before, after, ratios;
    std::string perRun;
    for (int i = 1; i <= runs; ++i) {
        const FirstOpenRun run = RunFirstOpenChild();
        if (!run.failure.isEmpty()) {
            std::fflush(stdout);
            std::fprintf(stderr, "\nno figure for the resident memory around a first Open: run %d of %d %s\n", i,
                         runs, qPrintable(run.failure));
            return 1;
        }
        before.push_back(double(run.before));
        after.push_back(double(run.after));
        ratios.push_back(double(run.after) / double(run.before));
        perRun += ' ' + std::to_string(run.before) + "->" + std::to_string(run.after);
    }
    const double medianBefore = kelvarin::bench::Median(before);
    const double medianAfter = kelvarin::bench::Median(after);
    std::printf("\nresident memory around a first Open with %d x %d pictures, each run a new process: medians of %d "
                "runs; load average %.2f\n",
                kFirstOpenSide, kFirstOpenSide, runs, kelvarin::bench::LoadAverage());
    std::printf("runs, KiB before->after:%s\n", perRun.c_str());
    kelvarin::bench::PrintRatioHeading("runs");
    kelvarin::bench::PrintRatioLine({"ResidentAfterFirstOpen/" + std::to_string(kFirstOpenSide),
                                     "ResidentBeforeFirstOpen/" + std::to_string(kFirstOpenSide), KiB(medianAfter),
                                     KiB(medianBefore), medianAfter / medianBefore, ratios, std::nullopt,
                                     kFirstOpenMemoryTarget});
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], kFirstOpenChild) == 0)
        return FirstOpenInThisProcess(argc, argv);
    const std::optional<std::string> runsOption = kelvarin::bench::TakeOption(argc, argv, "--first-open-runs=");
    const int runs = runsOption ? std::max(1, std::atoi(runsOption->c_str())) : 7;

    using kelvarin::bench::PictureSideRun;
    std::vector<kelvarin::bench::RatioPair> pairs;
    for (int side : kelvarin::bench::kPictureSides) {
        const std::string firstOpen = PictureSideRun("BM_FirstOpen", side);
        const std::string readsAndLoads = PictureSideRun("BM_ReadsAndLoads", side);
        pairs.push_back({firstOpen, PictureSideRun("BM_ReadsAndLoadsAfterNewWindow", side), 1.5});
        pairs.push_back({firstOpen, readsAndLoads, std::nullopt});
        pairs.push_back({PictureSideRun("BM_ReOpen", side), readsAndLoads, 1.3});
    }
    return kelvarin::bench::RunEditorBenchmarks(argc, argv, pairs, [runs] { return ReportMemoryOfFirstOpens(runs); });
}
