// The main window's placement memory: restored when it loads, stored when it
// closes, other windows closed first. A fixed-size QMainWindow with a menu bar
// stands in for the main window; the store is an INI file in a temporary folder.

#include "ui/main_window/window_placement.h"

#include <QCloseEvent>
#include <QDialog>
#include <QFile>
#include <QMainWindow>
#include <QMenuBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace kelvarin;

namespace {

const QString kAbsent = QStringLiteral("<absent>");
const QStringList kKeys{"MainLeft", "MainTop", "MainWidth", "MainHeight"};
const QStringList kDefaultTexts{"1000", "1000", "6500", "6500"};

// Writes the INI file by hand, so the test does not depend on how the store
// itself would write it.
void SeedStore(const QString& path, const QStringList& texts)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QByteArray content = "[Settings]\n";
    for (qsizetype i = 0; i < kKeys.size(); ++i) {
        if (texts.at(i) != kAbsent)
            content += kKeys.at(i).toUtf8() + '=' + texts.at(i).toUtf8() + '\n';
    }
    QVERIFY(file.write(content) == content.size());
}

// The four stored texts as a fresh reader of the file finds them.
QStringList StoredTexts(const QString& path)
{
    QSettings store(path, QSettings::IniFormat);
    store.beginGroup("Settings");
    QStringList texts;
    for (const QString& key : kKeys)
        texts << (store.contains(key) ? store.value(key).toString() : kAbsent);
    return texts;
}

// Stands in for the main window: loads its placement before first show and
// saves it from its close handling, which never refuses the close.
class StandInMainWindow : public QMainWindow {
public:
    explicit StandInMainWindow(QSettings& store) : store_(store)
    {
        setWindowTitle("Kelvarin");
        menuBar()->addMenu("&File");
        menuBar()->addMenu("&Help");
        setFixedSize(435, 392); // the designed 6525 x 5880 twips client area
    }

    void Load() { RestorePlacement(*this, store_); }

    bool saved = false; // the close step ran

protected:
    void closeEvent(QCloseEvent* event) override
    {
        SavePlacement(*this, store_);
        saved = true;
        event->accept();
    }

private:
    QSettings& store_;
};

// Another window of the program; notes when it closes and whether the main
// window's placement had been written by then.
class OtherWindow : public QDialog {
public:
    OtherWindow(const QString& name, QStringList& closeLog, const QSettings& store, QWidget* owner = nullptr)
        : QDialog(owner), closeLog_(closeLog), store_(store)
    {
        setObjectName(name);
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        closeLog_ << objectName() + (store_.contains("Settings/MainLeft") ? " after writing" : "");
        QDialog::closeEvent(event);
    }

private:
    QStringList& closeLog_;
    const QSettings& store_;
};

} // namespace

class TestWindowPlacement : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void defaultsOnEmptyStore();
    void restoresStoredPlacement_data();
    void restoresStoredPlacement();
    void restoreAfterFirstShowGivesTheSamePlace();
    void changedWindowStoresItsNewPlacement_data();
    void changedWindowStoresItsNewPlacement();
    void minimisedCloseWritesNothing_data();
    void minimisedCloseWritesNothing();
    void otherWindowsCloseLastOpenedFirst_data();
    void otherWindowsCloseLastOpenedFirst();
    void modalDialogClosesBeforeWriting();
    void unwritableStoreDoesNotStopTheClose();
    void perUserStoreIsKelvarinIni();

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QString path_;
};

void TestWindowPlacement::initTestCase()
{
    // Closing test windows must not end the test's application.
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestWindowPlacement::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    path_ = dir_->filePath("KELVARIN.ini");
}

