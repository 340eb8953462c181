// The editor's whole run on each real display platform, Xvfb's xcb and a
// headless weston's Wayland: started as the program starts, its window
// shown, File > Exit chosen as a user chooses it, and the process ended with
// status 0. The display connection is torn down after main returns, where a
// fault aborts the process after everything else went well: so each run is a
// process of its own, this program started again with "--editor-run" on the
// private display, and only its exit status tells.

#include "app/start_up.h"
#include "sanitized_child.h"
#include "support/private_display.h"
#include "support/temp_dir.h"

#include <QAction>
#include <QApplication>
#include <QProcess>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <cstring>

using kelvarin::testing::DisplayNotStarted;
using kelvarin::testing::PrivateDisplay;

namespace {

// The editor as its own main runs it; once the main window is on screen, its
// File > Exit is triggered, as a click on it would.
int RunEditorAndExit(int argc, char** argv)
{
    QApplication app(argc, argv);
    kelvarin::StartUpModule module;
    kelvarin::Main(module);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWindow* window = module.mainWindow ? module.mainWindow->windowHandle() : nullptr;
        if (!window || !window->isExposed())
            return;
        poll.stop();
        auto* exitItem = module.mainWindow->findChild<QAction*>(QStringLiteral("mnuFileExit"));
        if (!exitItem)
            QCoreApplication::exit(3);
        else
            exitItem->trigger();
    });
    poll.start(20);
    // A window that never shows ends the run with its own status.
    QTimer::singleShot(30000, [] { QCoreApplication::exit(4); });
    const int exitCode = app.exec();
    module.mainWindow.reset();
    return exitCode;
}

} // namespace

class TestEditorExit : public QObject {
    Q_OBJECT

private slots:
    void endsWithStatusZero_data();
    void endsWithStatusZero();
};

void TestEditorExit::endsWithStatusZero_data()
{
    QTest::addColumn<QString>("platform");
    QTest::newRow("xcb (Xvfb)") << QStringLiteral("xcb");
    QTest::newRow("wayland (headless weston)") << QStringLiteral("wayland");
}

void TestEditorExit::endsWithStatusZero()
{
    QFETCH(QString, platform);
    std::optional<PrivateDisplay> display;
    try {
        display.emplace(platform.toStdString());
    } catch (const DisplayNotStarted& failure) {
        QFAIL(failure.what());
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto& setting : display->environment()) {
        if (setting.value)
            env.insert(QString::fromStdString(setting.name), QString::fromStdString(*setting.value));
        else
            env.remove(QString::fromStdString(setting.name));
    }
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    // Settings of its own, so that the placement stored on the way out goes
    // nowhere else.
    kelvarin::testing::TempDir settings;
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(settings.path().string()));
    WalkLeakStacksInFull(env);

    for (int run = 0; run < 3; ++run) {
        QProcess editor;
        editor.setProcessEnvironment(env);
        editor.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--editor-run")});
        QVERIFY2(editor.waitForFinished(60000), "the editor did not end");
        const QByteArray errors = editor.readAllStandardError();
        QVERIFY2(editor.exitStatus() == QProcess::NormalExit,
                 qPrintable(QStringLiteral("run %1 crashed: %2").arg(run).arg(QString::fromLocal8Bit(errors))));
        QVERIFY2(editor.exitCode() == 0, qPrintable(QStringLiteral("run %1 ended with status %2: %3")
                                                        .arg(run)
                                                        .arg(editor.exitCode())
                                                        .arg(QString::fromLocal8Bit(errors))));
    }
}

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--editor-run") == 0)
        return RunEditorAndExit(argc - 1, argv);
    QCoreApplication app(argc, argv);
    TestEditorExit test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_editor_exit.moc"
