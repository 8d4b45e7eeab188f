// A stand-in for the desktop's settings portal, for the tests: owns
// org.freedesktop.portal.Desktop on the session bus it is given and serves
// org.freedesktop.portal.Settings' ReadAll and Read from the settings on
// its command line, each NAMESPACE KEY TYPE VALUE (TYPE u or s). A line on
// stdin "NAMESPACE KEY TYPE VALUE" (the value the rest of the line, spaces
// and all) changes one and signals SettingChanged.
// Prints "ready" once it owns the name.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QMap>
#include <QSocketNotifier>
#include <QStringList>
#include <QTextStream>
#include <QVariantMap>
#include <cstdio>
#include <unistd.h>

using Settings = QMap<QString, QVariantMap>;
Q_DECLARE_METATYPE(Settings)

namespace {

QVariant Value_Of(const QString& type, const QString& text)
{
    if (type == QLatin1String("u")) return QVariant::fromValue(text.toUInt());
    return text;
}

class Settings_Portal final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    Settings settings;

    void Change(const QString& name_space, const QString& key, const QVariant& value)
    {
        settings[name_space][key] = value;
        emit SettingChanged(name_space, key, QDBusVariant(value));
    }

public slots:
    Settings ReadAll(const QStringList& namespaces)
    {
        Settings asked;
        for (const QString& name_space : namespaces)
            if (settings.contains(name_space)) asked[name_space] = settings[name_space];
        return asked;
    }
    QDBusVariant Read(const QString& name_space, const QString& key)
    {
        return QDBusVariant(QVariant::fromValue(QDBusVariant(settings.value(name_space).value(key))));
    }

signals:
    void SettingChanged(const QString& name_space, const QString& key, const QDBusVariant& value);
};

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    qDBusRegisterMetaType<Settings>();
    qRegisterMetaType<QDBusVariant>();
    Settings_Portal portal;
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    for (qsizetype at = 0; at + 3 < arguments.size(); at += 4)
        portal.settings[arguments[at]][arguments[at + 1]] = Value_Of(arguments[at + 2], arguments[at + 3]);

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal,
                            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals) ||
        !bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"))) {
        std::fprintf(stderr, "fake_settings_portal: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QTextStream lines(stdin);
    QObject::connect(&input, &QSocketNotifier::activated, &portal, [&] {
        const QString line = lines.readLine();
        if (line.isNull()) {
            QCoreApplication::quit();
            return;
        }
        const QStringList words = line.split(u' ', Qt::SkipEmptyParts);
        if (words.size() >= 4) portal.Change(words[0], words[1], Value_Of(words[2], words.mid(3).join(u' ')));
        std::puts("changed");
        std::fflush(stdout);
    });
    std::puts("ready");
    std::fflush(stdout);
    return QCoreApplication::exec();
}

#include "fake_settings_portal.moc"
