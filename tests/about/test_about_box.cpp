// The About box: layout, texts, version, logo, keyboard, the system
// information button and the modal showing over its owner.

#include "core/system_info/sys_info.h"
#include "qt_common/file_paths.h"
#include "support/fake_dialogs.h"
#include "support/fake_registry.h"
#include "support/program_folder.h"
#include "ui/about/about_box.h"
#include "ui/about/frm_about.h"
#include "ui/toolkit/dialog_seam.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <kelvarin/version.h>

#include <string>
#include <vector>

using namespace kelvarin;
using namespace kelvarin::testing;

namespace {

// Message boxes are recorded, never shown, and programs are never started.
struct Harness {
    // Members are built in this order and destroyed in reverse, so the recorder exists before the
    // seam that refers to it and outlives it. Swapping the two would hand the seam an object that
    // is not built yet.
    FakeDialogs dialogs;
    toolkit::ScopedDialogProvider seam{dialogs};
    // With nothing added to its startableCommands, each attempt to start a program fails. A test
    // that wants a successful start has to insert the exact command first.
    FakeLauncher launcher;
};

PictureDirectory PictureDir(const QString& dir) { return qt_common::ToPictureDirectory(dir); }

// An About box with its harness (dialogs recorded, no program started),
// reading its logo from `pictureDir`: a folder of its own, empty, when none
// is given.
struct AboutFixture {
    // A null string picks the fixture's own empty folder. An empty but non-null string would be
    // passed on as given, because the test is isNull() and not isEmpty().
    explicit AboutFixture(const QString& pictureDir = QString(), QWidget* owner = nullptr)
        : box(owner, PictureDir(pictureDir.isNull() ? empty.path() : pictureDir), harness.launcher)
    {
    }

    // Shows the box and waits until it is on screen.
    [[nodiscard]] bool Show()
    {
        // show() returns at once even though the box is modal, so the test goes on and can drive
        // the box itself.
        box.show();
        return QTest::qWaitForWindowExposed(&box);
    }
    // Shows the box and waits until it has the keyboard focus.
    [[nodiscard]] bool ShowActive()
    {
        // Key tests need this stronger wait: QApplication::focusWidget() is null until a window of
        // the program is active, and the keys are sent to that widget.
        box.show();
        return QTest::qWaitForWindowActive(&box);
    }

    // The order of these three matters. The box's initialiser uses the launcher in harness and the
    // path of empty, so both must be built first. On the way out the box goes first, while the
    // launcher, the dialog seam and the folder still exist.
    Harness harness;
    QTemporaryDir empty;
    frmAbout box;
};

// An invalid size such as QSize(), which is -1 x -1, gives a null image, and filling that does
// nothing. The logo rows that write no picture rely on this.
QImage SolidImage(int width, int height, QColor color)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

QImage DesignLogo() { return QImage(QStringLiteral(":/kelvarin/about/design_logo.bmp")); }

// Converts to RGB32, the format SolidImage produces, because QImage counts two images of different
// formats as unequal even when their pixels look the same.
QImage ShownPicture(const frmAbout& box)
{
    return box.findChild<QLabel*>("picIcon")->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
}

// The rectangle is relative to the parent widget, not to the screen, so the places of two separate
// boxes can be compared directly. The name must be the object name of an existing child, such as
// those in kControls.
QRect Place(const frmAbout& box, const char* name) { return box.findChild<QWidget*>(name)->geometry(); }

// Object names of the controls whose places layoutInPixels() pins down. logo() walks the same list
// to show that a new picture size moves nothing else, so a control added to the box belongs in
// both.
const char* const kControls[] = {"picIcon",  "cmdOK",      "cmdSysInfo",    "lblDescription", "lblTitle",
                                 "lblVersion", "lblDisclaimer", "Line1(1)", "Line1(0)"};

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot ending in _data
// supplies the rows for the slot named without that ending. The slots share no state: what one
// needs it builds locally, so a row cannot be affected by the row before it.
class TestAboutBox : public QObject {
    Q_OBJECT

private slots:
    void layoutInPixels_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("place");

