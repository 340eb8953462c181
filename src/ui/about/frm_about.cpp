#include "ui/about/frm_about.h"

#include "core/pictures/picture_directory.h"
#include "core/system_info/sys_info.h"
#include "qt_common/picture_loading.h"
#include "ui/about/line_shape.h"
#include "ui/about/picture_box.h"
#include "ui/toolkit/dialog_seam.h"
#include "ui/toolkit/twips.h"

#include <kelvarin/version.h>

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace kelvarin {
namespace {

const char* const kDisclaimer =
    "Made by the Kelvarin project. Panic in Nakayoshi World belongs to its makers.";

// The picture the box shows until the logo is loaded, and keeps when it cannot be.
const char* const kDesignLogo = ":/kelvarin/about/design_logo.bmp";

QLabel* MakeLabel(QWidget* parent, const char* name, const QRect& place, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(place);
    QPalette colors = label->palette();
    colors.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(colors);
    return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QRect& place, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(place);
    return button;
}

} // namespace

frmAbout::frmAbout(QWidget* owner, PictureDirectory pictureDir, ProgramLauncher& launcher)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                         | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      pictureDir_(std::move(pictureDir)), launcher_(launcher)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About"));
    setModal(true);
    setSizeGripEnabled(false);
    setFixedSize(toolkit::TwipsSize(5865, 3630));
    BuildControls();
    Load();
}

void frmAbout::BuildControls()
{
    // Buttons first: their order is the Tab order, and OK has the focus.
    cmdOK_ = MakeButton(this, "cmdOK", toolkit::TwipsRect(4245, 2625, 1467, 345), QStringLiteral("OK"));
    cmdOK_->setDefault(true);
    cmdSysInfo_ = MakeButton(this, "cmdSysInfo", toolkit::TwipsRect(4260, 3075, 1452, 345), QStringLiteral("&System Info..."));
    setTabOrder(cmdOK_, cmdSysInfo_);
    cmdOK_->setFocus();

    MakeLabel(this, "lblDescription", toolkit::TwipsRect(1050, 1125, 4092, 1170),
              QStringLiteral("A level editor for Panic in Nakayoshi World"));
    MakeLabel(this, "lblTitle", toolkit::TwipsRect(1050, 240, 4092, 480), QStringLiteral("Kelvarin"));
    lblVersion_ = MakeLabel(this, "lblVersion", toolkit::TwipsRect(1050, 780, 4092, 225), QString());
    MakeLabel(this, "lblDisclaimer", toolkit::TwipsRect(255, 2625, 3870, 825), QString::fromUtf8(kDisclaimer));

    // The etched rule: grey, and white one pixel below it.
    auto* shadow = new LineShape(this, toolkit::TwipsPoint(225, 2430), toolkit::TwipsPoint(5657, 2430), QColor(0x80, 0x80, 0x80), 1);
    shadow->setObjectName(QStringLiteral("Line1(1)"));
    auto* light = new LineShape(this, toolkit::TwipsPoint(240, 2445), toolkit::TwipsPoint(5657, 2445), QColor(0xFF, 0xFF, 0xFF), 2);
    light->setObjectName(QStringLiteral("Line1(0)"));

    // The picture box lies above the labels and the rule when a large logo reaches them.
    picIcon_ = new PictureBox(this, toolkit::TwipsPoint(240, 240), QColor(0xC0, 0xC0, 0xC0));
    picIcon_->setObjectName(QStringLiteral("picIcon"));
    picIcon_->SetPicture(QPixmap(QString::fromLatin1(kDesignLogo)));
    picIcon_->raise();

    connect(cmdOK_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdSysInfo_, &QPushButton::clicked, this, &frmAbout::StartSysInfo);
}

void frmAbout::Load()
{
    lblVersion_->setText(QStringLiteral("Version ") + QString::fromLatin1(version::kShown));
    try {
        LoadLogo();
    } catch (...) {
        // The design-time picture stays; the box opens all the same.
    }
}

void frmAbout::LoadLogo()
{
    QImage logo;
    try {
        logo = qt_common::LoadPicture(pictureDir_.FilePath(kLogoFileName));
    } catch (const qt_common::PictureLoadError&) {
        return; // missing or unreadable: keep the design-time picture
    }
    picIcon_->SetPicture(QPixmap::fromImage(logo));
}

void frmAbout::StartSysInfo()
{
    try {
        if (kelvarin::StartSysInfo(launcher_))
            return;
        toolkit::ShowMessageBox(this, QString::fromUtf8(kSysInfoUnavailableText),
                                QString::fromUtf8(kSysInfoUnavailableTitle), toolkit::MessageIcon::None);
    } catch (...) {
        // Nothing more can be said; the box stays open as it was.
    }
}

} // namespace kelvarin