void TestWindowPlacement::defaultsOnEmptyStore()
{
    QSettings store(path_, QSettings::IniFormat);
    StandInMainWindow window(store);
    window.Load();
    window.show();

    QVERIFY2(window.frameGeometry() != window.geometry(), "the platform should draw a frame");
    // 1000 twips is 66.67 pixels, 6500 twips 433.33: outer measures, frame and menu bar included.
    QCOMPARE(window.frameGeometry(), QRect(67, 67, 433, 433));
    QCOMPARE(window.minimumSize(), window.size());
    QCOMPARE(window.maximumSize(), window.size());
    QVERIFY2(!QFile::exists(path_), "nothing is written before the window closes");

    QVERIFY(window.close());
    QVERIFY(window.saved);
    QCOMPARE(store.status(), QSettings::NoError);

    // On disk by the time the close returns: the program ends right after.
    // Lines end as the system's text files do ("\r\n" on Windows).
    QFile file(path_);
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QByteArray content = file.readAll();
    QVERIFY2(content.contains("[Settings]\n"), content);
    QVERIFY2(content.contains("MainLeft=1000\n"), content);
    QVERIFY2(content.contains("MainHeight=6500\n"), content);
    QCOMPARE(StoredTexts(path_), kDefaultTexts);
}

void TestWindowPlacement::restoresStoredPlacement_data()
{
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QRect>("outer");
    QTest::addColumn<QStringList>("storedAgain");

    QTest::newRow("round trip off whole pixels")
        << kDefaultTexts << true << QRect(67, 67, 433, 433) << kDefaultTexts;
    QTest::newRow("whole pixels") << QStringList{"1500", "750", "9000", "7500"} << true
                                  << QRect(100, 50, 600, 500) << QStringList{"1500", "750", "9000", "7500"};
    QTest::newRow("fractions kept") << QStringList{"1000.5", "-1234.567", "6500.25", "6000"} << true
                                    << QRect(67, -82, 433, 400)
                                    << QStringList{"1000.5", "-1234.567", "6500.25", "6000"};
    QTest::newRow("other notations") << QStringList{"\" 1500 \"", "+750", "9000.000", "7.5e3"} << true
                                     << QRect(100, 50, 600, 500) << QStringList{"1500", "750", "9000", "7500"};
    QTest::newRow("some keys missing") << QStringList{kAbsent, "750", kAbsent, "7500"} << true
                                       << QRect(67, 50, 433, 500) << QStringList{"1000", "750", "6500", "7500"};
    QTest::newRow("not numbers") << QStringList{"abc", "", "12px", "1, 5"} << true << QRect(67, 67, 433, 433)
                                 << kDefaultTexts;
    QTest::newRow("off every screen, applied unchanged")
        << QStringList{"-30000", "200000", "6500", "6500"} << true << QRect(-2000, 13333, 433, 433)
        << QStringList{"-30000", "200000", "6500", "6500"};
    QTest::newRow("size smaller than the design") << QStringList{"1500", "1500", "1500", "1500"} << true
                                                  << QRect(100, 100, 100, 100)
                                                  << QStringList{"1500", "1500", "1500", "1500"};

    // Beyond what a window can hold: clamped to the toolkit's largest extent
    // (16,777,214 pixels, 251,658,210 twips) and stored clamped. Not shown, as
    // no screen buffer could be that large.
    QTest::newRow("1e30 and -1e30") << QStringList{"1e30", "-1e30", "1e30", "-1e30"} << false
                                    << QRect(16777214, -16777214, 16777214, 0)
                                    << QStringList{"251658200", "-251658200", "251658200", "0"};
    QTest::newRow("past single precision") << QStringList{"3.5e38", "-1e400", "1e99999", "nan"} << false
                                           << QRect(16777214, -16777214, 16777214, 433)
                                           << QStringList{"251658200", "-251658200", "251658200", "6500"};
    QTest::newRow("huge but holdable width") << QStringList{"0", "0", "99999990", "-0.5"} << false
                                             << QRect(0, 0, 6666666, 0)
                                             << QStringList{"0", "0", "99999990", "0"};
}

