// The toolkit layer: dialogs and their seam, the file dialog's remembered
// name, image cells, the progress bar, the busy pointer, the
// default font and the order of open windows.

#include "support/fake_dialogs.h"
#include "support/image_cell_probe.h"
#include "support/picture_folder.h"
#include "ui/toolkit/busy_pointer.h"
#include "ui/toolkit/default_font.h"
#include "ui/toolkit/file_dialog.h"
#include "ui/toolkit/first_use.h"
#include "ui/toolkit/handler_guard.h"
#include "ui/toolkit/image_cell.h"
#include "ui/toolkit/list_box.h"
#include "ui/toolkit/open_windows.h"
#include "ui/toolkit/progress_bar.h"
#include "ui/toolkit/qt_dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>

using namespace kelvarin;
using namespace kelvarin::testing;
using toolkit::FileDialogKind;
using toolkit::FileDialogRequest;
using toolkit::MessageIcon;

namespace {

// Runs the action on the next modal dialog to show, from the event loop that
// the dialog's exec() runs, as a user would act on it. While that dialog stays
// open the action is tried again now and then; a second dialog that shows
// inside it, or a dialog that will not close, is recorded and dismissed so
// that a test can never hang.
class ModalDriver : public QObject {
public:
    // The timer fires only while an event loop runs, so a driver must exist before the call that
    // blocks in exec(). The action must also stand being called more than once on the same dialog.
    explicit ModalDriver(std::function<void(QWidget*)> action) : action_(std::move(action))
    {
        connect(&timer_, &QTimer::timeout, this, [this] { Poll(); });
        timer_.start(10);
    }

    // Class names of dialogs that had to be dismissed. Tests expect this list to be empty once the
    // blocking call has returned.
    QStringList unexpected;

private:
    void Poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        // The first modal widget seen becomes the handled one, and a different one on top of it is
        // closed. If the handled dialog has been destroyed, the QPointer is null and the next
        // dialog is treated as the first.
        if (handled_ && modal != handled_) {
            unexpected << modal->metaObject()->className();
            modal->close();
            return;
        }
        handled_ = modal;
        // Reached after 50 polls, about half a second at 10 ms each. The count stays at 50, so
        // later polls go on closing the dialog until it is gone.
        if (tries_ == 50) {
            unexpected << QStringLiteral("%1 did not close").arg(modal->metaObject()->className());
            modal->close();
            return;
        }
        // The action runs at counts 0, 10, 20, 30 and 40: at most five times, about 100 ms apart.
        // The pauses give the dialog time to close before it is tried again.
        if (tries_++ % 10 == 0)
            action_(modal);
    }

    std::function<void(QWidget*)> action_;
    QTimer timer_;
    QPointer<QWidget> handled_;
    int tries_ = 0;
};

// Notes the bar's value each time a paint event reaches it. The filter sees the event before the
// bar does, so the list holds what is about to be drawn, in order. The bar is held by reference
// and has to outlive the recorder's use.
class PaintRecorder : public QObject {
public:
    explicit PaintRecorder(QProgressBar& bar) : bar_(bar) { bar.installEventFilter(this); }
    QList<int> paintedValues;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            paintedValues << bar_.value();
        // Returning false lets the event go on to the bar; true would swallow it and the bar would
        // not paint.
        return false;
    }

private:
    QProgressBar& bar_;
};

// Installed on several windows at once, it lists their object names in the order their close
// events arrive. The events pass through, so the windows still close.
class CloseRecorder : public QObject {
public:
    QStringList closed;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close)
            closed << watched->objectName();
        return false;
    }
};


} // namespace

class TestToolkit : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void fileDialogOffersTheLastConfirmedName();
    void qtFileDialogSetUp_data();
    void qtFileDialogSetUp();
    void qtFileDialogReturnsWhatTheUserChose_data();
    void qtFileDialogReturnsWhatTheUserChose();
    void qtTextEntryGivesEmptyTextForCancel_data();
    void qtTextEntryGivesEmptyTextForCancel();
    void qtMessageBoxSetUp_data();
    void qtMessageBoxSetUp();

    void imageCellShowsItsPictureUnscaledAndClipped();
    void imageCellKeepsOnlyWhatItShows_data();
    void imageCellKeepsOnlyWhatItShows();
    void imageCellReportsClicksWithItsIndex();

    void listBoxReportsEveryChoiceOfAnEntry();
    void progressBarPaintsAtMostOncePerFrame_data();
    void progressBarPaintsAtMostOncePerFrame();
    void progressBarFrameFollowsTheScreen();
    void progressBarShowsAWaitingValueWhenTheEventLoopRuns();
    void progressBarFillsAsFarAsItsValue();
    void workForTheFirstShowingWaitsForItsFirstPaintAndRunsOnce();
    void workForTheFirstShowingIsDroppedWithTheWindow_data();
    void workForTheFirstShowingIsDroppedWithTheWindow();
    void busyPointerIsSetAndPutBack();
    void defaultsAreAppliedToTheApplication();
    void openWindowsAreKeptInOpeningOrder();
    void guardedHandlerReportsInsteadOfThrowing();
};

