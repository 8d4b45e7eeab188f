// An accessibility factory that answers for widgets carrying a role of
// their own, and leaves every other widget to Qt.
#include "ui/accessibility.h"

#include <QAccessibleWidget>
#include <QVariant>

namespace skyloom {
namespace {

constexpr char Role_Property[] = "skyloom_accessible_role";

QAccessibleInterface* Role_Factory(const QString&, QObject* object)
{
    if (!object || !object->isWidgetType()) return nullptr;
    const QVariant role = object->property(Role_Property);
    if (!role.isValid()) return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object),
                                 static_cast<QAccessible::Role>(role.toInt()));
}

} // namespace

void Set_Accessible_Role(QWidget& widget, QAccessible::Role role)
{
    static const bool installed = [] {
        QAccessible::installFactory(Role_Factory);
        return true;
    }();
    static_cast<void>(installed);
    widget.setProperty(Role_Property, static_cast<int>(role));
}

} // namespace skyloom
