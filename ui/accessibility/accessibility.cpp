// An accessibility factory that answers for widgets carrying a role of
// their own, for read-outs with captions, for options in a frame and for
// text boxes, and leaves
// every other widget to Qt.
#include "ui/accessibility/accessibility.h"

#include <QAccessibleWidget>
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
constexpr char Captions_Property[] = "skyloom_accessible_captions";

// A label read as static text named by what it shows, and labelled by its
// captions, row first. Its captions are looked up when asked for, so they
// may be created after it.
class Read_Out final : public QAccessibleWidget {
public:
    explicit Read_Out(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            return qobject_cast<const QLabel*>(widget())->text();
        }
        return QAccessibleWidget::text(kind);
    }

    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override
    {
        auto related = QAccessibleWidget::relations(match);
        const QWidget* parent = widget()->parentWidget();
        if (!(match & QAccessible::Label) || !parent) return related;
        for (const QString& name : widget()->property(Captions_Property).toStringList()) {
            auto* caption = parent->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
            if (QAccessibleInterface* read = QAccessible::queryAccessibleInterface(caption)) {
                related.append({read, QAccessible::Label});
            }
        }
        return related;
    }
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
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget) return nullptr;
    if (auto* label = qobject_cast<QLabel*>(widget); label && label->property(Captions_Property).isValid()) {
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
}

void Set_Accessible_Role(QWidget& widget, QAccessible::Role role)
{
    Install_Factory();
    widget.setProperty(Role_Property, static_cast<int>(role));
}

void Set_Accessible_Captions(QWidget& read_out, const QString& row_caption, const QString& column_caption)
{
    Install_Factory();
    QStringList names;
    for (const QString& name : {row_caption, column_caption}) {
        if (!name.isEmpty()) names << name;
    }
    read_out.setProperty(Captions_Property, names);
}

} // namespace skyloom
