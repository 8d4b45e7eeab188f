// An accessibility factory that answers for widgets carrying a role of
// their own, for read-outs with captions, for options in a frame, for text
// boxes and their unseen captions, and leaves every other widget to Qt.
#include "ui/accessibility/accessibility.h"

#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QKeySequence>
#include <QMenu>
#include <QProxyStyle>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QStringList>
#include <QVariant>

#include "ui/accessibility/text_box_accessible.h"

namespace skyloom {
namespace {

constexpr char Role_Property[] = "skyloom_accessible_role";
constexpr char Row_Caption_Property[] = "skyloom_accessible_row_caption";
constexpr char Column_Caption_Property[] = "skyloom_accessible_column_caption";
constexpr char Review_Caption_Name[] = "skyloom_review_caption";

// The label among the control's siblings whose objectName the property
// holds; none if it holds none. Looked up when asked for, so the caption
// may be created after the control.
const QLabel* Caption(const QWidget& control, const char* property)
{
    const QString name = control.property(property).toString();
    const QWidget* parent = control.parentWidget();
    if (name.isEmpty() || !parent) return nullptr;
    return parent->findChild<QLabel*>(name, Qt::FindDirectChildrenOnly);
}

// A label read as static text named by its column's caption and what it
// shows, and labelled by its row's caption.
class Read_Out final : public QAccessibleWidget {
public:
    explicit Read_Out(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            const QString shown = qobject_cast<const QLabel*>(widget())->text();
            const QLabel* column = Caption(*widget(), Column_Caption_Property);
            return column ? column->text() + u' ' + shown : shown;
        }
        return QAccessibleWidget::text(kind);
    }

    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override
    {
        auto related = QAccessibleWidget::relations(match);
        if (!(match & QAccessible::Label)) return related;
        if (QAccessibleInterface* read =
                QAccessible::queryAccessibleInterface(const_cast<QLabel*>(Caption(*widget(), Row_Caption_Property)))) {
            related.append({read, QAccessible::Label});
        }
        return related;
    }
};

// A box's unseen caption: static text named by the box's column caption,
// one pixel wide just left of the box, so that a review of the window line
// by line, which orders what it finds on a line from left to right, reads
// it just before the box's text. Asked what stands at that pixel, the
// window answers with its neighbour or itself, never with the caption; and
// it takes no focus.
class Review_Caption_Accessible final : public QAccessibleInterface {
public:
    explicit Review_Caption_Accessible(QObject* caption) : caption_(caption) {}

    bool isValid() const override { return Box() != nullptr; }
    QObject* object() const override { return caption_; }
    QWindow* window() const override { return Box() ? Box()->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(Box()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text kind) const override
    {
        const QLabel* column = Box() ? Caption(*Box(), Column_Caption_Property) : nullptr;
        return kind == QAccessible::Name && column ? column->text() : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!Box()) return {};
        const QPoint at = Box()->mapToGlobal(QPoint(0, 0));
        return {at.x() - 1, at.y(), 1, Box()->height()};
    }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = !Box() || !Box()->isVisible();
        return state;
    }

private:
    QWidget* Box() const { return caption_ ? qobject_cast<QWidget*>(caption_->parent()) : nullptr; }

    QPointer<QObject> caption_;
};

