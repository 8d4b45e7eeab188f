// The help launcher: it starts the skyloom-help viewer as a program of its
// own, detached, so the viewer runs on after the window that asked for it,
// or the whole program, has closed.
#pragma once

#include <QString>

#include <optional>

#include "installation/own_folders.h"
#include "ui/help_launcher.h"

namespace skyloom {

class Viewer_Help_Launcher final : public Help_Launcher {
public:
    // viewer_path is the program to start; tests point it at a script that
    // records its arguments. With the folders it was found in, each click
    // first asks whether they are still the user's own (Help_Viewer_Refusal).
    explicit Viewer_Help_Launcher(QString viewer_path, std::optional<Own_Folders> own = std::nullopt);

    // Starts `viewer_path Skyloom.hlp <context>` with an argument list (no
    // shell) in the current working directory. The outcome is not checked.
    // Where the viewer was refused, shows the refusal instead, in a message
    // beside the window that asked (not modal: the window goes on as
    // before), and writes it to stderr.
    void Show_Help(int context) override;

    const QString& Viewer_Path() const { return viewer_path_; }
    // Why no viewer would be started now; empty when it would.
    QString Refusal() const;

private:
    QString viewer_path_;
    std::optional<Own_Folders> own_;
};

// skyloom-help (skyloom-help.exe on Windows) in the viewer's folder of
// Skyloom's own installation. Nothing else is looked at: whether a viewer is
// there is for the start to tell.
QString Help_Viewer_Path(const Own_Folders& own);

// Why Skyloom runs no viewer from the viewer's folder, or would show no help
// file from the help folder (Not_Own_Fault), as the sentences that Help
// shows, naming the folder; empty where it may run the one there.
QString Help_Viewer_Refusal(const Own_Folders& own);

// A launcher of the viewer of those folders, which says why instead where
// they are not the user's own when Help is clicked.
std::unique_ptr<Help_Launcher> Make_Help_Launcher_For(const Own_Folders& own);

// Help_Viewer_Path for the running program.
QString Default_Help_Viewer_Path();

} // namespace skyloom