        // Twips divided by 15, to the nearest pixel.
        QTest::newRow("picIcon") << "picIcon" << QRect(16, 16, 52, 52);
        QTest::newRow("cmdOK") << "cmdOK" << QRect(283, 175, 98, 23);
        QTest::newRow("cmdSysInfo") << "cmdSysInfo" << QRect(284, 205, 97, 23);
        QTest::newRow("lblDescription") << "lblDescription" << QRect(70, 75, 273, 78);
        QTest::newRow("lblTitle") << "lblTitle" << QRect(70, 16, 273, 32);
        QTest::newRow("lblVersion") << "lblVersion" << QRect(70, 52, 273, 15);
        QTest::newRow("lblDisclaimer") << "lblDisclaimer" << QRect(17, 175, 258, 55);
        // The two lines form one etched rule. The upper covers row 162, the lower rows 163 and
        // 164. They start at columns 15 and 16 but both end at column 376: 15 + 362 - 1 and 16 +
        // 361 - 1.
        QTest::newRow("Line1(1)") << "Line1(1)" << QRect(15, 162, 362, 1);
        QTest::newRow("Line1(0)") << "Line1(0)" << QRect(16, 163, 361, 2);
    }

    void layoutInPixels()
    {
        QFETCH(QString, name);
        QFETCH(QRect, place);
        // The box is not shown here, so the geometry has to be complete once the constructor
        // returns, without help from a show event.
        const AboutFixture about;
        auto* control = about.box.findChild<QWidget*>(name);
        QVERIFY(control);
        QCOMPARE(control->geometry(), place);
    }

    void windowAndTexts()
    {
        // Declared before the fixture so that it is destroyed after it. The other way round the
        // owner would delete its child, the box, which is a member of the fixture and not a heap
        // object.
        QWidget owner;
        const AboutFixture about(QString(), &owner);
        const frmAbout& box = about.box;

        QCOMPARE(box.objectName(), QString("frmAbout"));
        QCOMPARE(box.windowTitle(), QString("About"));
        QCOMPARE(box.parentWidget(), &owner);
        QVERIFY(box.isModal());
        // Fixed client area of 5865 x 3630 twips.
        QCOMPARE(box.minimumSize(), QSize(391, 242));
        QCOMPARE(box.maximumSize(), QSize(391, 242));
        // The type is compared through the mask because the same value also carries the hint bits,
        // which are checked one by one below.
        const Qt::WindowFlags flags = box.windowFlags();
        QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog); // owned: no taskbar entry of its own
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(!(flags & Qt::WindowContextHelpButtonHint));

        auto text = [&](const char* name) { return box.findChild<QLabel*>(name)->text(); };
        QCOMPARE(text("lblTitle"), QString("Kelvarin"));
        QCOMPARE(text("lblDescription"), QString("A level editor for Panic in Nakayoshi World"));
        QVERIFY(text("lblDisclaimer").contains("Kelvarin project"));
        QCOMPARE(box.findChild<QPushButton*>("cmdOK")->text(), QString("OK"));
        // The ampersand makes Alt+S the access key, which accessKeyPressesSysInfo() depends on.
        QCOMPARE(box.findChild<QPushButton*>("cmdSysInfo")->text(), QString("&System Info..."));