// Runs once before the other tests. Window tracking has to be on before a window is shown, or
// openWindowsAreKeptInOpeningOrder() would have nothing to list.
void TestToolkit::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // QTEST_MAIN has created the application object by now, and with widgets in use it is a
    // QApplication, so the cast result can be dereferenced.
    toolkit::ApplyToolkitDefaults(*qobject_cast<QApplication*>(QCoreApplication::instance()));
    toolkit::TrackOpenWindows();
}

void TestToolkit::fileDialogOffersTheLastConfirmedName()
{
    FakeDialogs dialogs;
    toolkit::ScopedDialogProvider seam(dialogs);
    // One object serves all four calls, since it is what carries the confirmed name from one
    // dialog to the next.
    toolkit::FileDialog dialog;

    // The answers are used up in order, and std::nullopt stands for Cancel: confirm, cancel,
    // confirm, cancel.
    dialogs.fileAnswers = {QStringLiteral("/roms/first.smc"), std::nullopt, QStringLiteral("/roms/second.smc"),
                           std::nullopt};
    QCOMPARE(dialog.Show(nullptr, FileDialogKind::Open, "Open", "All Files (*.*)|*.*"),
             std::optional<QString>(QStringLiteral("/roms/first.smc")));
    QCOMPARE(dialog.Show(nullptr, FileDialogKind::Save, "Save As", "All Files (*.*)|*.*"), std::nullopt);
    QCOMPARE(dialog.Show(nullptr, FileDialogKind::Open, "Open", "All Files (*.*)|*.*"),
             std::optional<QString>(QStringLiteral("/roms/second.smc")));

    QCOMPARE(dialog.Show(nullptr, FileDialogKind::Save, "Save As", "All Files (*.*)|*.*"), std::nullopt);

    QCOMPARE(dialogs.fileRequests.size(), 4);
    QCOMPARE(dialogs.fileRequests[0].startName, QString()); // nothing before the first name
    // The name confirmed in one kind of dialog is offered by the other.
    QCOMPARE(dialogs.fileRequests[1].kind, FileDialogKind::Save);
    QCOMPARE(dialogs.fileRequests[1].title, QStringLiteral("Save As"));
    QCOMPARE(dialogs.fileRequests[1].startName, QStringLiteral("/roms/first.smc"));
    // A cancelled dialog keeps the name.
    QCOMPARE(dialogs.fileRequests[2].startName, QStringLiteral("/roms/first.smc"));
    // The latest confirmed name replaces the one before.
    QCOMPARE(dialogs.fileRequests[3].startName, QStringLiteral("/roms/second.smc"));
    QCOMPARE(dialogs.unexpectedDialogs, 0);
}

void TestToolkit::qtFileDialogSetUp_data()
{
    QTest::addColumn<FileDialogKind>("kind");
    QTest::addColumn<QString>("title");
    QTest::newRow("open") << FileDialogKind::Open << QStringLiteral("Open");
    QTest::newRow("save") << FileDialogKind::Save << QStringLiteral("Save As");
}