// An option inside a frame, read as a radio button named by its caption.
// Qt's own interface for it says that the frame labels it, and Orca 43
// speaks that label after the frame it has just entered: "Month/Season
// panel. Month/Season." Without that relation the frame is named once, as
// the panel the focus comes into.
class Option_Accessible final : public QAccessibleWidget {
public:
    explicit Option_Accessible(QRadioButton* option) : QAccessibleWidget(option, QAccessible::RadioButton) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty()) return Option()->text();
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = Option()->isChecked();
        return state;
    }

    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override
    {
        auto related = QAccessibleWidget::relations(match);
        const QObject* frame = widget()->parentWidget();
        related.removeIf([frame](const QPair<QAccessibleInterface*, QAccessible::Relation>& relation) {
            return relation.second == QAccessible::Label && relation.first && relation.first->object() == frame;
        });
        return related;
    }

    QStringList actionNames() const override
    {
        QStringList names;
        if (widget()->isEnabled()) names << toggleAction();
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        if (!widget()->isEnabled()) return;
        if (action == toggleAction() || action == pressAction()) {
            Option()->setFocus();
            Option()->click();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

private:
    QRadioButton* Option() const { return qobject_cast<QRadioButton*>(widget()); }
};

constexpr char Menu_Read_As_Seen_Property[] = "skyloom_menu_read_as_seen";

// The menu of ours that holds the action, if any.
QMenu* Menu_Of(QAction& action)
{
    for (QObject* holder : action.associatedObjects()) {
        auto* menu = qobject_cast<QMenu*>(holder);
        if (menu && menu->property(Menu_Read_As_Seen_Property).toBool()) return menu;
    }
    return nullptr;
}

// An item of such a menu, as a screen reader meets it: its name carries
// the shortcut the menu shows beside it, and it is disabled, not hidden,
// when it cannot run. Qt's own item, which this stands for, names the
// caption alone and keeps the shortcut where Orca 43 does not read it.
class Menu_Item_Accessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    Menu_Item_Accessible(QMenu* menu, QAction* action) : menu_(menu), action_(action) {}

    bool isValid() const override { return menu_ && action_; }
    QObject* object() const override { return action_; }
    QWindow* window() const override { return menu_ ? menu_->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(menu_.data()); }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 && Submenu() ? QAccessible::queryAccessibleInterface(Submenu()) : nullptr;
    }
    int childCount() const override { return Submenu() ? 1 : 0; }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && Submenu() && child->object() == Submenu() ? 0 : -1;
    }
    QString text(QAccessible::Text kind) const override
    {
        if (kind != QAccessible::Name || !action_ || action_->isSeparator()) return {};
        // The captions of these menus hold no access keys.
        const QString caption = action_->text();
        const QKeySequence key = action_->shortcut();
        if (key.isEmpty()) return caption;
        return QCoreApplication::translate("Menu", "%1 %2").arg(caption, key.toString(QKeySequence::NativeText));
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!isValid()) return {};
        const QRect place = menu_->actionGeometry(action_);
        return {menu_->mapToGlobal(place.topLeft()), place.size()};
    }
    QAccessible::Role role() const override
    {
        return action_ && action_->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
    }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.invisible = !menu_->isVisible() || !action_->isVisible();
        state.disabled = !action_->isEnabled();
        if (action_->isSeparator()) return state;
        state.focusable = true;
        state.focused = menu_->activeAction() == action_;
        state.hasPopup = Submenu() != nullptr;
        state.checkable = action_->isCheckable();
        state.checked = action_->isChecked();
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override
    {
        if (!isValid() || !action_->isEnabled() || action_->isSeparator()) return {};
        return {Submenu() ? showMenuAction() : pressAction()};
    }
    void doAction(const QString& name) override
    {
        if (!isValid() || !action_->isEnabled()) return;
        if (name == pressAction() && !Submenu()) action_->trigger();
        if (name == showMenuAction() && Submenu()) menu_->setActiveAction(action_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QMenu* Submenu() const { return action_ ? action_->menu() : nullptr; }

    QPointer<QMenu> menu_;
    QPointer<QAction> action_;
};

// While a menu of ours is open, the window it opened over: Qt tells that
// window's being active again as the menu takes the keyboard, and Orca 43
// then leaves the menu's item for the window and speaks the window's name
// inside the menu.
QPointer<QWidget> Window_Under_Menu;
QAccessible::UpdateHandler Before_Menu = nullptr;

void Keep_Focus_In_Menu(QAccessibleEvent* event)
{
    if (event->type() == QAccessible::StateChanged && Window_Under_Menu && event->object() == Window_Under_Menu &&
        static_cast<QAccessibleStateChangeEvent*>(event)->changedStates().active) {
        return;
    }
    if (Before_Menu) {
        Before_Menu(event);
        return;
    }
    // Qt's own way on to the platform: updateAccessibility with no handler.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(Keep_Focus_In_Menu);
}

// The window a dialog returns to (Dialog_Return), the handler that was
// there before, and the focus event held back: its object and child.
QPointer<QWidget> Window_Returned_To;
QAccessible::UpdateHandler Before_Return = nullptr;
QPointer<QObject> Held_Focus;
int Held_Focus_Child = -1;
// Counts the returns begun, so that the telling of an earlier one's focus
// is left to the one that began since.
unsigned Returns_Begun = 0;
// The work after the dialog has its result still to announce.
bool Result_Awaited = false;

bool In_Window_Returned_To_Window(QObject* object, const QWidget& window)
{
    for (QObject* at = object; at; at = at->parent()) {
        if (auto* widget = qobject_cast<QWidget*>(at)) return widget->window() == &window;
    }
    return false;
}

bool In_Window_Returned_To(QObject* object)
{
    return Window_Returned_To && In_Window_Returned_To_Window(object, *Window_Returned_To);
}

void Pass_On(QAccessible::UpdateHandler previous, QAccessibleEvent* event, QAccessible::UpdateHandler self)
{
    if (previous) {
        previous(event);
        return;
    }
    // Qt's own way on to the platform: updateAccessibility with no handler.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(self);
}

void Hold_Return(QAccessibleEvent* event)
{
    if (Window_Returned_To) {
        if (event->type() == QAccessible::StateChanged && event->object() == Window_Returned_To &&
            static_cast<QAccessibleStateChangeEvent*>(event)->changedStates().active) {
            return;
        }
        if (event->type() == QAccessible::Focus && In_Window_Returned_To(event->object())) {
            Held_Focus = event->object();
            Held_Focus_Child = event->child();
            return;
        }
    }
    Pass_On(Before_Return, event, Hold_Return);
}

// Tells the focus a return held back, or, if none was, the window's focus
// as it is: a screen reader that heard no activation has no focus else.
void Tell_Returned_Focus(QWidget& window)
{
    QObject* object = Held_Focus;
    int child = Held_Focus_Child;
    Held_Focus = nullptr;
    Held_Focus_Child = -1;
    Window_Returned_To = nullptr;
    if (!object || !In_Window_Returned_To_Window(object, window)) {
        object = window.focusWidget();
        child = -1;
    }
    if (!object) return;
    QAccessibleEvent focus(object, QAccessible::Focus);
    if (child >= 0) focus.setChild(child);
    QAccessible::updateAccessibility(&focus);
}

// The window system's word that the window is active again reaches Qt's
// bridge to assistive technology as an application-wide filter sees it,
// one that takes only the window system's own events: the bridge tells
// "window:activate" from it. While a return holds, this filter, ahead of
// the bridge's, passes the window its activation as an event of the
// program's own, which the window takes in full and the bridge leaves.
class Activation_Filter final : public QObject {
public:
    bool eventFilter(QObject* target, QEvent* event) override
    {
        if (event->type() != QEvent::WindowActivate || !event->spontaneous() || !Window_Returned_To ||
            target != Window_Returned_To) {
            return false;
        }
        QEvent activated(QEvent::WindowActivate);
        QCoreApplication::sendEvent(target, &activated);
        return true;
    }
};

void Finish_Return(unsigned begun);

// Waits for the window to be active again, which the window system may
// report after the dialog's work is done, and then finishes the return.
class Activation_Watch final : public QObject {
public:
    Activation_Watch(QWidget& window, unsigned begun) : QObject(&window), begun_(begun)
    {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::WindowActivate) {
            const unsigned begun = begun_;
            QMetaObject::invokeMethod(QCoreApplication::instance(), [begun] { Finish_Return(begun); },
                                      Qt::QueuedConnection);
            deleteLater();
        }
        return false;
    }

private:
    unsigned begun_;
};

