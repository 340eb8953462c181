#pragma once

// A private X display (Xvfb, see support/private_display.h) and the user's
// hands on it (xdotool): keys, typing, mouse clicks, window lookups and
// screenshots.

#include "support/private_display.h"

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

class XSession {
public:
    // A screen of width x height pixels, black around the windows
    // (kelvarin::testing::kScreenshotDesktop).
    explicit XSession(int width = 1024, int height = 768);
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    // Empty when the display is up; otherwise why it is not.
    const QString& failure() const { return failure_; }
    // This process's environment, made to show programs' windows on the
    // display.
    const QProcessEnvironment& environment() const { return environment_; }

    // Runs an xdotool command to its end; gives its standard output.
    QString xdotool(const QStringList& arguments) const;
    // Keys, typed text and clicks go to the display and these return at once.
    // The X server hands input to a program in the order it was made, after
    // the focus changes made before it, and the program reads it in that
    // order: what the input brings about (a window shown, a menu open, a
    // program ended) is for the caller to wait for.
    void key(const QString& keys) const;
    void type(const QString& text) const;
    void click(int x, int y) const;

    // Gives the window the keyboard focus (there is no window manager to do
    // it) and waits until the display has given it: keys sent after it reach
    // that window. Gives whether it has the focus.
    bool focus(const QString& windowId) const;
    // The window that has the keyboard focus; empty when none has.
    QString focusedWindow() const;
    // Presses the keys that open a menu of the focused window (alt+f) and
    // waits until the menu shows, a window of its own that was not on the
    // screen before. Gives whether it showed.
    bool openMenu(const QString& keys) const;
    // Presses Return in the named dialog, which must have the focus, and
    // waits until it has closed. Gives whether it closed.
    bool acceptDialog(const QString& name) const;

    // Waits until a visible window with exactly this name exists.
    std::optional<QString> waitForWindow(const QString& name, int timeoutMs = 20000) const;
    // Waits until no visible window has this name; gives whether none has.
    bool waitForWindowGone(const QString& name, int timeoutMs = 20000) const;
    // Whether a visible window of that name is there now.
    bool hasWindow(const QString& name) const;
    // The visible windows at the top of the screen's window tree, named or
    // not: the programs' windows, their menus and their lists.
    QStringList visibleWindows() const;
    // The top-left corner of a window on the screen.
    QPoint windowPosition(const QString& windowId) const;
    // The whole screen.
    QImage screenshot() const;

private:
    void giveKeysToTypedLetters();
    // The visible windows with exactly this name.
    QStringList windowsNamed(const QString& name) const;

    QTemporaryDir dir_;
    std::optional<kelvarin::testing::PrivateDisplay> display_;
    QProcessEnvironment environment_;
    QString failure_;
};

// A program started on a session's display as a user would start it, with
// its settings and runtime files in a folder of its own; killed when this
// goes, if it still runs.
class ProgramOnDisplay {
public:
    // `privateFolder` takes the settings (in "config") and runtime files.
    // `arguments` follow the program; `settings` are added to its environment
    // (a Wine prefix's, for a Windows program started by Wine).
    ProgramOnDisplay(const XSession& x, const QString& program, const QString& workingDirectory,
                     const QString& privateFolder, const QStringList& arguments = {},
                     const QProcessEnvironment& settings = {});
    ~ProgramOnDisplay();
    ProgramOnDisplay(const ProgramOnDisplay&) = delete;
    ProgramOnDisplay& operator=(const ProgramOnDisplay&) = delete;

    // Empty when the program started; otherwise why it did not.
    const QString& failure() const { return failure_; }
    // Where it keeps its settings (XDG_CONFIG_HOME).
    const QString& settingsHome() const { return settingsHome_; }
    QProcess& process() { return process_; }

private:
    QProcess process_;
    QString settingsHome_;
    QString failure_;
};