void TestToolkit::qtFileDialogSetUp()
{
    QFETCH(FileDialogKind, kind);
    QFETCH(QString, title);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The file is not created. Its path is enough for the dialog to start in the right directory,
    // which is checked further down.
    const QString start = dir.filePath(QStringLiteral("earlier.smc"));

    QFileDialog dialog;
    // Qt's own dialog is made of widgets, so the type box can be found by name; a native dialog
    // has no such children.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    toolkit::ConfigureFileDialog(dialog, FileDialogRequest{kind, title, QStringLiteral("All Files (*.*)|*.*"), start});

    QCOMPARE(dialog.windowTitle(), title);
    QCOMPARE(dialog.acceptMode(), kind == FileDialogKind::Open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // Open does not insist that the file exists; Save does not ask before
    // overwriting.
    QCOMPARE(dialog.fileMode(), QFileDialog::AnyFile);
    if (kind == FileDialogKind::Save)
        QVERIFY(dialog.testOption(QFileDialog::DontConfirmOverwrite));
    QCOMPARE(dialog.directory().absolutePath(), QDir(dir.path()).absolutePath());

    // One filter, shown as "All Files (*.*)", matching every name, with a dot
    // or without.
    auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    QVERIFY(types);
    QCOMPARE(types->count(), 1);
    QCOMPARE(types->itemText(0), QStringLiteral("All Files (*.*)"));
    const QStringList filters = dialog.nameFilters();
    QCOMPARE(filters.size(), 1);
    // Takes what follows the last opening bracket and drops the closing one, so "Name (*)" gives
    // "*". The last bracket matters because the shown label has a pair of its own.
    const QStringList patterns = QStringList{filters.first().section(QLatin1Char('('), -1).chopped(1)};
    QVERIFY(QDir::match(patterns, QStringLiteral("PANIC.SMC")));
    // This name has no dot, so the pattern "*.*" taken literally would not match it.
    QVERIFY(QDir::match(patterns, QStringLiteral("panic")));
    QVERIFY(QDir::match(patterns, QStringLiteral(".hidden")));
}

void TestToolkit::qtFileDialogReturnsWhatTheUserChose_data()
{
    QTest::addColumn<FileDialogKind>("kind");
    QTest::addColumn<bool>("existing");
    QTest::addColumn<bool>("confirm");
    // This row and the next are the cases where a file dialog might ask a further question. Here
    // neither may do so, and the chosen name must come back directly.
    QTest::newRow("open, missing file") << FileDialogKind::Open << false << true;
    QTest::newRow("save over an existing file") << FileDialogKind::Save << true << true;
    QTest::newRow("open, cancel") << FileDialogKind::Open << true << false;
    QTest::newRow("save, cancel") << FileDialogKind::Save << true << false;
}

void TestToolkit::qtFileDialogReturnsWhatTheUserChose()
{
    QFETCH(FileDialogKind, kind);
    QFETCH(bool, existing);
    QFETCH(bool, confirm);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("chosen.smc"));
    if (existing) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("content");
    }

    ModalDriver driver([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog) {
            modal->close();
        } else if (!confirm) {
            // Cancels before a name is typed, so the result has to be std::nullopt and not an
            // empty name.
            dialog->reject();
        } else {
            // Types the full name into the name field and presses the
            // accepting button.
            auto* nameField = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            nameField->setText(path);
            // QFileDialog declares accept() as protected while QDialog has it public. The call
            // through the base still reaches the file dialog's own version, because the method is
            // virtual.
            static_cast<QDialog*>(dialog)->accept();
        }
    });
    toolkit::QtDialogProvider qtDialogs;
    // Blocks in the dialog's own event loop until the driver has accepted or rejected it.
    const auto chosen = qtDialogs.AskFileName(nullptr, FileDialogRequest{kind, "Title", "All Files (*.*)|*.*", {}});

    // A question about overwriting or a missing file would have been a second modal dialog, and
    // the driver would have recorded it here.
    QCOMPARE(driver.unexpected, QStringList());
    if (confirm)
        QCOMPARE(chosen, std::optional<QString>(path));
    else
        QCOMPARE(chosen, std::nullopt);
    // The dialog never touches the file.
    QCOMPARE(QFile::exists(path), existing);
}

void TestToolkit::qtTextEntryGivesEmptyTextForCancel_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QString>("expected");
    // The blanks come back as typed; the text entry does not trim the answer.
    QTest::newRow("OK") << QStringLiteral(" 12 ") << true << QStringLiteral(" 12 ");
    // OK on an empty field and Cancel give the same empty text, so a caller cannot tell them
    // apart.
    QTest::newRow("OK on an emptied field") << QString() << true << QString();
    QTest::newRow("Cancel") << QStringLiteral("12") << false << QString();
}

void TestToolkit::qtTextEntryGivesEmptyTextForCancel()
{
    QFETCH(QString, typed);
    QFETCH(bool, confirm);
    QFETCH(QString, expected);

    QString shownPrompt, shownTitle, shownText;
    ModalDriver driver([&](QWidget* modal) {
        auto* dialog = qobject_cast<QInputDialog*>(modal);
        if (!dialog) {
            modal->close();
            return;
        }
        shownPrompt = dialog->labelText();
        shownTitle = dialog->windowTitle();
        // The offered text has to be read before setTextValue() replaces it.
        shownText = dialog->findChild<QLineEdit*>()->text();
        dialog->setTextValue(typed);
        confirm ? dialog->accept() : dialog->reject();
    });
    toolkit::QtDialogProvider qtDialogs;
    const QString answer = qtDialogs.AskText(nullptr, "Please enter a number.", "Change object", "7");

    QCOMPARE(driver.unexpected, QStringList());
    QCOMPARE(shownPrompt, QStringLiteral("Please enter a number."));
    QCOMPARE(shownTitle, QStringLiteral("Change object"));
    QCOMPARE(shownText, QStringLiteral("7"));
    QCOMPARE(answer, expected);
}

