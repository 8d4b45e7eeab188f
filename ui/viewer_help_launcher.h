// The help launcher: it starts the skyloom-help viewer as a program of its
// own, detached, so the viewer runs on after the window that asked for it,
// or the whole program, has closed.
#pragma once

#include <QString>

#include "installation/own_folders.h"
#include "ui/help_launcher.h"

namespace skyloom {

class Viewer_Help_Launcher final : public Help_Launcher {
public:
    // viewer_path is the program to start; tests point it at a script that
    // records its arguments.
    explicit Viewer_Help_Launcher(QString viewer_path);

    // Starts `viewer_path Skyloom.hlp <context>` with an argument list (no
    // shell) in the current working directory. The outcome is not checked.
    void Show_Help(int context) override;

    const QString& Viewer_Path() const { return viewer_path_; }

private:
    QString viewer_path_;
};

// skyloom-help (skyloom-help.exe on Windows) in the viewer's folder of
// Skyloom's own installation. Nothing else is looked at: whether a viewer is
// there is for the start to tell.
QString Help_Viewer_Path(const Own_Folders& own);

// Help_Viewer_Path for the running program.
QString Default_Help_Viewer_Path();

} // namespace skyloom
