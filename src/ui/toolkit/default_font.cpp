#include "ui/toolkit/default_font.h"

#include <kelvarin/version.h>

#include <QApplication>

namespace kelvarin::toolkit {

QFont DefaultApplicationFont()
{
#ifdef _WIN32
    // The layouts were made for MS Sans Serif 8, a bitmap font. Qt cannot
    // draw its 8-point size: it asks Windows for a bitmap size by the height
    // of its whole cell (13 pixels), which Windows reads as the height of the
    // letters, and so draws the 10-point size. Microsoft Sans Serif, the
    // outline twin Windows ships, has the same widths at 8 points; MS Sans
    // Serif stays for a system without it.
    QFont font;
    font.setFamilies({QStringLiteral("Microsoft Sans Serif"), QStringLiteral("MS Sans Serif")});
    font.setPointSize(8);
#else
    // DejaVu Sans Condensed at 10 pixels (7.5 points at 96 dots per inch) has
    // the line height and width of the small dialog font the layouts assume.
    QFont font(QStringLiteral("DejaVu Sans Condensed"));
    font.setPixelSize(10);
#endif
    font.setStyleHint(QFont::SansSerif);
    return font;
}

void ApplyToolkitDefaults(QApplication& app)
{
    QApplication::setApplicationName(QString::fromLatin1(kProgramTitle));
    QApplication::setApplicationVersion(QString::fromLatin1(version::kShown));
    app.setFont(DefaultApplicationFont());
}

} // namespace kelvarin::toolkit