void TestToolkit::qtMessageBoxSetUp_data()
{
    QTest::addColumn<MessageIcon>("icon");
    QTest::addColumn<QMessageBox::Icon>("qtIcon");
    QTest::newRow("warning") << MessageIcon::Warning << QMessageBox::Warning;
    QTest::newRow("no icon") << MessageIcon::None << QMessageBox::NoIcon;
}

void TestToolkit::qtMessageBoxSetUp()
{
    QFETCH(MessageIcon, icon);
    QFETCH(QMessageBox::Icon, qtIcon);

    // The settings are checked first on a box that is not shown, so its icon and buttons can be
    // read without an event loop.
    QMessageBox box;
    toolkit::ConfigureMessageBox(box, "Invalid entry.  Change cancelled.", "Error", icon);
    QCOMPARE(box.icon(), qtIcon);
    QCOMPARE(box.text(), QStringLiteral("Invalid entry.  Change cancelled."));
    QCOMPARE(box.windowTitle(), QStringLiteral("Error"));
    QCOMPARE(box.buttons().size(), 1);
    QCOMPARE(box.standardButton(box.buttons().first()), QMessageBox::Ok);

    // Shown for real, it returns once dismissed.
    bool seen = false;
    ModalDriver driver([&](QWidget* modal) {
        seen = qobject_cast<QMessageBox*>(modal) && modal->windowTitle() == QStringLiteral("Error");
        modal->close();
    });
    // Returns only after the driver has closed the box, so seen has its final value on the next
    // line.
    toolkit::QtDialogProvider().ShowMessage(nullptr, "Invalid entry.  Change cancelled.", "Error", icon);
    QVERIFY(seen);
}

void TestToolkit::imageCellShowsItsPictureUnscaledAndClipped()
{
    toolkit::ImageCellBoard parent;
    parent.setAutoFillBackground(true);
    QPalette palette = parent.palette();
    // This green is in none of the pictures, so a pixel of this colour means that the background
    // was left uncovered.
    palette.setColor(QPalette::Window, QColor(0x20, 0x80, 0x20));
    parent.setPalette(palette);
    parent.resize(64, 64);
    toolkit::ImageCell cell(5, &parent);
    // The cell covers pixels 8 to 23 of the parent both ways, so a pixel of its picture appears 8
    // further right and down.
    cell.setGeometry(8, 8, 16, 16);
    toolkit::ImageCell neighbour(6, &parent);
    // Starts where the first cell ends, at x = 24. Its picture is set before it is hidden, so only
    // being hidden keeps it from view.
    neighbour.setGeometry(24, 8, 16, 16);
    neighbour.SetPicture(TwoColourPicture(QSize(16, 16), Qt::yellow, Qt::yellow));
    neighbour.hide();

    // A 32 × 32 picture: its top-left 8 × 8 block is red, the rest blue.
    cell.SetPicture(TwoColourPicture(QSize(32, 32), Qt::red, Qt::blue));
    QImage shot = parent.grab().toImage();
    QCOMPARE(shot.pixelColor(8, 8), QColor(Qt::red));
    QCOMPARE(shot.pixelColor(15, 15), QColor(Qt::red)); // unscaled: pixel 7 of the picture
    // Picture pixel (8, 8), the first one outside the red block.
    QCOMPARE(shot.pixelColor(16, 16), QColor(Qt::blue));
    QCOMPARE(shot.pixelColor(24, 24), QColor(0x20, 0x80, 0x20)); // clipped to the cell
    QCOMPARE(shot.pixelColor(28, 12), QColor(0x20, 0x80, 0x20)); // a hidden cell shows nothing

    // Once shown, the same pixel turns yellow, which proves that the picture was there all along.
    neighbour.show();
    shot = parent.grab().toImage();
    QCOMPARE(shot.pixelColor(28, 12), QColor(Qt::yellow));

    cell.ClearPicture();
    QVERIFY(ImageCellProbe::Picture(cell).isNull());
    shot = parent.grab().toImage();
    QCOMPARE(shot.pixelColor(8, 8), QColor(0x20, 0x80, 0x20)); // the background shows through
}

