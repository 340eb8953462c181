#include "wine_prefix.h"

#include "dialog_font_stand_in.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

// Debian's wine64 package keeps its programs outside PATH; the names on PATH
// (the wine package's wrappers) are taken first.
QString FindWineProgram(const QStringList& names, const QString& debianPath)
{
    for (const QString& name : names) {
        const QString found = QStandardPaths::findExecutable(name);
        if (!found.isEmpty())
            return found;
    }
    return QFileInfo(debianPath).isExecutable() ? debianPath : QString();
}

} // namespace

WinePrefix::WinePrefix(const XSession& x) : x_(x)
{
    wine_ = qEnvironmentVariable("KELVARIN_WINE");
    if (wine_.isEmpty())
        wine_ = FindWineProgram({QStringLiteral("wine"), QStringLiteral("wine64")}, QStringLiteral("/usr/lib/wine/wine64"));
    wineserver_ = FindWineProgram({QStringLiteral("wineserver")}, QStringLiteral("/usr/lib/wine/wineserver"));
    if (wine_.isEmpty() || wineserver_.isEmpty()) {
        failure_ = QStringLiteral("Wine is missing (Debian package wine64)");
        return;
    }
    if (!folder_.isValid()) {
        failure_ = QStringLiteral("no temporary folder for the Wine prefix");
        return;
    }
    settings_.insert(QStringLiteral("WINEPREFIX"), folder_.path());
    settings_.insert(QStringLiteral("WINEDEBUG"), QStringLiteral("-all"));
    // No Mono or Gecko: Wine would offer to download them.
    settings_.insert(QStringLiteral("WINEDLLOVERRIDES"), QStringLiteral("mscoree,mshtml="));
    if (run({QStringLiteral("wineboot"), QStringLiteral("-i")}) != 0) {
        failure_ = QStringLiteral("wineboot could not make a Wine prefix in %1").arg(folder_.path());
        return;
    }
    failure_ = InstallWindowsFonts();
}

QString WinePrefix::InstallWindowsFonts() const
{
    // Windows' own fonts (MS Sans Serif, Tahoma and the rest), as Wine ships
    // them, in the folder where Windows keeps its fonts: Wine loads what lies
    // there. Without them Qt finds only the host's fonts, and the editor's
    // dialog font falls back to a serif of other measures.
    const QDir shipped(QStringLiteral("/usr/share/wine/fonts"));
    const QStringList fonts = shipped.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.fon")}, QDir::Files);
    if (fonts.isEmpty())
        return QStringLiteral("Wine's Windows fonts are missing from %1 (Debian package fonts-wine)").arg(shipped.path());
    const QDir windowsFonts(folder_.filePath(QStringLiteral("drive_c/windows/Fonts")));
    if (!windowsFonts.mkpath(QStringLiteral(".")))
        return QStringLiteral("cannot make %1").arg(windowsFonts.path());
    for (const QString& font : fonts) {
        QFile::remove(windowsFonts.filePath(font));
        if (!QFile::copy(shipped.filePath(font), windowsFonts.filePath(font)))
            return QStringLiteral("cannot copy %1 into %2").arg(font, windowsFonts.path());
    }
    // And the font the editor asks for on Windows, which Wine lacks: a
    // stand-in of its measures (dialog_font_stand_in.h).
    QFile bitmapFont(shipped.filePath(QStringLiteral("sserife.fon")));
    if (!bitmapFont.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read %1").arg(bitmapFont.fileName());
    QString failure;
    const QByteArray standIn = DialogFontStandIn(bitmapFont.readAll(), failure);
    if (standIn.isEmpty())
        return QStringLiteral("%1: %2").arg(bitmapFont.fileName(), failure);
    QFile written(windowsFonts.filePath(QStringLiteral("micross-stand-in.ttf")));
    if (!written.open(QIODevice::WriteOnly) || written.write(standIn) != standIn.size() || !written.flush())
        return QStringLiteral("cannot write %1").arg(written.fileName());
    return QString();
}

WinePrefix::~WinePrefix()
{
    if (wineserver_.isEmpty() || !folder_.isValid())
        return;
    QProcess server;
    QProcessEnvironment env = x_.environment();
    env.insert(settings_);
    server.setProcessEnvironment(env);
    server.start(wineserver_, {QStringLiteral("-k")});
    server.waitForFinished(30000);
}

int WinePrefix::run(const QStringList& arguments) const
{
    QProcess process;
    QProcessEnvironment env = x_.environment();
    env.insert(settings_);
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(wine_, arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    return process.exitCode();
}

QString WinePrefix::appData() const
{
    // drive_c/users/<the user>/AppData/Roaming; "Public" is no one's.
    const QDir users(folder_.filePath(QStringLiteral("drive_c/users")));
    for (const QString& user : users.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString roaming = users.filePath(user + QStringLiteral("/AppData/Roaming"));
        if (user != QStringLiteral("Public") && QFileInfo(roaming).isDir())
            return roaming;
    }
    return QString();
}

bool WinePrefix::runs(const QString& fileName) const
{
    // Wine runs each Windows program as a process of this machine whose
    // command line starts with the program's Windows path (C:\windows\...),
    // and whose environment names the prefix.
    const QByteArray prefix = "WINEPREFIX=" + QFile::encodeName(folder_.path());
    const QDir processes(QStringLiteral("/proc"));
    for (const QString& pid : processes.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile commandLine(processes.filePath(pid + QStringLiteral("/cmdline")));
        QFile environment(processes.filePath(pid + QStringLiteral("/environ")));
        if (!commandLine.open(QIODevice::ReadOnly) || !environment.open(QIODevice::ReadOnly))
            continue; // not a process, or not one of this user's
        const QString program = QString::fromLocal8Bit(commandLine.readAll().split('\0').value(0));
        if (program.section(QLatin1Char('\\'), -1).compare(fileName, Qt::CaseInsensitive) == 0 &&
            environment.readAll().split('\0').contains(prefix))
            return true;
    }
    return false;
}

QString WinePrefix::WindowsPath(const QString& path)
{
    return QStringLiteral("Z:") + QDir::cleanPath(path).replace(QLatin1Char('/'), QLatin1Char('\\'));
}