// Ends the return begun as the `begun`th, unless another began since: once
// the window is active, its focus is told.
void Finish_Return(unsigned begun)
{
    QWidget* window = Window_Returned_To;
    if (begun != Returns_Begun || !window || Result_Awaited) return;
    if (!window->isActiveWindow()) {
        new Activation_Watch(*window, begun);
        return;
    }
    Tell_Returned_Focus(*window);
}

// The menus' own look, but with a disabled item reachable by the arrows,
// as it is on Windows.
class Menu_Style final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override
    {
        if (hint == SH_Menu_AllowActiveAndDisabled) return 1;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// The announcer as assistive technology sees it: a notification of its
// window, with no place on the screen and no children, whose name is the
// sentence. It is not among the window's children, so a review of the
// window does not come across it.
class Announcer_Accessible final : public QAccessibleInterface {
public:
    explicit Announcer_Accessible(Announcer* announcer) : announcer_(announcer) {}

    bool isValid() const override { return announcer_ != nullptr; }
    QObject* object() const override { return announcer_; }
    QWindow* window() const override { return announcer_ ? announcer_->Window().windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override
    {
        return announcer_ ? QAccessible::queryAccessibleInterface(announcer_->Status_Bar()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name && announcer_ ? announcer_->Sentence() : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = !announcer_ || !announcer_->Appeared();
        return state;
    }

private:
    QPointer<Announcer> announcer_;
};

// The status bar the announcer stands in: its one child, a child of the
// window that the window does not count among its own, like the announcer.
class Status_Bar_Accessible final : public QAccessibleInterface {
public:
    explicit Status_Bar_Accessible(Announcer* announcer) : announcer_(announcer) {}

    bool isValid() const override { return announcer_ != nullptr; }
    QObject* object() const override { return announcer_ ? announcer_->Status_Bar() : nullptr; }
    QWindow* window() const override { return announcer_ ? announcer_->Window().windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override
    {
        return announcer_ ? QAccessible::queryAccessibleInterface(&announcer_->Window()) : nullptr;
    }
    QAccessibleInterface* child(int index) const override
    {
        return announcer_ && index == 0 ? QAccessible::queryAccessibleInterface(announcer_.data()) : nullptr;
    }
    int childCount() const override { return announcer_ ? 1 : 0; }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && announcer_ && child->object() == announcer_ ? 0 : -1;
    }
    QString text(QAccessible::Text) const override { return {}; }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::StatusBar; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = true;
        return state;
    }

private:
    QPointer<Announcer> announcer_;
};
#endif

QAccessibleInterface* Skyloom_Factory(const QString&, QObject* object)
{
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    if (auto* announcer = qobject_cast<Announcer*>(object)) return new Announcer_Accessible(announcer);
    if (auto* announcer = qobject_cast<Announcer*>(object->parent()); announcer && object == announcer->Status_Bar()) {
        return new Status_Bar_Accessible(announcer);
    }
#endif
    if (auto* action = qobject_cast<QAction*>(object)) {
        QMenu* menu = Menu_Of(*action);
        return menu ? new Menu_Item_Accessible(menu, action) : nullptr;
    }
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget) {
        if (object->objectName() == QLatin1String(Review_Caption_Name) && qobject_cast<QLineEdit*>(object->parent())) {
            return new Review_Caption_Accessible(object);
        }
        return nullptr;
    }
    if (auto* label = qobject_cast<QLabel*>(widget);
        label && (label->property(Row_Caption_Property).isValid() || label->property(Column_Caption_Property).isValid())) {
        return new Read_Out(label);
    }
    if (auto* box = qobject_cast<QLineEdit*>(widget)) return new Text_Box_Accessible(box);
    auto* option = qobject_cast<QRadioButton*>(widget);
    if (option && qobject_cast<QGroupBox*>(option->parentWidget())) return new Option_Accessible(option);
    const QVariant role = widget->property(Role_Property);
    if (!role.isValid()) return nullptr;
    return new QAccessibleWidget(widget, static_cast<QAccessible::Role>(role.toInt()));
}

void Drop_Update(QAccessibleEvent*) {}

void Install_Factory()
{
    static const bool installed = [] {
        QAccessible::installFactory(Skyloom_Factory);
        return true;
    }();
    static_cast<void>(installed);
}

} // namespace

