// The progress bar on a real display: the editor runs on the xcb platform in
// a private Xvfb display, where every paint of the bar is a trip to the X
// server. During one redraw the bar paints the full bar and the empty bar,
// and beyond those at most once per display frame, counted from the start.

#include "support/editor_fixture.h"
#include "support/picture_folder.h"
#include "support/private_display.h"
#include "ui/toolkit/progress_bar.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QtTest>

#include <chrono>
#include <cstdio>
#include <optional>

using namespace kelvarin;
using namespace kelvarin::testing;

namespace {

class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget& watched) { watched.installEventFilter(this); }
    QList<int> paintedValues;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            paintedValues << static_cast<QProgressBar*>(watched)->value();
        return false;
    }
};

} // namespace

class TestRedrawOnDisplay : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void barPaintsAtMostOncePerFrame_data();
    void barPaintsAtMostOncePerFrame();
};

void TestRedrawOnDisplay::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    InitEditorTests();
}

void TestRedrawOnDisplay::barPaintsAtMostOncePerFrame_data()
{
    QTest::addColumn<int>("pictureSide");
    QTest::newRow("16 x 16 pictures") << 16;
    QTest::newRow("256 x 256 pictures") << 256;
}

void TestRedrawOnDisplay::barPaintsAtMostOncePerFrame()
{
    QFETCH(int, pictureSide);
    EditorFixture editor;
    if (pictureSide != 16) {
        WriteTilePictures(editor.PictureDir(), [pictureSide](const TilePictureFile& file) {
            QImage picture(pictureSide, pictureSide, QImage::Format_RGB32);
            picture.fill(QColor::fromHsv((file.objectNumber * 7) % 360, 160, 200));
            return picture;
        });
    }
    editor.Open(editor.WriteRom("levels.smc", PatternLevelGrid()));
    QVERIFY(editor.dialogs.messages.isEmpty());
    QCoreApplication::processEvents();
    toolkit::ProgressBar& bar = *editor.progressBar();
    PaintCounter counter(bar);

    // One redraw, from the click to its end; no event loop runs inside it.
    QElapsedTimer redraw;
    redraw.start();
    editor.ChooseLevel(9);
    const qint64 redrawNs = redraw.nsecsElapsed();
    QVERIFY(editor.dialogs.messages.isEmpty());

    const qint64 frameNs = bar.FrameTime().count();
    const qint64 allowed = 2 + redrawNs / frameNs + 1;
    const QString seen = QStringLiteral("%1 paints in a redraw of %2 ms (frame %3 ms), at most %4 allowed")
                             .arg(counter.paintedValues.size())
                             .arg(redrawNs / 1e6, 0, 'f', 1)
                             .arg(frameNs / 1e6, 0, 'f', 1)
                             .arg(allowed);
    QVERIFY2(counter.paintedValues.size() <= allowed, qPrintable(seen));
    // The full bar and the return to empty are always shown; the empty bar
    // the redraw starts from is on screen already.
    QVERIFY2(counter.paintedValues.size() >= 2, qPrintable(seen));
    QCOMPARE(counter.paintedValues.mid(counter.paintedValues.size() - 2), (QList<int>{142, 0}));
    QCOMPARE(bar.value(), 0);
}

int main(int argc, char** argv)
{
    // The display comes first: the application connects to it when made.
    std::optional<PrivateDisplay> display;
    try {
        display.emplace("xcb");
    } catch (const DisplayNotStarted& failure) {
        std::fprintf(stderr, "FAIL: no X display for the test: %s\n", failure.what());
        return 1;
    }
    display->UseInThisProcess();
    QApplication app(argc, argv);
    TestRedrawOnDisplay test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_redraw_on_display.moc"