void TestToolkit::imageCellKeepsOnlyWhatItShows_data()
{
    QTest::addColumn<QSize>("pictureSize");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QSize>("kept");
    QTest::addColumn<QColor>("lastPixel");

    QTest::newRow("256 x 256 in a 16 x 16 cell") << QSize(256, 256) << 1.0 << QSize(16, 16) << QColor(Qt::blue);
    QTest::newRow("wide and short") << QSize(40, 10) << 1.0 << QSize(16, 10) << QColor(Qt::blue);
    QTest::newRow("narrow and tall") << QSize(9, 300) << 1.0 << QSize(9, 16) << QColor(Qt::blue);
    QTest::newRow("exactly the cell") << QSize(16, 16) << 1.0 << QSize(16, 16) << QColor(Qt::green);
    QTest::newRow("smaller than the cell") << QSize(8, 8) << 1.0 << QSize(8, 8) << QColor(Qt::green);
    // At ratio 2 the 16 × 16 cell shows 32 × 32 picture pixels, so that is how much must be kept.
    // In the next row 16 × 1.25 gives 20.
    QTest::newRow("drawn at twice the density") << QSize(64, 64) << 2.0 << QSize(32, 32) << QColor(Qt::blue);
    QTest::newRow("drawn at 1.25 times the density") << QSize(64, 64) << 1.25 << QSize(20, 20) << QColor(Qt::blue);
}

void TestToolkit::imageCellKeepsOnlyWhatItShows()
{
    QFETCH(QSize, pictureSize);
    QFETCH(qreal, ratio);
    QFETCH(QSize, kept);
    QFETCH(QColor, lastPixel);

    toolkit::ImageCellBoard parent;
    parent.resize(64, 64);
    toolkit::ImageCell cell(0, &parent);
    cell.setGeometry(0, 0, 16, 16);
    QImage picture = TwoColourPicture(pictureSize, Qt::red, Qt::blue);
    // Marks the last pixel in a third colour. If a row or column is cut away the mark goes too,
    // and the kept corner is blue instead.
    picture.setPixelColor(pictureSize.width() - 1, pictureSize.height() - 1, Qt::green);
    // The ratio has to be on the picture before SetPicture(), because the amount kept depends on
    // it.
    picture.setDevicePixelRatio(ratio);
    cell.SetPicture(picture);
    // The probe gives access to the picture held by the cell; a screenshot would look the same
    // whether the hidden part was kept or not.
    QCOMPARE(ImageCellProbe::Picture(cell).size(), kept);
    QCOMPARE(ImageCellProbe::Picture(cell).devicePixelRatio(), ratio);
    // The kept part is the picture's top-left corner: its bottom-right pixel
    // is the picture's own only when nothing was cut off.
    QCOMPARE(ImageCellProbe::Picture(cell).pixelColor(0, 0), QColor(Qt::red));
    QCOMPARE(ImageCellProbe::Picture(cell).pixelColor(kept.width() - 1, kept.height() - 1), lastPixel);
}

void TestToolkit::imageCellReportsClicksWithItsIndex()
{
    toolkit::ImageCellBoard parent;
    parent.resize(64, 64);
    toolkit::ImageCell cell(142, &parent);
    cell.setGeometry(0, 0, 16, 16);
    toolkit::ImageCell other(3, &parent);
    other.setGeometry(16, 0, 16, 16);
    // The cells are shown through their parent, and the test waits for the window before it sends
    // mouse events.
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QSignalSpy clicks(&cell, &toolkit::ImageCell::clicked);

    QTest::mouseClick(&cell, Qt::LeftButton, {}, QPoint(3, 12));
    QCOMPARE(clicks.size(), 1);
    QCOMPARE(clicks.first().first().toInt(), 142);

    // Only a left click over the cell counts.
    QTest::mouseClick(&cell, Qt::RightButton, {}, QPoint(3, 12));
    QTest::mousePress(&cell, Qt::LeftButton, {}, QPoint(3, 3));
    // x = 40 lies outside the 16-pixel-wide cell. The press began inside it, but letting go
    // elsewhere must not count as a click.
    QTest::mouseRelease(&cell, Qt::LeftButton, {}, QPoint(40, 3));
    // One comparison covers both attempts above: the count is still 1 after the right click and
    // after the press that ended outside.
    QCOMPARE(clicks.size(), 1);
}

void TestToolkit::listBoxReportsEveryChoiceOfAnEntry()
{
    toolkit::ListBox list;
    list.addItems({"zero", "one", "two", "three"});
    // At 40 pixels high the list may not show all four entries at once, which is why click()
    // scrolls first.
    list.setGeometry(0, 0, 121, 40);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QSignalSpy chosen(&list, &toolkit::ListBox::entryChosen);
    // Nothing is chosen at the start, so the first report has to come from the first click.
    QVERIFY(list.selectedItems().isEmpty());

    auto click = [&](int row) {
        // visualItemRect() is relative to the viewport, so an entry that is scrolled out of sight
        // would put the click in the wrong place.
        list.scrollToItem(list.item(row));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(row)).center());
    };
    click(1);
    QCOMPARE(chosen.size(), 1);
    click(1); // the entry already selected, chosen again
    QCOMPARE(chosen.size(), 2);
    // The Down key moves from row 1 to row 2, and a choice made by keyboard is reported like one
    // made by mouse.
    QTest::keyClick(list.viewport(), Qt::Key_Down);
    QCOMPARE(chosen.size(), 3);
    QCOMPARE(list.selectedItems(), QList<QListWidgetItem*>{list.item(2)});
    QTest::mouseClick(list.viewport(), Qt::RightButton, {}, list.visualItemRect(list.item(2)).center());
    QCOMPARE(chosen.size(), 3);
}