void TestWindowPlacement::restoresStoredPlacement()
{
    QFETCH(QStringList, stored);
    QFETCH(bool, shown);
    QFETCH(QRect, outer);
    QFETCH(QStringList, storedAgain);

    SeedStore(path_, stored);
    QSettings store(path_, QSettings::IniFormat);
    StandInMainWindow window(store);
    window.Load();
    if (shown)
        window.show();

    QCOMPARE(window.frameGeometry(), outer);
    QVERIFY(window.close());
    QVERIFY(window.saved);
    QCOMPARE(store.status(), QSettings::NoError);
    QCOMPARE(StoredTexts(path_), storedAgain);
}

void TestWindowPlacement::restoreAfterFirstShowGivesTheSamePlace()
{
    SeedStore(path_, {"1500", "750", "6500", "6500"});
    QSettings store(path_, QSettings::IniFormat);
    StandInMainWindow window(store);
    window.show();
    window.Load();

    QCOMPARE(window.frameGeometry(), QRect(100, 50, 433, 433));
    QVERIFY(window.close());
    QCOMPARE(StoredTexts(path_), QStringList({"1500", "750", "6500", "6500"}));
}

void TestWindowPlacement::changedWindowStoresItsNewPlacement_data()
{
    QTest::addColumn<QPoint>("moveTo");
    QTest::addColumn<QSize>("fixClientSize");
    QTest::addColumn<QStringList>("stored");

    const QSize unchanged;
    QTest::newRow("moved") << QPoint(100, 50) << unchanged << QStringList{"1500", "750", "6500", "6500"};
    QTest::newRow("moved left only") << QPoint(-10, 67) << unchanged << QStringList{"-150", "1000", "6500", "6500"};
    QTest::newRow("moved and back") << QPoint(67, 67) << unchanged << kDefaultTexts;
    // Only the program can change the size of the fixed-border window; its
    // outer size is stored then, frame included.
    QTest::newRow("resized") << QPoint(67, 67) << QSize(500, 400)
                             << QStringList{"1000", "1000", QString::number((500 + 4) * 15),
                                            QString::number((400 + 4) * 15)};
}

void TestWindowPlacement::changedWindowStoresItsNewPlacement()
{
    QFETCH(QPoint, moveTo);
    QFETCH(QSize, fixClientSize);
    QFETCH(QStringList, stored);

    SeedStore(path_, kDefaultTexts);
    QSettings store(path_, QSettings::IniFormat);
    StandInMainWindow window(store);
    window.Load();
    window.show();
    window.move(200, 200);
    window.move(moveTo);
    if (fixClientSize.isValid()) {
        QCOMPARE(window.frameGeometry().size() - window.size(), QSize(4, 4)); // the offscreen frame
        window.setFixedSize(fixClientSize);
    }

    QVERIFY(window.close());
    QCOMPARE(StoredTexts(path_), stored);
}

void TestWindowPlacement::minimisedCloseWritesNothing_data()
{
    QTest::addColumn<QStringList>("stored");
    QTest::newRow("stored values stay") << QStringList{"1500", "750", "9000", "7500"};
    QTest::newRow("empty store stays empty") << QStringList{kAbsent, kAbsent, kAbsent, kAbsent};
}

void TestWindowPlacement::minimisedCloseWritesNothing()
{
    QFETCH(QStringList, stored);

    SeedStore(path_, stored);
    QSettings store(path_, QSettings::IniFormat);
    StandInMainWindow window(store);
    window.Load();
    window.show();
    window.move(300, 300);
    window.setWindowState(Qt::WindowMinimized);
    QVERIFY(window.isMinimized());

    QVERIFY(window.close());
    QVERIFY(!window.isVisible());
    QVERIFY(window.saved);
    QCOMPARE(store.status(), QSettings::NoError);
    QCOMPARE(StoredTexts(path_), stored);
}

void TestWindowPlacement::otherWindowsCloseLastOpenedFirst_data()
{
    // Windows A (owned by the main window), B and C are made in that order; each
    // step shows a window ("B") or hides one ("-B").
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("closed");

    QTest::newRow("only the main window") << QStringList{} << QStringList{};
    QTest::newRow("opened in making order") << QStringList{"A", "B", "C"} << QStringList{"C", "B", "A"};
    QTest::newRow("opened in another order") << QStringList{"C", "A", "B"} << QStringList{"B", "A", "C"};
    QTest::newRow("reopened window is last opened") << QStringList{"A", "B", "C", "-A", "A"}
                                                    << QStringList{"A", "C", "B"};
    QTest::newRow("hidden window is not open") << QStringList{"A", "B", "C", "-B"} << QStringList{"C", "A"};
}

