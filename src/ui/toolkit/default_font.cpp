#include "ui/toolkit/default_font.h"

#include <kelvarin/version.h>

#include <QApplication>

namespace kelvarin::toolkit {

QFont DefaultApplicationFont()
{
#ifdef _WIN32
    // The dialog font the layouts were made for.
    QFont font(QStringLiteral("MS Sans Serif"));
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
