// The desktop's appearance on Linux, from the settings portal
// (org.freedesktop.portal.Settings on the session bus), which GNOME's and
// KDE's portals serve: org.freedesktop.appearance color-scheme for dark or
// light, and GNOME's org.gnome.desktop.wm.preferences button-layout and
// org.gnome.desktop.interface font-name for the title buttons and the title
// Skyloom draws itself on Wayland. One asynchronous ReadAll
// at the start, then the portal's SettingChanged signal.
#include "ui/platform/appearance.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QMap>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

#include "ui/platform/wayland_decoration/title_bar_layout.h"

namespace skyloom {

namespace {

const QString Portal_Service = QStringLiteral("org.freedesktop.portal.Desktop");
const QString Portal_Path = QStringLiteral("/org/freedesktop/portal/desktop");
const QString Settings_Interface = QStringLiteral("org.freedesktop.portal.Settings");
const QString Appearance = QStringLiteral("org.freedesktop.appearance");
const QString Color_Scheme_Key = QStringLiteral("color-scheme");
const QString Window_Manager = QStringLiteral("org.gnome.desktop.wm.preferences");
const QString Button_Layout_Key = QStringLiteral("button-layout");
const QString Interface = QStringLiteral("org.gnome.desktop.interface");
const QString Font_Name_Key = QStringLiteral("font-name");

class Portal_Follower final : public QObject {
    Q_OBJECT

public:
    explicit Portal_Follower(QObject* parent) : QObject(parent) {}

    void Start()
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected()) return;
        // Matched by path and interface, from whichever connection owns
        // the portal's name: naming the service here would have Qt look
        // its owner up, a round trip that waits.
        // Qt finds the slot's parameter types by name.
        qRegisterMetaType<QDBusVariant>();
        bus.connect(QString(), Portal_Path, Settings_Interface, QStringLiteral("SettingChanged"), this,
                    SLOT(Setting_Changed(QString,QString,QDBusVariant)));
        QDBusMessage read =
            QDBusMessage::createMethodCall(Portal_Service, Portal_Path, Settings_Interface, QStringLiteral("ReadAll"));
        read << QStringList{Appearance, Window_Manager, Interface};
        auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(read), this);
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* done) {
            done->deleteLater();
            const QDBusMessage reply = done->reply();
            // No portal, or one without settings: the program stays as it is.
            if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return;
            QMap<QString, QVariantMap> settings;
            reply.arguments().constFirst().value<QDBusArgument>() >> settings;
            for (auto name_space = settings.cbegin(); name_space != settings.cend(); ++name_space)
                for (auto setting = name_space->cbegin(); setting != name_space->cend(); ++setting)
                    Take(name_space.key(), setting.key(), setting.value());
        });
    }

    // Public: D-Bus delivers signals to public slots only.
public slots:
    void Setting_Changed(const QString& name_space, const QString& key, const QDBusVariant& value)
    {
        Take(name_space, key, value.variant());
    }

private:
    // A value of a variant may itself come as a variant from some portals.
    static QVariant Unwrapped(const QVariant& value)
    {
        if (value.metaType() == QMetaType::fromType<QDBusVariant>()) return value.value<QDBusVariant>().variant();
        return value;
    }

    static void Take(const QString& name_space, const QString& key, const QVariant& wrapped)
    {
        const QVariant value = Unwrapped(wrapped);
        if (name_space == Appearance && key == Color_Scheme_Key && value.canConvert<std::uint32_t>()) {
            Apply_Color_Scheme(Scheme_For_Portal_Value(value.value<std::uint32_t>()));
        } else if (name_space == Window_Manager && key == Button_Layout_Key &&
                   value.metaType() == QMetaType::fromType<QString>()) {
            // The title bars (ui/platform/wayland_decoration) read it from here.
            qApp->setProperty(title_bar::Button_Layout_Property, value);
        } else if (name_space == Interface && key == Font_Name_Key &&
                   value.metaType() == QMetaType::fromType<QString>()) {
            qApp->setProperty(title_bar::Title_Font_Property, value);
        }
    }
};

} // namespace

void Follow_Desktop_Appearance()
{
    // Without a session bus's address Qt's D-Bus would start looking for
    // one, reading files; there is no portal to ask then.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return;
    auto* follower = new Portal_Follower(qApp);
    // From the event loop: the bus's connection is not on the way to the
    // first window.
    QTimer::singleShot(0, follower, [follower] { follower->Start(); });
}

} // namespace skyloom

#include "appearance_unix.moc"
