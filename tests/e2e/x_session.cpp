#include "x_session.h"

#include "support/wait_until.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <chrono>

using kelvarin::testing::WaitUntil;
using std::chrono::milliseconds;

namespace {

// How long the display may take to give a window the focus, and a program to
// open a menu, each from when it was asked.
constexpr milliseconds kFocusTime{10000};
constexpr milliseconds kMenuTime{10000};

// A pattern for xdotool's search that matches this name and no other.
QString ExactName(const QString& name)
{
    return QStringLiteral("^") + QRegularExpression::escape(name) + QStringLiteral("$");
}

} // namespace

XSession::XSession(int width, int height)
{
    try {
        display_.emplace("xcb", width, height, kelvarin::testing::Screenshots::Taken);
    } catch (const kelvarin::testing::DisplayNotStarted& failure) {
        failure_ = QString::fromLocal8Bit(failure.what());
        return;
    }
    environment_ = QProcessEnvironment::systemEnvironment();
    for (const kelvarin::testing::EnvironmentSetting& setting : display_->environment()) {
        const QString name = QString::fromLocal8Bit(setting.name);
        if (setting.value)
            environment_.insert(name, QString::fromLocal8Bit(*setting.value));
        else
            environment_.remove(name);
    }
    giveKeysToTypedLetters();
}

// xdotool types a character missing from the keyboard map by binding it to a
// spare key for that one keystroke and unbinding it after. A program that is
// slow to read the changed map (on a busy machine) may see that key after it
// was unbound, and the letter is lost or wrong. So the letters beyond ASCII
// that the tests type get keys of their own once, before any program starts.
void XSession::giveKeysToTypedLetters()
{
    QProcess xmodmap;
    xmodmap.setProcessEnvironment(environment_);
    // ü, and the katakana of パニック.
    QStringList bindings;
    for (const char* keysyms : {"udiaeresis Udiaeresis", "U30D1", "U30CB", "U30C3", "U30AF"})
        bindings << QStringLiteral("-e") << QStringLiteral("keycode any = %1").arg(QLatin1String(keysyms));
    xmodmap.start(QStringLiteral("xmodmap"), bindings);
    if (!xmodmap.waitForFinished(30000) || xmodmap.exitStatus() != QProcess::NormalExit || xmodmap.exitCode() != 0)
        failure_ = QStringLiteral("xmodmap could not give the letters typed keys of the display's keyboard: %1")
                       .arg(xmodmap.error() == QProcess::FailedToStart
                                ? xmodmap.errorString()
                                : QString::fromLocal8Bit(xmodmap.readAllStandardError()).trimmed());
}

QString XSession::xdotool(const QStringList& arguments) const
{
    QProcess process;
    process.setProcessEnvironment(environment_);
    process.start(QStringLiteral("xdotool"), arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

void XSession::key(const QString& keys) const
{
    xdotool({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("60"), keys});
}

void XSession::type(const QString& text) const
{
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text});
}

void XSession::click(int x, int y) const
{
    xdotool({QStringLiteral("mousemove"), QString::number(x), QString::number(y), QStringLiteral("click"),
             QStringLiteral("1")});
}

bool XSession::focus(const QString& windowId) const
{
    xdotool({QStringLiteral("windowfocus"), windowId});
    return WaitUntil([&] { return focusedWindow() == windowId; }, kFocusTime);
}

QString XSession::focusedWindow() const
{
    // -f: the window itself, not the nearest one a window manager would
    // manage (there is none).
    return xdotool({QStringLiteral("getwindowfocus"), QStringLiteral("-f")}).trimmed();
}

bool XSession::openMenu(const QString& keys) const
{
    const QStringList before = visibleWindows();
    key(keys);
    return WaitUntil(
        [&] {
            const QStringList now = visibleWindows();
            return std::any_of(now.begin(), now.end(), [&](const QString& window) { return !before.contains(window); });
        },
        kMenuTime);
}

bool XSession::acceptDialog(const QString& name) const
{
    key(QStringLiteral("Return"));
    return waitForWindowGone(name);
}

QStringList XSession::windowsNamed(const QString& name) const
{
    return xdotool(
               {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), ExactName(name)})
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

bool XSession::hasWindow(const QString& name) const { return !windowsNamed(name).isEmpty(); }

QStringList XSession::visibleWindows() const
{
    // The empty pattern matches every name, the empty one too.
    return xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--maxdepth"),
                    QStringLiteral("1"), QStringLiteral("--name"), QString()})
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

std::optional<QString> XSession::waitForWindow(const QString& name, int timeoutMs) const
{
    QString found;
    const bool shown = WaitUntil(
        [&] {
            const QStringList windows = windowsNamed(name);
            if (!windows.isEmpty())
                found = windows.last();
            return !windows.isEmpty();
        },
        milliseconds(timeoutMs));
    return shown ? std::optional<QString>(found) : std::nullopt;
}

bool XSession::waitForWindowGone(const QString& name, int timeoutMs) const
{
    return WaitUntil([&] { return !hasWindow(name); }, milliseconds(timeoutMs));
}

QPoint XSession::windowPosition(const QString& windowId) const
{
    const QString shell = xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), windowId});
    const QRegularExpression x(QStringLiteral("^X=(-?\\d+)$"), QRegularExpression::MultilineOption);
    const QRegularExpression y(QStringLiteral("^Y=(-?\\d+)$"), QRegularExpression::MultilineOption);
    return {x.match(shell).captured(1).toInt(), y.match(shell).captured(1).toInt()};
}

QImage XSession::screenshot() const
{
    const QString path = dir_.filePath(QStringLiteral("screen.png"));
    QProcess process;
    process.setProcessEnvironment(environment_);
    process.start(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), path});
    process.waitForFinished(30000);
    return QImage(path);
}

ProgramOnDisplay::ProgramOnDisplay(const XSession& x, const QString& program, const QString& workingDirectory,
                                   const QString& privateFolder, const QStringList& arguments,
                                   const QProcessEnvironment& settings)
    : settingsHome_(privateFolder + QStringLiteral("/config"))
{
    QDir().mkpath(settingsHome_);
    QProcessEnvironment env = x.environment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), settingsHome_);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), privateFolder);
    env.remove(QStringLiteral("XDG_CURRENT_DESKTOP"));
    env.insert(settings);
    process_.setProcessEnvironment(env);
    process_.setWorkingDirectory(workingDirectory);
    process_.setProcessChannelMode(QProcess::ForwardedChannels);
    process_.start(program, arguments);
    if (!process_.waitForStarted())
        failure_ = QStringLiteral("cannot start %1: %2").arg(program, process_.errorString());
}

ProgramOnDisplay::~ProgramOnDisplay()
{
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished();
    }
}