namespace {

// A bar on screen showing 0, whose clock is moved by hand.
struct PacedBar {
    PacedBar()
    {
        bar.setRange(0, 142);
        bar.setValue(0);
        bar.setGeometry(0, 0, 433, 17);
        // The lambda holds the address of this object, so a PacedBar must stay where it was built
        // and must not be copied. Moving now forward is all a test does to let time pass.
        bar.SetClock([this] { return now; });
        bar.show();
    }
    toolkit::ProgressBar bar;
    std::chrono::steady_clock::time_point now{std::chrono::hours(1)};
};

} // namespace

void TestToolkit::progressBarPaintsAtMostOncePerFrame_data()
{
    // Each value is set at a moment given in hundredths of a frame from the
    // start; no event loop runs in between.
    QTest::addColumn<QList<int>>("atHundredths");
    QTest::addColumn<QList<int>>("values");
    QTest::addColumn<QList<int>>("painted");

    // Value 1 is painted at 0 and value 2 at 100, one whole frame later. The rest, up to 199, fall
    // within the frame begun at 100, so 10 is set but still waits when the test ends.
    QTest::newRow("many values within one frame, one paint")
        << QList<int>{0, 100, 110, 120, 130, 140, 150, 160, 170, 199}
        << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10} << QList<int>{1, 2};
    // The paint at 100 starts a new frame, so 199 is 99 hundredths after it and waits, while 200
    // is a whole frame later and paints.
    QTest::newRow("a value a whole frame after the last paint")
        << QList<int>{0, 50, 100, 199, 200} << QList<int>{1, 5, 9, 12, 13} << QList<int>{1, 9, 13};
    // Setting 0 on a bar that already shows 0 paints nothing but starts the clock: 1 at 50 and 2
    // at 99 wait, and 3 at 100 is painted.
    QTest::newRow("the opening minimum starts the first frame")
        << QList<int>{0, 50, 99, 100} << QList<int>{0, 1, 2, 3} << QList<int>{3};
    // The bar shows 5 when 0 arrives, so the minimum is painted at once although the frame is not
    // over. The 1 after it has to wait.
    QTest::newRow("a minimum that is not shown yet") << QList<int>{0, 1, 2} << QList<int>{5, 0, 1}
                                                     << QList<int>{5, 0};
    // The maximum does not wait for the frame to end either, so a finished bar is seen as full.
    QTest::newRow("the last value") << QList<int>{0, 1} << QList<int>{1, 142} << QList<int>{1, 142};
    QTest::newRow("the return to the minimum") << QList<int>{0, 50, 60} << QList<int>{1, 70, 0}
                                               << QList<int>{1, 0};
    // The list runs 0, 0, 1 to 142, 0, all at the same moment. The opening zeros are already on
    // screen, the values 1 to 141 wait, and only the full bar and the return to 0 are painted.
    QList<int> redraw{0, 0};
    for (int value = 1; value <= 142; ++value)
        redraw << value;
    redraw << 0;
    QTest::newRow("a redraw within one frame") << QList<int>(redraw.size(), 0) << redraw << QList<int>{142, 0};
}

void TestToolkit::progressBarPaintsAtMostOncePerFrame()
{
    QFETCH(QList<int>, atHundredths);
    QFETCH(QList<int>, values);
    QFETCH(QList<int>, painted);

    PacedBar paced;
    QVERIFY(QTest::qWaitForWindowExposed(&paced.bar));
    // Delivers the paints left over from showing the bar before the recorder is attached, so they
    // are not counted.
    QCoreApplication::processEvents();
    PaintRecorder recorder(paced.bar);
    const auto start = paced.now;
    const std::chrono::nanoseconds frame = paced.bar.FrameTime();
    for (qsizetype i = 0; i < values.size(); ++i) {
        // Multiplying before dividing makes 100 hundredths exactly one frame. Dividing first would
        // drop nanoseconds and fall just short of it.
        paced.now = start + frame * atHundredths[i] / 100;
        paced.bar.SetValueAndRepaint(values[i]);
        // The value itself changes at once, even when its painting has to wait.
        QCOMPARE(paced.bar.value(), values[i]);
    }
    QCOMPARE(recorder.paintedValues, painted);
}

