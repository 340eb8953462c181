// The editor at the display scales laptops run at, 125%, 150% and 200%
// (QT_SCALE_FACTOR), on Xvfb's xcb and on a headless weston's Wayland, read
// from screenshots. A synthetic ROM image is opened and level 0 drawn; then
// the window at each scale must be the window at 100% grown by the scale:
// the window itself, every control's box and every line of every label's
// text; every map cell must show its picture enlarged by nearest neighbour,
// with no blended pixel and no seam between cells; and no label may cut its
// text off.
//
// On xcb the program itself runs, driven by the keyboard (xdotool). Wayland
// takes no made-up input from outside, so there this program starts itself
// again on the display and runs the editor's own start-up, choosing File >
// Open... and answering the Open dialog as a user does. The screenshots are
// kept in artifacts/ as scale-<platform>-<scale>.png.

#include "app/start_up.h"
#include "drawn_level.h"
#include "editor_screen.h"
#include "sanitized_child.h"
#include "scaled_window.h"
#include "support/private_display.h"
#include "support/synthetic_rom.h"
#include "support/wait_until.h"
#include "wine_prefix.h"
#include "x_session.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QProcess>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <chrono>
#include <cstring>
#include <memory>
#include <optional>

#include <unistd.h>

using namespace kelvarin;
using namespace kelvarin::testing;

namespace {

// A screen that holds the window at 200%, its frame and its place included.
constexpr int kScreenWidth = 1600;
constexpr int kScreenHeight = 1200;
constexpr QRgb kDesktop = 0xff000000 | kScreenshotDesktop;

// The editor as its own main runs it, on the display this program was
// started on. Once its window shows, File > Open... is chosen and the Open
// dialog given the ROM image's path and accepted, as a user types the path
// and presses Enter. When the standard input ends, File > Exit is chosen.
int RunEditorOpening(char* program, const QString& romPath)
{
    int argc = 1;
    char* argv[] = {program, nullptr};
    QApplication app(argc, argv);
    StartUpModule module;
    Main(module);
    auto* openItem = module.mainWindow->findChild<QAction*>(QStringLiteral("mnuFileOpen"));
    auto* exitItem = module.mainWindow->findChild<QAction*>(QStringLiteral("mnuFileExit"));
    if (!openItem || !exitItem)
        return 3;

    bool openChosen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!openChosen) {
            const QWindow* window = module.mainWindow->windowHandle();
            if (!window || !window->isExposed())
                return;
            openChosen = true;
            // From the event loop: the dialog runs a loop of its own, in
            // which this timer goes on.
            QMetaObject::invokeMethod(openItem, &QAction::trigger, Qt::QueuedConnection);
            return;
        }
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        poll.stop();
        dialog->selectFile(romPath);
        // QDialog's accept, which the file dialog overrides and hides.
        static_cast<QDialog*>(dialog)->accept();
    });
    poll.start(20);

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[64];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) > 0)
            return;
        input.setEnabled(false);
        exitItem->trigger();
    });

    const int exitCode = app.exec();
    module.mainWindow.reset();
    return exitCode;
}

// The editor on a private display at a scale, told to open a ROM image.
class EditorOnDisplay {
public:
    virtual ~EditorOnDisplay() = default;
    // Empty when the editor runs and was told to open the image; otherwise
    // why not.
    const QString& failure() const { return failure_; }
    virtual QImage screenshot() const = 0;
    // Why the editing controls may not have shown.
    virtual QString controlsMissing() const { return QStringLiteral("the editing controls did not show"); }
    // File > Exit; gives why the editor did not end with status 0, or
    // nothing.
    virtual std::optional<QString> exit() = 0;

protected:
    static std::optional<QString> EndedWell(QProcess& editor)
    {
        if (!editor.waitForFinished(20000))
            return QStringLiteral("the editor did not end after File > Exit");
        if (editor.exitStatus() != QProcess::NormalExit || editor.exitCode() != 0)
            return QStringLiteral("the editor ended with status %1").arg(editor.exitCode());
        return std::nullopt;
    }

    QString failure_;
};

// An editor program on Xvfb, driven by the keyboard: the Linux editor, or the
// Windows one under Wine.
class KeyboardEditor : public EditorOnDisplay {
public:
    QImage screenshot() const override { return x_.screenshot(); }
    QString controlsMissing() const override { return ControlsMissingAfterOpen(x_); }