Accessibility_Quiet::Accessibility_Quiet() : previous_(QAccessible::installUpdateHandler(Drop_Update)) {}

Accessibility_Quiet::~Accessibility_Quiet() { QAccessible::installUpdateHandler(previous_); }

Dialog_Return::Dialog_Return(QWidget& window)
{
    ++Returns_Begun;
    Result_Awaited = false;
    Install_Factory();
    // A return begun while another still holds stands for both.
    if (Window_Returned_To != window.window()) {
        Held_Focus = nullptr;
        Held_Focus_Child = -1;
    }
    Window_Returned_To = window.window();
    // Ahead of every filter on the application, the bridge's among them.
    static QPointer<Activation_Filter> filter;
    if (!filter) {
        filter = new Activation_Filter;
        filter->setParent(QCoreApplication::instance());
    }
    QCoreApplication::instance()->installEventFilter(filter);
    // The holding handler stays on once there; with no return it passes
    // everything on.
    if (QAccessible::UpdateHandler previous = QAccessible::installUpdateHandler(Hold_Return);
        previous != Hold_Return) {
        Before_Return = previous;
    }
}

Dialog_Return::~Dialog_Return()
{
    // The work after the dialog runs before the event loop's next turn.
    const unsigned begun = Returns_Begun;
    QMetaObject::invokeMethod(QCoreApplication::instance(), [begun] { Finish_Return(begun); }, Qt::QueuedConnection);
}