void TestToolkit::progressBarFrameFollowsTheScreen()
{
    // The offscreen screen runs at 60 Hz.
    toolkit::ProgressBar bar;
    // 1,000,000,000 ns / 60 is 16,666,666.67, rounded to the nearest nanosecond.
    QCOMPARE(bar.FrameTime(), std::chrono::nanoseconds(16'666'667));
}

void TestToolkit::progressBarShowsAWaitingValueWhenTheEventLoopRuns()
{
    PacedBar paced;
    QVERIFY(QTest::qWaitForWindowExposed(&paced.bar));
    QCoreApplication::processEvents();
    PaintRecorder recorder(paced.bar);

    // The hand-moved clock stands still in this test, so 40 cannot be painted for being a frame
    // later. It has to come from the event loop.
    paced.bar.SetValueAndRepaint(1);
    paced.bar.SetValueAndRepaint(40); // within the frame: it waits
    QCOMPARE(recorder.paintedValues, QList<int>{1});
    // QTRY_COMPARE runs the event loop between its attempts, which is what lets the waiting value
    // through.
    QTRY_COMPARE(recorder.paintedValues, (QList<int>{1, 40}));

    const qsizetype paints = recorder.paintedValues.size();
    paced.bar.SetValueAndRepaint(40); // already shown: nothing to paint
    QCoreApplication::processEvents();
    QCOMPARE(recorder.paintedValues.size(), paints);
}

void TestToolkit::progressBarFillsAsFarAsItsValue()
{
    toolkit::ProgressBar bar;
    bar.setRange(0, 142);
    bar.setGeometry(0, 0, 433, 17);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));

    // The fill reaches as far as the value, from the left, across the 431
    // pixels inside the one-pixel border; a part pixel stays empty.
    const QColor filled = bar.palette().color(QPalette::Highlight);
    const QColor empty = bar.palette().color(QPalette::Base);
    // The width is value × 431 / 142 with the fraction dropped: 71 gives 215.5 and so 215, and 141
    // gives 427.96 and so 427.
    const struct {
        int value;
        int width; // filled pixels
    } fills[] = {{0, 0}, {1, 3}, {71, 215}, {141, 427}, {142, 431}};
    for (const auto& fill : fills) {
        bar.SetValueAndRepaint(fill.value);
        // grab() draws the widget into an image on request, so the current value is seen even when
        // its paint on screen is still waiting.
        const QImage shot = bar.grab().toImage();
        QCOMPARE(bar.FilledWidth(fill.value), fill.width);
        // Column 0 is the border and the fill starts in column 1, so a width of 3 covers columns 1
        // to 3 and reach is 4.
        const int reach = 1 + fill.width; // first pixel past the fill
        if (fill.width > 0)
            QCOMPARE(shot.pixelColor(reach - 1, 8), filled);
        // With the bar full, reach is 432, the right border of a 433-pixel-wide bar, where there
        // is no empty part to test. The check above leaves out the empty bar for the same reason
        // at the left.
        if (fill.width < 431)
            QCOMPARE(shot.pixelColor(reach, 8), empty);
    }
}

void TestToolkit::workForTheFirstShowingWaitsForItsFirstPaintAndRunsOnce()
{
    // Not from within show(): from the event loop, once the window has
    // painted. Hidden and shown again, the window does not ask again.
    toolkit::ProgressBar window;
    window.resize(200, 20);
    PaintRecorder recorder(window);
    int calls = 0;
    // Starts at -1, so that work which did not run differs from work which ran before any paint.
    qsizetype paintsBeforeTheWork = -1;
    toolkit::WhenFirstShown(window, [&] {
        ++calls;
        paintsBeforeTheWork = recorder.paintedValues.size();
    });
    window.show();
    // Compared before the event loop has run, so a call made directly inside show() would be
    // caught.
    QCOMPARE(calls, 0);
    QTRY_COMPARE(calls, 1);
    QVERIFY(paintsBeforeTheWork > 0);

    // Shown again, beside a second window shown for the first time: once the
    // second window's work has run, the first window's showing has been
    // handled as far as a call of its own would have come.
    window.hide();
    window.show();
    QWidget second;
    bool secondPrepared = false;
    toolkit::WhenFirstShown(second, [&secondPrepared] { secondPrepared = true; });
    second.show();
    // Waiting for a call that must not come needs an end point. The second window's work is asked
    // for later, so once it has run a repeated call for the first would have shown up in calls.
    QTRY_VERIFY(secondPrepared);
    QCOMPARE(calls, 1);
}