    std::optional<QString> exit() override
    {
        if (auto failure = ExitByFileMenu(x_, mainWindow_))
            return failure;
        return EndedWell(program_->process());
    }

protected:
    KeyboardEditor() : x_(kScreenWidth, kScreenHeight) { failure_ = x_.failure(); }

    // Starts the program and has it open the image named `typedPath`, as a
    // user types it into the Open dialog.
    void startAndOpen(const QString& program, const QString& workingDirectory, const QStringList& arguments,
                      const QProcessEnvironment& settings, const QString& typedPath)
    {
        program_.emplace(x_, program, workingDirectory, work_.path(), arguments, settings);
        if (!program_->failure().isEmpty()) {
            failure_ = program_->failure();
            return;
        }
        const auto mainWindow = x_.waitForWindow(QStringLiteral("Kelvarin"), 60000);
        if (!mainWindow) {
            failure_ = QStringLiteral("the main window did not show");
            return;
        }
        mainWindow_ = *mainWindow;
        // The pointer in the screen's corner, off the window: a tooltip
        // would cover the controls.
        x_.xdotool({QStringLiteral("mousemove"), QStringLiteral("0"), QStringLiteral("0")});
        if (const auto openFailure = OpenByFileMenu(x_, mainWindow_, typedPath))
            failure_ = *openFailure;
    }

    XSession x_;

private:
    QTemporaryDir work_;
    std::optional<ProgramOnDisplay> program_;
    QString mainWindow_;
};

// The Linux editor, its scale Qt's.
class XcbEditor final : public KeyboardEditor {
public:
    XcbEditor(qreal scale, const QString& romPath)
    {
        if (!failure_.isEmpty())
            return;
        QProcessEnvironment settings;
        settings.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(scale));
        startAndOpen(QStringLiteral(KELVARIN_EDITOR_PATH), QStringLiteral(KELVARIN_PICTURE_DIR), QStringList(),
                     settings, romPath);
    }
};

// The Windows editor under Wine. The scale is the one a Windows user sets for
// the display: the desktop's dots per inch in a prefix of its own, which the
// editor, aware of each monitor's scale, follows.
class WineEditor final : public KeyboardEditor {
public:
    WineEditor(qreal scale, const QString& romPath) : wine_(x_)
    {
        if (!failure_.isEmpty() || !wine_.failure().isEmpty()) {
            failure_ = failure_.isEmpty() ? wine_.failure() : failure_;
            return;
        }
        const int dotsPerInch = qRound(96 * scale);
        if (wine_.run({QStringLiteral("reg"), QStringLiteral("add"), QStringLiteral("HKCU\\Control Panel\\Desktop"),
                       QStringLiteral("/v"), QStringLiteral("LogPixels"), QStringLiteral("/t"),
                       QStringLiteral("REG_DWORD"), QStringLiteral("/d"), QString::number(dotsPerInch),
                       QStringLiteral("/f")}) != 0) {
            failure_ = QStringLiteral("the desktop's dots per inch could not be set to %1").arg(dotsPerInch);
            return;
        }
        startAndOpen(wine_.wine(), qEnvironmentVariable("KELVARIN_WINDOWS_PICTURES"),
                     {WinePrefix::WindowsPath(qEnvironmentVariable("KELVARIN_WINDOWS_EDITOR"))}, wine_.settings(),
                     WinePrefix::WindowsPath(romPath));
    }

private:
    WinePrefix wine_;
};

