#include "ui/open_at_start.h"

#include <QFileInfo>
#include <QPointer>
#include <QTimer>

#include "ui/campaign_actions.h"
#include "ui/main_window.h"

namespace skyloom {

QString Campaign_Argument(const QStringList& arguments)
{
    for (qsizetype at = 1; at < arguments.size(); ++at) {
        const QString& argument = arguments.at(at);
        // After "--" every argument is a file, even one that starts with a dash.
        if (argument == QStringLiteral("--")) {
            return at + 1 < arguments.size() ? QFileInfo(arguments.at(at + 1)).absoluteFilePath() : QString();
        }
        if (argument.isEmpty() || argument.startsWith(QLatin1Char('-'))) continue;
        return QFileInfo(argument).absoluteFilePath();
    }
    return {};
}

QString Open_At_Start(Form1& window, const QStringList& arguments)
{
    const QString path = Campaign_Argument(arguments);
    if (path.isEmpty()) return path;
    // Queued behind the events that show and paint the window.
    QTimer::singleShot(0, &window, [window = QPointer<Form1>(&window), path] {
        if (window) window->Actions().Open_File(path);
    });
    return path;
}

} // namespace skyloom