void TestToolkit::workForTheFirstShowingIsDroppedWithTheWindow_data()
{
    QTest::addColumn<bool>("destroyed");
    QTest::newRow("hidden before the event loop runs") << false;
    QTest::newRow("destroyed before the event loop runs") << true;
}

// After WhenFirstShown() and show(), the window is hidden or destroyed before control returns to
// the event loop. In both cases the waiting work must not run, and with the destroyed window it
// would have none to work on.
void TestToolkit::workForTheFirstShowingIsDroppedWithTheWindow()
{
    QFETCH(bool, destroyed);
    int calls = 0;
    auto window = std::make_unique<QWidget>();
    toolkit::WhenFirstShown(*window, [&calls] { ++calls; });
    window->show();
    if (destroyed)
        window.reset();
    else
        window->hide();
    // A second window shown after it: once its work has run, the first
    // window's would have come.
    QWidget second;
    bool secondPrepared = false;
    toolkit::WhenFirstShown(second, [&secondPrepared] { secondPrepared = true; });
    second.show();
    QTRY_VERIFY(secondPrepared);
    QCOMPARE(calls, 0);
}

void TestToolkit::busyPointerIsSetAndPutBack()
{
    QWidget window;
    toolkit::SetBusyPointer(window, true);
    // cursor() gives an arrow for a window with no cursor of its own as well; this attribute shows
    // that one was set on the window itself.
    QVERIFY(window.testAttribute(Qt::WA_SetCursor));
    QCOMPARE(window.cursor().shape(), Qt::WaitCursor);
    toolkit::SetBusyPointer(window, false);
    QCOMPARE(window.cursor().shape(), Qt::ArrowCursor);
}

void TestToolkit::defaultsAreAppliedToTheApplication()
{
    QCOMPARE(QApplication::font(), toolkit::DefaultApplicationFont());
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("KELVARIN"));
    // Built after the defaults were applied, so it shows that a new widget picks up the
    // application font without being given one.
    QLabel label;
    QCOMPARE(label.font(), toolkit::DefaultApplicationFont());
#ifndef _WIN32
    // The font itself is there, not a stand-in of other measures.
    QCOMPARE(QFontInfo(QApplication::font()).family(), QStringLiteral("DejaVu Sans Condensed"));
#endif
}

void TestToolkit::openWindowsAreKeptInOpeningOrder()
{
    CloseRecorder recorder;
    QWidget first, second, third;
    // The dialog has first as its parent but is still a window of its own, so it is expected in
    // the list and closed along with the others.
    QDialog dialog(&first);
    first.setObjectName("first");
    second.setObjectName("second");
    third.setObjectName("third");
    dialog.setObjectName("dialog");
    for (QWidget* window : {static_cast<QWidget*>(&first), &third, &second, static_cast<QWidget*>(&dialog)})
        window->installEventFilter(&recorder);

    first.show();
    third.show();
    second.show();
    dialog.show();
    // Hiding takes the window out of the order. It was opened second, but after being shown again
    // it comes behind the dialog.
    third.hide();
    third.show(); // shown again: opened anew, last

    QStringList order;
    for (const auto& window : toolkit::OpenWindows())
        order << window->objectName();
    QCOMPARE(order, (QStringList{"first", "second", "dialog", "third"}));

    // Closes the newest window first and leaves out the one passed in, so the closing order is the
    // list above read backwards without "first".
    toolkit::CloseOtherWindows(first);
    QCOMPARE(recorder.closed, (QStringList{"third", "dialog", "second"}));
    QVERIFY(first.isVisible());
    QVERIFY(!second.isVisible() && !third.isVisible() && !dialog.isVisible());
}

void TestToolkit::guardedHandlerReportsInsteadOfThrowing()
{
    FakeDialogs dialogs;
    toolkit::ScopedDialogProvider seam(dialogs);
    // RunGuarded() catches what the handler throws and turns it into a message. An exception that
    // got out would end this test before the checks below.
    toolkit::RunGuarded(nullptr, [] { throw std::runtime_error("disk on fire"); });
    // An int is not a std::exception and has no text to show, yet it must be caught and reported
    // as a message too.
    toolkit::RunGuarded(nullptr, [] { throw 42; });
    QCOMPARE(dialogs.messages.size(), 2);
    QCOMPARE(dialogs.messages[0].title, QStringLiteral("Error"));
    QVERIFY(dialogs.messages[0].text.contains(QStringLiteral("disk on fire")));
    QCOMPARE(dialogs.messages[0].icon, MessageIcon::Warning);
}

QTEST_MAIN(TestToolkit)
#include "test_toolkit.moc"
