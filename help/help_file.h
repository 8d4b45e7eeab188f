// Finding the help file and taking one topic out of it, for the skyloom-help
// viewer. No widgets here, so tests can call it without a window.
//
// The help file is one HTML document. Each topic is a section marked with its
// context number, <section id="context-N"> ... </section>; sections do not
// nest. Whatever comes before <body> (the <head> with its style sheet) is
// shared by all topics.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

#include "installation/own_folders.h"

namespace skyloom {

// The folders the viewer searches: only the help folder of Skyloom's own
// installation (the installed data folder, or the viewer's own folder). Not
// the current directory, nor any folder above or beside the installation:
// a file of that name there could be anybody's. Nor that folder either,
// when somebody other than the user and root could have changed it or the
// file of that name in it (Not_Own_Fault).
QStringList Help_Search_Dirs(const Own_Folders& own, const QString& file_name = {});

// The first existing file of that name in the folders, or nothing. An
// absolute file name is taken as it is.
std::optional<QString> Find_Help_File(const QString& file_name, const QStringList& dirs);

// The whole document cut down to the one topic of that context number, ready
// to show; nothing when the document has no such topic.
std::optional<QString> Topic_Html(const QString& document, int context);

// What the viewer shows: a topic, or a plain message saying what is missing.
// Once the file has been read, its path and text come along, so that links
// between topics can be followed without reading it again.
// A topic also brings its heading, for the window's title.
struct Help_Page {
    QString Html;
    bool Is_Topic = false;
    QString File_Path;
    QString Document;
    QString Heading;
};

Help_Page Topic_Page(const QString& document, const QString& file_path, const QString& context_text);
Help_Page Missing_File_Page(const QString& file_name, const QStringList& dirs);
Help_Page Unreadable_File_Page(const QString& file_path);
Help_Page Usage_Page();

// Everything the viewer does before it opens its window: find the file, read
// it and pick the topic, or say why it cannot.
Help_Page Load_Help_Page(const QString& file_name, const QString& context_text,
                         const QStringList& dirs);

} // namespace skyloom
