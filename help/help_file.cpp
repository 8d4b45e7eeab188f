// Finding the help file and taking one topic out of it.
#include "help/help_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextDocumentFragment>

namespace skyloom {

namespace {

// The heading is escaped here but the body goes in as markup, so a caller must escape any plain
// text in it, as Paragraph does. Both are filled in by one arg call, so a "%1" inside the heading
// is not mistaken for the body's place.
QString Message_Html(const QString& heading, const QString& body)
{
    return QStringLiteral("<html><body><h2>%1</h2>%2</body></html>").arg(heading.toHtmlEscaped(), body);
}

QString Paragraph(const QString& text)
{
    return QStringLiteral("<p>%1</p>").arg(text.toHtmlEscaped());
}

// The text of the topic's first <h1>, its markup and entities resolved.
QString First_Heading(const QString& html)
{
    // The lazy group stops at the first closing tag, and the dot also matches line breaks, so a
    // heading may run over several lines.
    static const QRegularExpression h1(QStringLiteral("<h1\\b[^>]*>(.*?)</h1>"),
                                       QRegularExpression::CaseInsensitiveOption |
                                           QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch found = h1.match(html);
    if (!found.hasMatch()) return {};
    // Going through a fragment drops inner tags and resolves entities; simplified then joins
    // lines, so "Save &amp;amp;", a line break and "Open" become "Save &amp; Open".
    return QTextDocumentFragment::fromHtml(found.captured(1)).toPlainText().simplified();
}

} // namespace

QStringList Help_Search_Dirs(const Own_Folders& own, const QString& file_name)
{
    // With no folders, Find_Help_File finds nothing, not even an absolute name, because it tests
    // names only inside its loop over the folders.
    if (Not_Own_Fault(own, own.Help_Dir, file_name)) return {};
    return {own.Help_Dir};
}

std::optional<QString> Find_Help_File(const QString& file_name, const QStringList& dirs)
{
    if (file_name.isEmpty()) return std::nullopt;
    for (const QString& dir : dirs) {
        const QFileInfo candidate(QDir(dir), file_name);
        // A folder of that name is not a file, so the search goes on to the next entry.
        if (candidate.isFile()) return candidate.filePath();
    }
    return std::nullopt;
}

std::optional<QString> Topic_Html(const QString& document, int context)
{
    // The closing quote right after the number keeps context 1 from matching "context-12". The
    // number is part of the pattern, so it is built anew on each call.
    const QRegularExpression start(
        QStringLiteral(R"(<section\b[^>]*\bid\s*=\s*["']context-%1["'][^>]*>)").arg(context),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch found = start.match(document);
    if (!found.hasMatch()) return std::nullopt;

    const qsizetype begin = found.capturedStart();
    const qsizetype close = document.indexOf(QStringLiteral("</section>"), found.capturedEnd(),
                                             Qt::CaseInsensitive);
    // Ten is the length of the closing tag, which stays in the cut: found at 500, the topic ends
    // at 510. Without a closing tag the topic runs to the end of the document.
    const qsizetype end = close < 0 ? document.size() : close + qsizetype{10};

    // The shared head goes in front of the topic so its style sheet applies.
    static const QRegularExpression body_tag(QStringLiteral("<body\\b[^>]*>"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch body = body_tag.match(document);
    // The document's own head is used only when its body tag ends before the topic starts;
    // otherwise a bare opening stands in.
    const QString head = body.hasMatch() && body.capturedEnd() <= begin
                             ? document.left(body.capturedEnd())
                             : QStringLiteral("<html><body>");
    return head + document.mid(begin, end - begin) + QStringLiteral("</body></html>");
}

Help_Page Topic_Page(const QString& document, const QString& file_path, const QString& context_text)
{
    bool is_number = false;
    // The flag is needed because toInt also gives 0 for text it refuses, such as "12a", an empty
    // text or a number too large for an int. " 12 " passes as 12.
    const int context = context_text.trimmed().toInt(&is_number);
    if (is_number) {
        if (std::optional<QString> topic = Topic_Html(document, context))
            return {*topic, true, file_path, document, First_Heading(*topic)};
    }
    // Reached both for text that is no number and for a number without a topic. The document still
    // goes along, so another topic can be picked from it.
    return {Message_Html(QStringLiteral("No such help topic"),
                         Paragraph(QStringLiteral("The help file %1 has no topic for context %2.")
                                       .arg(QDir::toNativeSeparators(file_path), context_text))),
            false, file_path, document, {}};
}

Help_Page Missing_File_Page(const QString& file_name, const QStringList& dirs)
{
    QString places;
    // Each folder is escaped here, since the list joins the body as markup.
    for (const QString& dir : dirs)
        places += QStringLiteral("<li>%1</li>").arg(QDir::toNativeSeparators(dir).toHtmlEscaped());
    return {Message_Html(QStringLiteral("Help file not found"),
                         Paragraph(QStringLiteral("The help file %1 could not be found. "
                                                  "These folders were searched:")
                                       .arg(file_name)) +
                             QStringLiteral("<ul>%1</ul>").arg(places)),
            false, {}, {}, {}};
}

Help_Page Unreadable_File_Page(const QString& file_path)
{
    return {Message_Html(QStringLiteral("Help file not readable"),
                         Paragraph(QStringLiteral("The help file %1 could not be read.")
                                       .arg(QDir::toNativeSeparators(file_path)))),
            false, file_path, {}, {}};
}

// Load_Help_Page never gives this page: an empty file name there ends in Missing_File_Page.
Help_Page Usage_Page()
{
    return {Message_Html(QStringLiteral("No help topic asked for"),
                         Paragraph(QStringLiteral("Usage: skyloom-help FILE CONTEXT"))),
            false, {}, {}, {}};
}

Help_Page Load_Help_Page(const QString& file_name, const QString& context_text,
                         const QStringList& dirs)
{
    const std::optional<QString> path = Find_Help_File(file_name, dirs);
    if (!path) return Missing_File_Page(file_name, dirs);

    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly)) return Unreadable_File_Page(*path);
    // Bytes that are not valid UTF-8 become replacement characters, so they do not stop the topic
    // from being looked up.
    return Topic_Page(QString::fromUtf8(file.readAll()), *path, context_text);
}

} // namespace skyloom
