#include "ui/about/about_box.h"

#include "ui/about/frm_about.h"

#include <QPointer>

namespace kelvarin {

void ShowAboutBox(QWidget* owner, const PictureDirectory& pictureDir)
{
    ShowAboutBox(owner, pictureDir, SystemAboutServices());
}

void ShowAboutBox(QWidget* owner, const PictureDirectory& pictureDir, AboutServices services)
{
    // Guarded: if the owner closes meanwhile it takes the box with it.
    QPointer<frmAbout> box = new frmAbout(owner, pictureDir, std::move(services));
    box->exec();
    delete box.data();
}

} // namespace kelvarin