// The editor's start-up on a headless weston, run by this program
// (RunEditorOpening); screenshots by weston-screenshooter.
class WaylandEditor final : public EditorOnDisplay {
public:
    WaylandEditor(qreal scale, const QString& romPath)
    {
        try {
            display_.emplace("wayland", kScreenWidth, kScreenHeight, Screenshots::Taken);
        } catch (const DisplayNotStarted& failure) {
            failure_ = QString::fromLocal8Bit(failure.what());
            return;
        }
        environment_ = QProcessEnvironment::systemEnvironment();
        for (const EnvironmentSetting& setting : display_->environment()) {
            if (setting.value)
                environment_.insert(QString::fromStdString(setting.name), QString::fromStdString(*setting.value));
            else
                environment_.remove(QString::fromStdString(setting.name));
        }
        QProcessEnvironment editorEnvironment = environment_;
        editorEnvironment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(scale));
        // No frame: Qt draws one on Wayland, at one size whatever the scale,
        // as a window manager frames windows on X, where Xvfb has none. What
        // is measured is the editor's own window.
        editorEnvironment.insert(QStringLiteral("QT_WAYLAND_DISABLE_WINDOWDECORATION"), QStringLiteral("1"));
        // Settings of its own: the placement stored on the way out goes
        // nowhere else.
        editorEnvironment.insert(QStringLiteral("XDG_CONFIG_HOME"), work_.filePath(QStringLiteral("config")));
        WalkLeakStacksInFull(editorEnvironment);
        editor_.setProcessEnvironment(editorEnvironment);
        editor_.setWorkingDirectory(QStringLiteral(KELVARIN_PICTURE_DIR));
        editor_.setProcessChannelMode(QProcess::ForwardedChannels);
        editor_.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--editor-run"), romPath});
        if (!editor_.waitForStarted())
            failure_ = QStringLiteral("cannot start the editor: %1").arg(editor_.errorString());
    }

    ~WaylandEditor() override
    {
        if (editor_.state() != QProcess::NotRunning) {
            editor_.kill();
            editor_.waitForFinished();
        }
    }

    // weston-screenshooter writes the screen into its working folder, under
    // a name of the time.
    QImage screenshot() const override
    {
        QDir shots(work_.filePath(QStringLiteral("shots")));
        shots.mkpath(QStringLiteral("."));
        QProcess shooter;
        shooter.setProcessEnvironment(environment_);
        shooter.setWorkingDirectory(shots.path());
        shooter.start(QStringLiteral("weston-screenshooter"), QStringList());
        shooter.waitForFinished(30000);
        const QStringList taken = shots.entryList({QStringLiteral("*.png")}, QDir::Files);
        const QImage screen = taken.isEmpty() ? QImage() : QImage(shots.filePath(taken.first()));
        for (const QString& name : taken)
            shots.remove(name);
        shotFailure_.clear();
        if (screen.isNull()) {
            shotFailure_ = QStringLiteral("weston-screenshooter took no screenshot: %1")
                               .arg(shooter.error() == QProcess::FailedToStart
                                        ? shooter.errorString()
                                        : QString::fromLocal8Bit(shooter.readAllStandardError()).trimmed());
        }
        return screen;
    }

    QString controlsMissing() const override
    {
        return shotFailure_.isEmpty() ? EditorOnDisplay::controlsMissing() : shotFailure_;
    }

    // The end of the standard input chooses File > Exit.
    std::optional<QString> exit() override
    {
        editor_.closeWriteChannel();
        return EndedWell(editor_);
    }

private:
    std::optional<PrivateDisplay> display_;
    QProcessEnvironment environment_;
    QTemporaryDir work_;
    QProcess editor_;
    mutable QString shotFailure_;
};

} // namespace

class TestDisplayScale : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void windowGrowsByTheScale_data();
    void windowGrowsByTheScale();

private:
    // Runs the editor on the platform at the scale until level 0 shows; each
    // cell its picture, every control and label shown, no label's text cut
    // off. The screenshot is kept as an artifact.
    void showLevel(const QString& platform, qreal scale, MainWindowOnScreen& shown);
    // The window at 100% on the platform, shown once for all its scales.
    void unscaledWindow(const QString& platform, MainWindowOnScreen& shown);

    QTemporaryDir work_;
    QString romPath_;
    Level0Pictures pictures_;
    QMap<QString, MainWindowOnScreen> unscaled_;
};

void TestDisplayScale::initTestCase()
{
    QVERIFY(work_.isValid());
    romPath_ = work_.filePath(QStringLiteral("levels.smc"));
    WriteFileBytes(QFile::encodeName(romPath_).toStdString(), MakeSyntheticRom(LevelsWithKnownPictures()));
    const auto loadFailure = pictures_.load(QDir(QStringLiteral(KELVARIN_PICTURE_DIR)));
    QVERIFY2(!loadFailure, qPrintable(loadFailure.value_or(QString())));
}