        for (const char* name : {"lblTitle", "lblDescription", "lblVersion", "lblDisclaimer"}) {
            const auto* label = box.findChild<QLabel*>(name);
            QVERIFY2(label->wordWrap(), name);
            QCOMPARE(label->alignment(), Qt::AlignLeft | Qt::AlignTop);
            QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::black));
            QCOMPARE(label->focusPolicy(), Qt::NoFocus);
            // The text wraps within the label's box and is not cut off.
            QVERIFY2(label->heightForWidth(label->width()) <= label->height(), name);
        }
        const auto* picture = box.findChild<QLabel*>("picIcon");
        QCOMPARE(picture->palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0xC0));
        // The grey in the palette is painted only when the widget fills its own background, so the
        // colour check above would mean little without this one.
        QVERIFY(picture->autoFillBackground());
        // Two pixels on each side account for the difference between a 48 pixel picture and the 52
        // pixel label.
        QCOMPARE(picture->frameWidth(), 2);

        // Every text is in the toolkit's default font.
        QVERIFY(!box.testAttribute(Qt::WA_SetFont));
        // Qt sets this attribute on a widget that is given a font of its own. With the flag clear
        // on the box and on its children, they all follow the application's font.
        for (const auto* child : box.findChildren<QWidget*>())
            QVERIFY2(!child->testAttribute(Qt::WA_SetFont), qPrintable(child->objectName()));
    }

    void versionShowsMajorMinorRevision()
    {
        const AboutFixture about;
        // The expected text below is put together from the version constants, so raising the
        // version needs no change here.
        const QString shown = about.box.findChild<QLabel*>("lblVersion")->text();
        // Major, minor and revision of the project's version (1.0.1 for
        // 1.0.0.1): the third field is left out.
        QCOMPARE(shown, QStringLiteral("Version %1.%2.%3").arg(version::kMajor).arg(version::kMinor).arg(version::kRevision));
    }

    void etchedRuleIsDrawn()
    {
        AboutFixture about;
        QVERIFY(about.Show());
        // grab() renders the box and its children into a pixmap without reading the screen. The
        // coordinates below are image pixels, which equal widget coordinates at a device pixel
        // ratio of 1.
        const QImage shot = about.box.grab().toImage();
        const QColor background = about.box.palette().color(QPalette::Window);
        // Walks down column 100 through the rule: background, one grey row, two white rows,
        // background again. This matches the heights 1 and 2 in layoutInPixels_data().
        QCOMPARE(shot.pixelColor(100, 161), background);
        QCOMPARE(shot.pixelColor(100, 162), QColor(0x80, 0x80, 0x80));
        QCOMPARE(shot.pixelColor(100, 163), QColor(Qt::white));
        QCOMPARE(shot.pixelColor(100, 164), QColor(Qt::white));
        QCOMPARE(shot.pixelColor(100, 165), background);
        QCOMPARE(shot.pixelColor(15, 162), QColor(0x80, 0x80, 0x80)); // grey starts a pixel left of the white
        QCOMPARE(shot.pixelColor(15, 163), background);
    }

    void logo_data()
    {
        QTest::addColumn<QString>("logo");    // "image", "png", "garbage", "folder" or "" for none
        QTest::addColumn<QSize>("size");      // of the image written
        QTest::addColumn<bool>("trailingSeparator");
        // The label takes the picture's size plus the 2 pixel frame on both sides: 100 x 70 gives
        // 104 x 74, and 20 x 10 gives 24 x 14. Where the file is refused, the 48 x 48 design logo
        // leaves it at 52 x 52.
        QTest::addColumn<QSize>("boxSize");   // picIcon's size afterwards
        QTest::addColumn<bool>("designKept");

        QTest::newRow("48 x 48 keeps the designed size") << "image" << QSize(48, 48) << false << QSize(52, 52) << false;
        QTest::newRow("larger grows right and down") << "image" << QSize(100, 70) << false << QSize(104, 74) << false;
        QTest::newRow("smaller shrinks") << "image" << QSize(20, 10) << false << QSize(24, 14) << false;
        QTest::newRow("folder named with a separator at its end")
            << "image" << QSize(60, 50) << true << QSize(64, 54) << false;
        // An empty kind matches none of the branches in logo(), so the folder stays empty.
        QTest::newRow("missing") << "" << QSize() << false << QSize(52, 52) << true;
        QTest::newRow("not a picture") << "garbage" << QSize() << false << QSize(52, 52) << true;
        // The tile pictures' rule: a BMP, whatever else the name holds.
        QTest::newRow("a PNG named logo.bmp") << "png" << QSize(60, 50) << false << QSize(52, 52) << true;
        QTest::newRow("a folder of that name") << "folder" << QSize() << false << QSize(52, 52) << true;
    }

    void logo()
    {
        QFETCH(QString, logo);
        QFETCH(QSize, size);
        QFETCH(bool, trailingSeparator);
        QFETCH(QSize, boxSize);
        QFETCH(bool, designKept);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath("logo.bmp");
        // Null in the rows without a size. Those rows expect the design logo, so the null image is
        // neither saved nor compared.
        const QImage written = SolidImage(size.width(), size.height(), QColor(0x20, 0x90, 0x40));
        if (logo == "image")
            QVERIFY(written.save(path, "BMP"));
        // The format is passed explicitly, so the file holds PNG data despite its .bmp ending.
        // Were it accepted, the 60 x 50 picture would make the label 64 x 54 and not the expected
        // 52 x 52.
        if (logo == "png")
            QVERIFY(written.save(path, "PNG"));
        if (logo == "garbage") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The text starts with the two letters of a BMP signature, so the file gets past a
            // check of the signature alone and has to fail when its header is read.
            file.write("BM this is not a bitmap at all");
        }
        // Here the path exists but cannot be read as a file, which a mere test for existence would
        // not notice.
        if (logo == "folder")
            QVERIFY(QDir(dir.path()).mkdir("logo.bmp"));

        // A second box without a logo file serves as the yardstick for the places of the other
        // controls.
        const AboutFixture withoutLogo;
        const AboutFixture about(dir.path() + (trailingSeparator ? "/" : ""));
        const frmAbout& plain = withoutLogo.box;
        const frmAbout& box = about.box;

        // The top left corner stays at (16, 16) whatever the size, so the label grows and shrinks
        // at its right and bottom edges.
        QCOMPARE(Place(box, "picIcon"), QRect(QPoint(16, 16), boxSize));
        QCOMPARE(ShownPicture(box), designKept ? DesignLogo().convertToFormat(QImage::Format_RGB32) : written);
        // Nothing else moves, and the window keeps its size.
        for (const char* name : kControls) {
            if (QByteArray(name) != "picIcon")
                QCOMPARE(Place(box, name), Place(plain, name));
        }
        QCOMPARE(box.size(), QSize(391, 242));
    }

    void designLogoIs48By48With24Bits()
    {
        QFile resource(QStringLiteral(":/kelvarin/about/design_logo.bmp"));
        QVERIFY(resource.open(QIODevice::ReadOnly));
        const QByteArray bytes = resource.readAll();
        QVERIFY(bytes.startsWith("BM"));
        // Must come before the indexing below, which reads bytes 28 and 29.
        QCOMPARE(bytes.size() > 30, true);
        // A BMP header stores this field as a 16-bit little-endian number: 0x18 and 0x00 give 24 |
        // 0 << 8 = 24. The casts keep a byte above 0x7F from turning negative, and the shift binds
        // tighter than the bitwise or.
        QCOMPARE(static_cast<uchar>(bytes[28]) | static_cast<uchar>(bytes[29]) << 8, 24); // bits per pixel
        QCOMPARE(DesignLogo().size(), QSize(48, 48));
    }

    void logoIsDrawnInsideTheFrame()
    {
        QTemporaryDir dir;
        QImage picture = SolidImage(48, 48, QColor(0x10, 0x20, 0xF0));
        // One odd pixel in the corner reveals a picture that is shifted, mirrored or scaled, which
        // a plain colour would hide.
        picture.setPixelColor(0, 0, QColor(0xF0, 0x10, 0x10));
        QVERIFY(picture.save(dir.filePath("logo.bmp"), "BMP"));
        AboutFixture about(dir.path());
        QVERIFY(about.Show());
        const QImage shot = about.box.grab().toImage();
        // The label starts at 16 and its frame takes 2 pixels, so the picture's first pixel is at
        // 18 and its last at 18 + 47 = 65.
        QCOMPARE(shot.pixelColor(18, 18), QColor(0xF0, 0x10, 0x10));
        QCOMPARE(shot.pixelColor(65, 65), QColor(0x10, 0x20, 0xF0));
        QVERIFY(shot.pixelColor(16, 40) != QColor(0x10, 0x20, 0xF0)); // the frame
    }

    void focusStartsOnOkAndTabsToSysInfo()
    {
        AboutFixture about;
        QVERIFY(about.ShowActive());
        auto* ok = about.box.findChild<QPushButton*>("cmdOK");
        auto* sysInfo = about.box.findChild<QPushButton*>("cmdSysInfo");
        QVERIFY(ok->isDefault());
        QCOMPARE(QApplication::focusWidget(), ok);
        // The focus widget is looked up again for each key, since the key before may have moved
        // the focus. Two Tabs bring it back to OK, so the two buttons are the whole tab chain.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), sysInfo);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), ok);
    }

    void keys_data()
    {
        QTest::addColumn<bool>("onSysInfo"); // focus moved to cmdSysInfo first
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("closes");
        // Counts the message boxes recorded by the harness. It tells a press of System Info, which
        // reports a failure here, from a key that merely closes the box.
        QTest::addColumn<int>("messages");

        QTest::newRow("Escape") << false << int(Qt::Key_Escape) << true << 0;
        QTest::newRow("Enter on OK") << false << int(Qt::Key_Enter) << true << 0;
        QTest::newRow("Return on OK") << false << int(Qt::Key_Return) << true << 0;
        QTest::newRow("Escape on System Info") << true << int(Qt::Key_Escape) << true << 0;
        // In a QDialog a focused push button is auto-default and takes Return ahead of the default
        // button. So System Info is pressed, not OK, and the box stays open.
        QTest::newRow("Return on System Info presses it") << true << int(Qt::Key_Return) << false << 1;
    }

    void keys()
    {
        QFETCH(bool, onSysInfo);
        QFETCH(int, key);
        QFETCH(bool, closes);
        QFETCH(int, messages);

        AboutFixture about; // a launcher that starts nothing: System Info can only report
        QVERIFY(about.ShowActive());
        if (onSysInfo)
            about.box.findChild<QPushButton*>("cmdSysInfo")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QCOMPARE(about.box.isVisible(), !closes);
        QCOMPARE(int(about.harness.dialogs.messages.size()), messages);
    }

    void sysInfoButton_data()
    {
        QTest::addColumn<bool>("installed"); // hardinfo2 on PATH
        // Stays false where no tool is installed, because sysInfoButton() derives the expected
        // number of started programs from this column alone.
        QTest::addColumn<bool>("startable");
        QTest::addColumn<int>("messagesPerClick");

        QTest::newRow("tool found and started") << true << true << 0;
        QTest::newRow("tool found, cannot start") << true << false << 1;
        QTest::newRow("no tool") << false << false << 1;
    }

    void sysInfoButton()
    {
#ifdef _WIN32
        QSKIP("On Windows the tool is found in the system's registry");
#endif
        QFETCH(bool, installed);
        QFETCH(bool, startable);
        QFETCH(int, messagesPerClick);

        QTemporaryDir programs;
        QVERIFY(programs.isValid());
        // The launcher looks commands up by their exact text, so this must be the path as the
        // search returns it, in the file system's encoding. The folder's path is expected to hold
        // no blank, since such a path would come back in quotes.
        const std::string command = QFile::encodeName(programs.filePath("hardinfo2")).toStdString();
        if (installed)
            QVERIFY(WriteProgram(QFile::encodeName(programs.filePath("hardinfo2")).toStdString()));
        // Stays in force to the end of the slot, so both clicks search the temporary folder and
        // not the machine's own PATH. With nullopt no desktop is named.
        const ScopedSearchEnvironment environment(QFile::encodeName(programs.path()).toStdString(), std::nullopt);
        AboutFixture about;
        Harness& harness = about.harness;
        frmAbout& box = about.box;
        // Done after the box was built, and it still takes effect because the box works with the
        // fixture's own launcher object.
        if (startable)
            harness.launcher.startableCommands.insert(command);
        QVERIFY(about.Show());
        auto* sysInfo = box.findChild<QPushButton*>("cmdSysInfo");
        // A snapshot of the child widgets, compared at the end to show that the clicks neither
        // added nor removed one.
        const auto before = QVector<QWidget*>::fromList(box.findChildren<QWidget*>());

        // Two clicks show that nothing is remembered between them. With a tool that cannot start,
        // the messages count 1 then 2 and the attempts grow alike. Without a tool the messages
        // still grow but there is no attempt at all.
        for (int click = 1; click <= 2; ++click) {
            QTest::mouseClick(sysInfo, Qt::LeftButton);
            QCOMPARE(int(harness.dialogs.messages.size()), click * messagesPerClick);
            // Each click looks for the tool afresh and starts what it finds.
            QCOMPARE(harness.launcher.startAttempts, std::vector<std::string>(std::size_t(installed ? click : 0), command));
            QCOMPARE(int(harness.launcher.started.size()), startable ? click : 0);
            QVERIFY(box.isVisible()); // the box stays open
        }
        for (const auto& message : harness.dialogs.messages) {
            QCOMPARE(message.text, QString("System information is unavailable at this time."));
            QCOMPARE(message.title, QString("Error!"));
            QCOMPARE(message.icon, toolkit::MessageIcon::None);
            QCOMPARE(message.owner, &box);
        }
        QCOMPARE(harness.dialogs.unexpectedDialogs, 0);
        QCOMPARE(QVector<QWidget*>::fromList(box.findChildren<QWidget*>()), before); // unchanged
    }

    void accessKeyPressesSysInfo()
    {
        AboutFixture about;
        QVERIFY(about.ShowActive());
        // The key goes to the focused OK button, yet the shortcut belongs to the window and
        // reaches System Info. The window has to be active for shortcuts to work, hence
        // ShowActive() above.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
        QTRY_COMPARE(int(about.harness.dialogs.messages.size()), 1); // a mnemonic clicks after a short press
        QVERIFY(about.box.isVisible());
    }

    void showsModallyOverItsOwnerAndIsBuiltAfresh()
    {
        QTemporaryDir dir;
        QWidget owner;
        owner.setGeometry(200, 150, 800, 600);
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));

        // Filled in while the box is open, because the box is gone by the time ShowAboutBox()
        // returns.
        struct Seen {
            bool found = false;
            bool ownedModal = false;
            QPoint centre;
            QSize picture;
        };
        // Must be called before ShowAboutBox(), which returns only after the box has closed. The
        // zero timer fires inside the modal event loop, reads the box and ends the loop with
        // Escape.
        auto closeWhenShown = [&owner](Seen& seen) {
            QTimer::singleShot(0, &owner, [&seen, &owner] {
                auto* box = qobject_cast<frmAbout*>(QApplication::activeModalWidget());
                // Without a box there is nothing to close. The found flag then stays false and the
                // check after the call fails.
                if (!box)
                    return;
                seen.found = true;
                seen.ownedModal = box->parentWidget() == &owner && box->isModal() && box->isVisible();
                seen.centre = box->geometry().center();
                seen.picture = box->findChild<QLabel*>("picIcon")->size();
                QTest::keyClick(box, Qt::Key_Escape);
            });
        };

        // Puts the recording dialogs in place for both showings. Its launcher is not passed to
        // ShowAboutBox(), so this test must not press System Info.
        Harness harness;
        Seen first;
        closeWhenShown(first);
        ShowAboutBox(&owner, PictureDir(dir.path()));
        QVERIFY(first.found);
        QVERIFY(first.ownedModal);
        // Allows for rounding: the 391 pixel width cannot be centred exactly on 800 pixels, and
        // the two axes may each be a little off.
        QVERIFY((first.centre - owner.geometry().center()).manhattanLength() <= 2);
        QCOMPARE(first.picture, QSize(52, 52));
        QVERIFY(owner.findChildren<frmAbout*>().isEmpty()); // gone once closed

        // The next showing reads the logo again.
        QVERIFY(SolidImage(80, 60, Qt::red).save(dir.filePath("logo.bmp"), "BMP"));
        Seen second;
        closeWhenShown(second);
        ShowAboutBox(&owner, PictureDir(dir.path()));
        QVERIFY(second.found);
        // 80 + 4 by 60 + 4. A box kept from the first showing would still report 52 x 52.
        QCOMPARE(second.picture, QSize(84, 64));
        QVERIFY(owner.findChildren<frmAbout*>().isEmpty());
    }

    // The owner may go while the box is open (its window closing takes the
    // box with it); showing the box must come back cleanly.
    void ownerClosingTakesTheBoxAlong()
    {
        QTemporaryDir dir;
        // A QPointer turns null when its object is destroyed, which is how the last check knows
        // that the owner is really gone.
        QPointer<QWidget> owner = new QWidget;
        owner->show();
        QVERIFY(QTest::qWaitForWindowExposed(owner));
        // No context object is given. The timer fires in the box's modal loop and deletes the
        // owner, which deletes the box as its child while ShowAboutBox() is still running. That
        // function must not touch either of them afterwards.
        QTimer::singleShot(0, [&owner] { delete owner.data(); });
        Harness harness;
        ShowAboutBox(owner, PictureDir(dir.path()));
        QVERIFY(owner.isNull());
    }
};

// Creates a QApplication, which widgets require. The moc file is included below because the class
// with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestAboutBox)
#include "test_about_box.moc"