void Dialog_Return::Result_To_Come(QWidget& window)
{
    if (Window_Returned_To == window.window()) Result_Awaited = true;
}

Announcer::Announcer(QWidget& window) : QObject(&window), window_(window), status_bar_(new QObject(this))
{
    Install_Factory();
}

void Announcer::Announce(const QString& sentence)
{
    if (!QAccessible::isActive()) {
        sentence_ = sentence;
        return;
    }
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    sentence_ = sentence;
    appeared_ = true;
    QAccessibleAnnouncementEvent announced(&window_, sentence);
    QAccessible::updateAccessibility(&announced);
#else
    // Gone first, so that the same sentence again is a new appearance too;
    // the name's change makes a reader drop the text it may keep of it.
    if (appeared_) {
        appeared_ = false;
        QAccessibleEvent gone(this, QAccessible::ObjectHide);
        QAccessible::updateAccessibility(&gone);
    }
    sentence_ = sentence;
    QAccessibleEvent renamed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
    appeared_ = true;
    QAccessibleEvent appears(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&appears);
#endif
    // The result a return from a dialog waited for: now its focus.
    if (Result_Awaited && Window_Returned_To == window_.window()) {
        Result_Awaited = false;
        const unsigned begun = Returns_Begun;
        QMetaObject::invokeMethod(QCoreApplication::instance(), [begun] { Finish_Return(begun); },
                                  Qt::QueuedConnection);
    }
}

void Set_Accessible_Role(QWidget& widget, QAccessible::Role role)
{
    Install_Factory();
    widget.setProperty(Role_Property, static_cast<int>(role));
}

void Set_Accessible_Captions(QWidget& control, const QString& row_caption, const QString& column_caption)
{
    Install_Factory();
    control.setProperty(Row_Caption_Property, row_caption);
    control.setProperty(Column_Caption_Property, column_caption);
    if (qobject_cast<QLineEdit*>(&control) && !column_caption.isEmpty() && !Review_Caption(control)) {
        auto* caption = new QObject(&control);
        caption->setObjectName(QLatin1String(Review_Caption_Name));
    }
}

QObject* Review_Caption(const QWidget& box)
{
    return box.findChild<QObject*>(QLatin1String(Review_Caption_Name), Qt::FindDirectChildrenOnly);
}

void Read_Menu_As_Seen(QMenu& menu)
{
    Install_Factory();
    menu.setProperty(Menu_Read_As_Seen_Property, true);
    // A submenu stands over its menu, which is a window of its own.
    if (QWidget* window = menu.parentWidget() ? menu.parentWidget()->window() : nullptr;
        window && !qobject_cast<QMenu*>(window)) {
        QObject::connect(&menu, &QMenu::aboutToShow, window, [window] {
            if (Window_Under_Menu) return;
            Window_Under_Menu = window;
            Before_Menu = QAccessible::installUpdateHandler(Keep_Focus_In_Menu);
        });
        QObject::connect(&menu, &QMenu::aboutToHide, window, [window] {
            if (Window_Under_Menu != window) return;
            Window_Under_Menu = nullptr;
            QAccessible::installUpdateHandler(Before_Menu);
        });
    }
    auto* style = new Menu_Style(QApplication::style()->name());
    style->setParent(&menu);
    menu.setStyle(style);
    for (QAction* action : menu.actions()) {
        QMenu* submenu = action->menu();
        if (!submenu) continue;
        Read_Menu_As_Seen(*submenu);
        // Closed by Escape, a submenu gives the keyboard back to its item,
        // which Qt does not tell: the listener would hear nothing.
        QObject::connect(submenu, &QMenu::aboutToHide, &menu, [&menu, action] {
            QMetaObject::invokeMethod(
                &menu,
                [&menu, action] {
                    if (!menu.isVisible() || menu.activeAction() != action) return;
                    QAccessibleEvent focus(&menu, QAccessible::Focus);
                    focus.setChild(static_cast<int>(menu.actions().indexOf(action)));
                    QAccessible::updateAccessibility(&focus);
                },
                Qt::QueuedConnection);
        });
    }
}

} // namespace skyloom