void TestDisplayScale::showLevel(const QString& platform, qreal scale, MainWindowOnScreen& shown)
{
    std::unique_ptr<EditorOnDisplay> editor;
    if (platform == QLatin1String("xcb"))
        editor = std::make_unique<XcbEditor>(scale, romPath_);
    else if (platform == QLatin1String("windows"))
        editor = std::make_unique<WineEditor>(scale, romPath_);
    else
        editor = std::make_unique<WaylandEditor>(scale, romPath_);
    QVERIFY2(editor->failure().isEmpty(), qPrintable(editor->failure()));

    // At 100% the client area's corner is a whole pixel, found exactly; at a
    // scale it may lie between pixels.
    const qreal slack = scale == 1 ? 0 : 1;
    QImage screen;
    std::optional<MainWindowOnScreen> read;
    QStringList wrongCells;
    QStringList notShown;
    // The screen is read until the level shows whole, or the time is up.
    WaitUntil(
        [&] {
            screen = editor->screenshot();
            read = ReadMainWindow(screen, scale, kDesktop);
            if (!read)
                return false;
            wrongCells = pictures_.wrongCells(screen, read->clientArea, scale, slack);
            notShown = NotShown(*read);
            return wrongCells.isEmpty() && notShown.isEmpty();
        },
        std::chrono::seconds(60));

    // The window kept, or the whole screen when no window was found.
    // The Windows build's tests name a folder of their own.
    const QString artifacts = qEnvironmentVariableIsSet("KELVARIN_ARTIFACT_DIR")
                                  ? qEnvironmentVariable("KELVARIN_ARTIFACT_DIR")
                                  : QStringLiteral(KELVARIN_ARTIFACT_DIR);
    QDir().mkpath(artifacts);
    const QString artifact = QStringLiteral("%1/scale-%2-%3.png").arg(artifacts, platform).arg(scale);
    const bool windowFound = read && !read->window.isEmpty();
    QVERIFY2((windowFound ? screen.copy(read->window) : screen).save(artifact), qPrintable(artifact));

    const QString seeArtifact = QStringLiteral(" (see %1)").arg(artifact);
    QVERIFY2(read, qPrintable(editor->controlsMissing() + seeArtifact));
    QVERIFY2(notShown.isEmpty(), qPrintable(notShown.join(QStringLiteral("; ")) + seeArtifact));
    QVERIFY2(wrongCells.isEmpty(), qPrintable(QStringLiteral("%1 cells not showing their pictures, at X,Y: %2")
                                                  .arg(wrongCells.size())
                                                  .arg(wrongCells.mid(0, 12).join(QLatin1Char(' '))) +
                                              seeArtifact));
    QVERIFY2(read->cutLabels.isEmpty(), qPrintable(QStringLiteral("labels cutting their text off: ") +
                                                    read->cutLabels.join(QStringLiteral(", ")) + seeArtifact));
    const auto exitFailure = editor->exit();
    QVERIFY2(!exitFailure, qPrintable(exitFailure.value_or(QString())));
    shown = *read;
}

void TestDisplayScale::unscaledWindow(const QString& platform, MainWindowOnScreen& shown)
{
    if (!unscaled_.contains(platform)) {
        MainWindowOnScreen read;
        showLevel(platform, 1, read);
        if (QTest::currentTestFailed())
            return;
        unscaled_.insert(platform, read);
    }
    shown = unscaled_.value(platform);
}

void TestDisplayScale::windowGrowsByTheScale_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<qreal>("scale");
    // The Windows build's tests start this program naming the Windows editor
    // (KELVARIN_WINDOWS_EDITOR, KELVARIN_WINDOWS_PICTURES): it then drives that
    // editor under Wine at the scales Windows offers laptops, and the Linux
    // one otherwise.
    if (qEnvironmentVariableIsSet("KELVARIN_WINDOWS_EDITOR")) {
        for (const qreal scale : {1.0, 1.25, 1.5})
            QTest::addRow("windows %d%%", qRound(scale * 100)) << QStringLiteral("windows") << scale;
        return;
    }
    for (const char* platform : {"xcb", "wayland"}) {
        for (const qreal scale : {1.0, 1.25, 1.5, 2.0})
            QTest::addRow("%s %d%%", platform, qRound(scale * 100)) << QString::fromLatin1(platform) << scale;
    }
}

void TestDisplayScale::windowGrowsByTheScale()
{
    QFETCH(QString, platform);
    QFETCH(qreal, scale);
    MainWindowOnScreen unscaled;
    unscaledWindow(platform, unscaled);
    if (QTest::currentTestFailed() || scale == 1)
        return;
    MainWindowOnScreen scaled;
    showLevel(platform, scale, scaled);
    if (QTest::currentTestFailed())
        return;
    const QStringList differences = DifferencesFromGrown(unscaled, scaled, scale);
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QStringLiteral("; "))));
}

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--editor-run") == 0)
        return RunEditorOpening(argv[0], QString::fromLocal8Bit(argv[2]));
    QCoreApplication app(argc, argv);
    TestDisplayScale test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_display_scale.moc"