void TestWindowPlacement::otherWindowsCloseLastOpenedFirst()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, closed);

    QSettings store(path_, QSettings::IniFormat);
    StandInMainWindow window(store);
    window.Load();
    window.show();

    QStringList closeLog;
    OtherWindow a("A", closeLog, store, &window);
    OtherWindow b("B", closeLog, store);
    OtherWindow c("C", closeLog, store);
    const QMap<QString, QWidget*> byName{{"A", &a}, {"B", &b}, {"C", &c}};
    for (const QString& step : steps) {
        if (step.startsWith('-'))
            byName[step.mid(1)]->hide();
        else
            byName[step]->show();
    }

    QVERIFY(window.close());
    QCOMPARE(closeLog, closed); // all closed before anything was written
    for (QWidget* other : byName)
        QVERIFY(!other->isVisible());
    QCOMPARE(StoredTexts(path_), kDefaultTexts);
}

// The system ends the program while the About box runs modal: the box closes
// first, and its modal loop ends.
void TestWindowPlacement::modalDialogClosesBeforeWriting()
{
    QSettings store(path_, QSettings::IniFormat);
    StandInMainWindow window(store);
    window.Load();
    window.show();

    QStringList closeLog;
    OtherWindow about("About", closeLog, store, &window);
    QTimer::singleShot(0, &window, &QWidget::close);
    QCOMPARE(about.exec(), int(QDialog::Rejected));

    QCOMPARE(closeLog, QStringList{"About"});
    QVERIFY(!window.isVisible());
    QVERIFY(window.saved);
    QCOMPARE(store.status(), QSettings::NoError);
    QCOMPARE(StoredTexts(path_), kDefaultTexts);
}

// A store whose file cannot be made (its folder is a file) refuses the write;
// the window closes all the same, other windows first.
void TestWindowPlacement::unwritableStoreDoesNotStopTheClose()
{
    QFile blocker(dir_->filePath("not-a-folder"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString unwritable = dir_->filePath("not-a-folder/KELVARIN.ini");

    QSettings store(unwritable, QSettings::IniFormat);
    StandInMainWindow window(store);
    window.Load();
    window.show();
    QCOMPARE(window.frameGeometry(), QRect(67, 67, 433, 433));
    QStringList closeLog;
    OtherWindow other("Other", closeLog, store);
    other.show();

    QVERIFY(window.close());
    QVERIFY(!window.isVisible());
    QCOMPARE(closeLog, QStringList{"Other"});
    QVERIFY(window.saved);
    QCOMPARE(store.status(), QSettings::AccessError); // refused, and nothing thrown
    QVERIFY(!QFile::exists(unwritable));
}

// The store the program uses: KELVARIN/KELVARIN.ini under the user's
// configuration folder, group "Settings".
void TestWindowPlacement::perUserStoreIsKelvarinIni()
{
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_->path());
    const QString expected = dir_->filePath("KELVARIN/KELVARIN.ini");
    QCOMPARE(OpenPlacementStore()->fileName(), expected);

    QVERIFY(QDir().mkpath(dir_->filePath("KELVARIN")));
    SeedStore(expected, {"1500", "750", "9000", "7500"});

    QMainWindow window;
    window.menuBar()->addMenu("&File");
    RestorePlacement(window);
    window.show();
    QCOMPARE(window.frameGeometry(), QRect(100, 50, 600, 500));
    window.move(0, 0);
    SavePlacement(window);
    QCOMPARE(StoredTexts(expected), QStringList({"0", "0", "9000", "7500"}));
}

QTEST_MAIN(TestWindowPlacement)
#include "test_window_placement.moc"
