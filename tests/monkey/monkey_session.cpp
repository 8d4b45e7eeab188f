// The monkey session: choosing each event, doing it through QTest on the
// real widgets, and the session's course from the first view to the close
// of the main window. What is checked after each event is in
// monkey_checks.cpp.
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <fstream>
#include <malloc.h>
#include <tuple>
#ifdef _WIN32
#include <windows.h>
#include <psapi.h>
#endif

#include "tests/monkey/monkey_session_private.h"

namespace skyloom::monkey {
namespace {

#ifdef _WIN32
// The process's working set, Windows' nearest to the resident set.
long Resident_Kb()
{
    PROCESS_MEMORY_COUNTERS counters{};
    // A failed query gives -1, which Print_Report takes as no reading.
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return -1;
    return static_cast<long>(counters.WorkingSetSize / 1024);
}

// The C runtime heap's live bytes, walked block by block. Windows keeps no
// separate count of blocks mapped on their own, so that figure is -1.
std::pair<long, long> Heap_Kb()
{
    _HEAPINFO entry{};
    std::size_t used = 0;
    int status = _HEAPOK;
    // The zeroed entry starts the walk at the first block, and each call moves it on by one. Only
    // a walk that reaches _HEAPEND has seen the whole heap, so any other final status gives -1
    // instead of a partial sum.
    while ((status = _heapwalk(&entry)) == _HEAPOK) {
        if (entry._useflag == _USEDENTRY) used += entry._size;
    }
    return {status == _HEAPEND ? static_cast<long>(used / 1024) : -1, -1};
}

// Hands the heap's free pages back to the system.
void Trim_Heap() { _heapmin(); }
#else
long Resident_Kb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The prefix is six characters long; stol skips the blanks after it and stops before the
        // unit, so "VmRSS:   20480 kB" gives 20480.
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return -1;
}

// The heap's live bytes and those in blocks of their own (mmapped), from
// mallinfo2.
std::pair<long, long> Heap_Kb()
{
    const struct mallinfo2 info = mallinfo2();
    return {static_cast<long>(info.uordblks / 1024), static_cast<long>(info.hblkhd / 1024)};
}

// The argument 0 asks for no spare room to be kept at the top of the heap.
void Trim_Heap() { malloc_trim(0); }
#endif

// QTest says "not accepted by receiving widget" for every click on a label
// and every key or click that a disabled window drops, which the monkey
// does on purpose. Any other message of the toolkit is counted and shown.
class Message_Filter {
public:
    // Qt takes a plain function as its handler, so the previous one is kept in a static member.
    // Two filters alive at once would overwrite it, so only one may exist at a time.
    Message_Filter() { previous_ = qInstallMessageHandler(&Handle); }
    ~Message_Filter() { qInstallMessageHandler(previous_); }
    Message_Filter(const Message_Filter&) = delete;
    Message_Filter& operator=(const Message_Filter&) = delete;

    // Shared by all sessions of the process, which is why Run sets it to zero before it starts.
    static inline long others = 0;

private:
    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        // The offscreen platform cannot raise a window; Qt says so each time
        // the Edit Values window is shown again while it is shown.
        if (message.contains(QLatin1String("not accepted by receiving widget")) ||
            message == QLatin1String("This plugin does not support raise()")) {
            return;
        }
        // The first ten messages are passed on to the earlier handler; later ones are only
        // counted, so a repeating warning cannot flood the output.
        if (++others <= 10 && previous_) previous_(type, context, message);
    }
    static inline QtMessageHandler previous_ = nullptr;
};

// True for printable ASCII, 0x20 to 0x7e. An empty text counts as typeable too, so Plan_Typing can
// choose to retype a box with nothing.
bool Typeable(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7f; });
}

// findChildren searches all levels below the window but leaves out the window itself, so callers
// that want it as a target add it afterwards.
template <typename Widget>
std::vector<Widget*> Children(const QWidget& window)
{
    const QList<Widget*> children = window.findChildren<Widget*>();
    return {children.begin(), children.end()};
}

} // namespace

std::string Preview(const QString& text)
{
    std::string shown = "\"";
    const qsizetype limit = 24;
    for (qsizetype i = 0; i < std::min(text.size(), limit); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c >= 0x20 && c < 0x7f && c != u'"' && c != u'\\') {
            shown += static_cast<char>(c);
        } else {
            // Room for the backslash, the u, four hex digits and the terminating null, with some
            // to spare.
            char escape[12];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
            shown += escape;
        }
    }
    shown += "\"";
    if (text.size() > limit) shown += "... (" + std::to_string(text.size()) + " chars)";
    return shown;
}

std::string Session::Name_Of(const QWidget& control) const
{
    const QWidget* window = control.window();
    std::string name = Std(window->objectName());
    if (&control != window) name += "." + Std(control.objectName());
    return name;
}

// Finds the button by address and gives its position from 0, or -1 for a control that is no option
// button.
int Session::Option_Index(const QWidget& control) const
{
    const auto found = std::find(options_buttons_.begin(), options_buttons_.end(), &control);
    return found == options_buttons_.end() ? -1 : static_cast<int>(found - options_buttons_.begin());
}

// What a click on the control runs: nothing on a disabled or hidden window.
Action Session::Action_Of(const QWidget& control, int& row) const
{
    // Set first, so that each early return leaves the caller with "no row" rather than an old
    // value.
    row = -1;
    if (!control.isEnabled() || !control.isVisible()) return Action::Nothing;
    if (const int option = Option_Index(control); option >= 0) {
        // The first twelve buttons are seasons and the rest terrains, each numbered from 0.
        // Option3 has index 2 and gives season row 2; Option15 has index 14 and gives terrain row
        // 2.
        row = option < 12 ? option : option - 12;
        return option < 12 ? Action::Select_Season : Action::Select_Terrain;
    }
    if (!qobject_cast<const QPushButton*>(&control)) return Action::Nothing;
    // The window is compared before the name is looked up, because both windows use names such as
    // Command1.
    if (control.window() == window_.get()) return Main_Button_Action(control.objectName());
    if (edit_ && control.window() == edit_) return Edit_Button_Action(control.objectName());
    return Action::Nothing;
}

// Looks the controls up by object name once and keeps plain pointers, so the window must live as
// long as they are used. It also connects the recorders whose lists Do empties before each event.
void Session::Set_Up_Main_Window()
{
    window_ = std::make_unique<Form1>(help_);
    Form1& window = *window_;
    for (std::size_t i = 0; i < options_buttons_.size(); ++i) {
        options_buttons_[i] = window.findChild<QAbstractButton*>(QStringLiteral("Option%1").arg(i + 1));
    }
    for (std::size_t b = 0; b < Entry_Boxes.size(); ++b) {
        main_boxes_[b] = window.findChild<QLineEdit*>(QLatin1String(Entry_Boxes[b].name));
        // The box is also the context object, so the connection ends with it. Each change of text
        // adds an entry, so a box that changes twice in one event is listed twice.
        QObject::connect(main_boxes_[b], &QLineEdit::textChanged, main_boxes_[b],
                [this, box = main_boxes_[b]] { changed_boxes_.push_back(box); });
    }
    totals_ = {window.findChild<QLabel*>(QStringLiteral("Temp_Mod")),
               window.findChild<QLabel*>(QStringLiteral("Precip_Mod")),
               window.findChild<QLabel*>(QStringLiteral("Wind_Mod"))};
    words_ = {window.findChild<QLabel*>(QStringLiteral("Temperature_Val")),
              window.findChild<QLabel*>(QStringLiteral("Precipitation_Val")),
              window.findChild<QLabel*>(QStringLiteral("Wind_Val"))};
    day_val_ = window.findChild<QLabel*>(QStringLiteral("Day_Val"));
    main_labels_ = Children<QLabel>(window);
    main_controls_ = Children<QWidget>(window);
    // The window joins its own children, so that Random_Control can also pick its background; this
    // also keeps the list from being empty.
    main_controls_.push_back(&window);
    // Keeps the controls in the order they were written, the same form in which Expected_Writes
    // states its expectation.
    QObject::connect(&window, &Form1::Control_Written, &window, [this](QWidget* control) { written_.push_back(control); });
}

// Fills edit_boxes_ row by row, terrains before seasons, with three boxes to a row. The box of row
// r and column c is thus cell 3 * r + c: the wind box of the second terrain is cell 5. Swapping
// the two add_rows calls would renumber them all.
void Session::Attach_Edit_Window(Form2& edit)
{
    edit_ = &edit;
    std::size_t cell = 0;
    const auto add_rows = [&](const auto& rows) {
        for (const Row_Names& names : rows) {
            for (const char* suffix : {"_Temp_Val", "_Precip_Val", "_Wind_Val"}) {
                const QString name = Qt_Text(std::string(names.Short_Name) + suffix);
                QLineEdit* box = edit.findChild<QLineEdit*>(name);
                edit_boxes_[cell++] = box;
                // The name is formatted for the message whether or not the box was found; a
                // missing box stays null in its cell and gets no connection.
                Expect(box != nullptr, "the Edit Values window has no box %s", Std(name).c_str());
                if (box) QObject::connect(box, &QLineEdit::textChanged, box, [this, box] { changed_boxes_.push_back(box); });
            }
        }
    };
    add_rows(Terrain_Names);
    add_rows(Season_Names);
    edit_labels_ = Children<QLabel>(edit);
    edit_controls_ = Children<QWidget>(edit);
    edit_controls_.push_back(&edit);
}

// Works out the expected action from the state before the click, so a plan must be performed
// before anything else changes the windows. The control is held by reference and has to be alive
// when perform runs.
Planned_Event Session::Plan_Click(QWidget& control, const std::string& kind)
{
    Planned_Event event;
    event.action = Action_Of(control, event.row);
    event.description = "click " + Name_Of(control);
    // A kind given by the caller, such as "settle: Apply", keeps the session's own steps apart
    // from the random clicks in the counts.
    if (!kind.empty()) {
        event.kind = kind;
    } else if (const int option = Option_Index(control); option >= 0) {
        event.kind = option < 12 ? "click a season option" : "click a terrain option";
    } else if (const auto* button = qobject_cast<const QPushButton*>(&control)) {
        event.kind = "click \"" + Std(button->text()) + "\" of " + Std(control.window()->objectName());
    } else if (qobject_cast<const QLineEdit*>(&control)) {
        event.kind = "click a box";
    } else if (qobject_cast<const QLabel*>(&control)) {
        event.kind = "click a label";
    } else if (qobject_cast<const QGroupBox*>(&control)) {
        event.kind = "click a frame";
    } else if (&control == control.window()) {
        // Reached only by a window itself, since its child controls have another widget as their
        // window.
        event.kind = "click a window's background";
    } else {
        event.kind = "click a line";
    }
    // Clicks on a disabled window are counted on their own, as they are expected to run nothing.
    if (!control.isEnabled()) event.kind += " (window disabled)";
    event.perform = [&control] { QTest::mouseClick(&control, Qt::LeftButton); };
    return event;
}

Planned_Event Session::Plan_Main_Button()
{
    static constexpr const char* buttons[] = {"Command4", "Command3", "Command1", "Command5", "Command6"};
    // The weights add up to 100 and follow the order of the names above: Next Day gets 34 of 100
    // clicks, Apply 26, Edit Values 22, Restart 8 and help 10.
    const std::size_t pick = random_.Weighted({34, 26, 22, 8, 10});
    return Plan_Click(*window_->findChild<QWidget*>(QLatin1String(buttons[pick])));
}

Planned_Event Session::Plan_Edit_Button()
{
    static constexpr const char* buttons[] = {"Command1", "Command2", "Command3"};
    // OK, Cancel and help in that order, out of 100. The Edit Values window must exist here;
    // Plan_Random asks Edit_Shown first.
    const std::size_t pick = random_.Weighted({45, 40, 15});
    return Plan_Click(*edit_->findChild<QWidget*>(QLatin1String(buttons[pick])));
}

Planned_Event Session::Plan_Close_Box()
{
    Planned_Event event;
    event.kind = "close box of Edit Values";
    event.description = "close box of Form2";
    event.action = Action::Close_Box;
    // Closes the native window, as a close box does, instead of calling a method of the form. The
    // handle exists only once the window has been created on the platform, so the form must have
    // been shown.
    event.perform = [edit = edit_] { edit->windowHandle()->close(); };
    return event;
}

// A disabled main window refuses to close.
Planned_Event Session::Plan_Main_Close_Refused()
{
    Planned_Event event;
    event.kind = "close box of the main window (window disabled)";
    event.description = "close box of Form1 while it is disabled";
    event.perform = [window = window_.get()] { window->windowHandle()->close(); };
    return event;
}

// One draw covers both windows, so each control has the same chance. With 60 main and 90 edit
// controls a pick of 75 is edit control 15. While the edit window is not shown its count is 0 and
// only the main window's controls can come up.
QWidget& Session::Random_Control()
{
    const std::size_t main_count = main_controls_.size();
    const std::size_t edit_count = Edit_Shown() ? edit_controls_.size() : 0;
    const std::size_t pick = random_.Below(main_count + edit_count);
    return pick < main_count ? *main_controls_[pick] : *edit_controls_[pick - main_count];
}

Planned_Event Session::Plan_Typing(QLineEdit& box)
{
    // The order matters in three places: it indexes method_names, the weighted draw is cast to it,
    // and the two pastes must stay last because "method >= Paste_Over" tests for them.
    enum Method { Replace, Append, Insert, Erase, Paste_Over, Paste_At_Cursor };
    static constexpr const char* method_names[] = {"retype", "append to", "insert into", "erase in", "paste over",
                                                   "paste into"};
    Text_Choice choice = pool_.Pick(random_, options_.huge_texts);
    const bool enabled = box.isEnabled();
    Method method;
    if (Typeable(choice.text) && !choice.huge) {
        // Five weights for six methods: Paste_At_Cursor is left to the texts that cannot be typed.
        method = static_cast<Method>(random_.Weighted({50, 20, 15, 10, 5}));
    } else {
        // Texts that no key gives (other scripts, control characters, a
        // megabyte) reach a box the way a user's paste does.
        method = random_.Percent(70) ? Paste_Over : Paste_At_Cursor;
    }
    // A disabled window takes no paste; the keys of the text's typeable
    // characters are sent to it, and it drops them.
    if (!enabled && method >= Paste_Over) {
        method = Replace;
        // Nothing may remain of the text, in which case Replace sends just Ctrl+A and Backspace.
        choice.text.removeIf([](QChar c) { return c.unicode() < 0x20 || c.unicode() >= 0x7f; });
    }
    // Only Insert and Erase use the number, but it is drawn for each method.
    const int steps = random_.Between(1, 6);

    Planned_Event event;
    const bool in_main = box.window() == window_.get();
    event.kind = std::string(choice.huge ? "paste a 1 MB text" : method_names[method]) +
                 (in_main ? " a main box" : " an edit box") + (enabled ? "" : " (window disabled)");
    if (method == Erase) {
        event.description = "erase " + std::to_string(steps) + " characters at the end of " + Name_Of(box);
    } else {
        event.description = std::string(method_names[method]) + " " + Name_Of(box) + ": " + Preview(choice.text) +
                            " [" + choice.kind + "]";
        if (method == Insert) event.description += " after " + std::to_string(steps) + " characters";
    }
    // Keys sent to a disabled box are dropped, so the plan then expects no action and predicts no
    // text.
    event.action = enabled ? Action::Typing : Action::Nothing;
    event.typed_box = &box;
    if (enabled) {
        const QString now = box.text();
        switch (method) {
        case Replace:
        // Retyping and pasting over select the whole content first, so the new text is expected to
        // replace it entirely. Insert and Paste_At_Cursor are left without a prediction.
        case Paste_Over: event.typed_text = choice.text; break;
        case Append: event.typed_text = now + choice.text; break;
        case Erase:
            // One Backspace can remove more than one UTF-16 unit outside plain ASCII, so the
            // result is predicted only when the present text is typeable. Five steps in a box of
            // three characters leave it empty rather than giving a negative length.
            if (Typeable(now)) event.typed_text = now.left(std::max<qsizetype>(0, now.size() - steps));
            break;
        default: break;
        }
    }
    // Text, method and steps are copied into the closure, since the locals are gone when it runs;
    // the box is only referred to.
    event.perform = [&box, text = choice.text, method, steps] {
        // The click gives the box the focus, as a user would before typing.
        QTest::mouseClick(&box, Qt::LeftButton);
        switch (method) {
        case Replace:
            QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
            // An empty text sends no key that would replace the selection, so Backspace has to
            // clear it.
            if (text.isEmpty()) QTest::keyClick(&box, Qt::Key_Backspace);
            QTest::keyClicks(&box, text);
            break;
        case Append:
            QTest::keyClick(&box, Qt::Key_End);
            QTest::keyClicks(&box, text);
            break;
        case Insert:
            QTest::keyClick(&box, Qt::Key_Home);
            // In a text shorter than steps the cursor simply stops at the end.
            for (int i = 0; i < steps; ++i) QTest::keyClick(&box, Qt::Key_Right);
            QTest::keyClicks(&box, text);
            break;
        case Erase:
            QTest::keyClick(&box, Qt::Key_End);
            for (int i = 0; i < steps; ++i) QTest::keyClick(&box, Qt::Key_Backspace);
            break;
        case Paste_Over:
            // The clipboard is filled when the event runs, not when it is planned, and keeps the
            // text until the next paste or Settle.
            QGuiApplication::clipboard()->setText(text);
            QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
            break;
        case Paste_At_Cursor:
            QGuiApplication::clipboard()->setText(text);
            QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
            break;
        }
    };
    return event;
}

std::optional<Planned_Event> Session::Plan_Key()
{
    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* name;
    };
    static const Key keys[] = {
        {Qt::Key_Tab, Qt::NoModifier, "Tab"},       {Qt::Key_Backtab, Qt::ShiftModifier, "Shift+Tab"},
        {Qt::Key_Up, Qt::NoModifier, "Up"},         {Qt::Key_Down, Qt::NoModifier, "Down"},
        {Qt::Key_Left, Qt::NoModifier, "Left"},     {Qt::Key_Right, Qt::NoModifier, "Right"},
        {Qt::Key_Space, Qt::NoModifier, "Space"},   {Qt::Key_Return, Qt::NoModifier, "Enter"},
        {Qt::Key_Enter, Qt::KeypadModifier, "keypad Enter"}, {Qt::Key_Escape, Qt::NoModifier, "Esc"},
    };
    // The weights add up to 100 and match the table row by row, so a new key needs its weight at
    // the same position. Tab has 22 and Space 20.
    const Key& key = keys[random_.Weighted({22, 10, 10, 10, 6, 6, 20, 6, 2, 8})];

    QWidget* target = QApplication::focusWidget();
    if (!target) target = QApplication::activeWindow();
    // With no visible target there is nothing to send a key to; Plan_Random then draws again.
    if (!target || !target->window()->isVisible()) return std::nullopt;

    Planned_Event event;
    event.kind = std::string("key ") + key.name + (target->isEnabled() ? "" : " (window disabled)");
    event.description = std::string("key ") + key.name + " on " + Name_Of(*target);
    if (target->isEnabled()) {
        const bool arrow = key.key == Qt::Key_Up || key.key == Qt::Key_Down || key.key == Qt::Key_Left ||
                           key.key == Qt::Key_Right;
        auto* box = qobject_cast<QLineEdit*>(target);
        if (key.key == Qt::Key_Space && box) {
            // Space types a blank over the selection or at the cursor.
            QString text = box->text();
            // Must be worked out before the key is sent, while selection and cursor are still as
            // the key will find them. With "ab" selected in "abc" the expected text is " c"; with
            // nothing selected and the cursor after "a" it is "a bc".
            if (box->hasSelectedText()) {
                text.replace(box->selectionStart(), box->selectionLength(), QStringLiteral(" "));
            } else {
                text.insert(box->cursorPosition(), u' ');
            }
            event.action = Action::Typing;
            event.typed_box = box;
            event.typed_text = text;
        } else if (key.key == Qt::Key_Space) {
            // Space presses a focused button, so it is expected to run what a click on it would.
            event.action = Action_Of(*target, event.row);
        } else if (arrow && Option_Index(*target) >= 0) {
            // An arrow moves the choice to another option button. The plan only marks the event,
            // and Do calls Resolve_Arrow once the key has been handled.
            event.option_arrow = true;
        }
    }
    event.perform = [target, key] { QTest::keyClick(target, key.key, key.modifiers); };
    return event;
}

// The weights add up to 100, but a choice that is not possible now is drawn again, which raises
// the share of the others. With the edit window not shown and the main window enabled, 71 remain
// if a key has a target, so a main button comes up in 24 of 71 draws. The loop ends because the
// choices 0, 1, 2 and 7 return in any state.
Planned_Event Session::Plan_Random()
{
    for (;;) {
        switch (random_.Weighted({24, 14, 16, 16, 9, 3, 12, 5, 1})) {
        case 0: return Plan_Main_Button();
        case 1: return Plan_Click(*options_buttons_[random_.Below(options_buttons_.size())]);
        case 2: return Plan_Typing(*main_boxes_[random_.Below(main_boxes_.size())]);
        case 3:
            if (Edit_Shown()) return Plan_Typing(*edit_boxes_[random_.Below(edit_boxes_.size())]);
            break;
        case 4:
            if (Edit_Shown()) return Plan_Edit_Button();
            break;
        case 5:
            if (Edit_Shown()) return Plan_Close_Box();
            break;
        case 6:
            if (std::optional<Planned_Event> key = Plan_Key()) return std::move(*key);
            break;
        case 7: return Plan_Click(Random_Control());
        default:
            // An enabled main window would really close and end the session early, so this choice
            // counts only while it is disabled.
            if (!window_->isEnabled()) return Plan_Main_Close_Refused();
            break;
        }
    }
}

void Session::Do(Planned_Event event)
{
    // The state is taken and the recorders emptied before the event, so that what they hold
    // afterwards belongs to this event alone.
    const Before before = Take_Before();
    written_.clear();
    changed_boxes_.clear();
    help_.contexts.clear();
    // Written and flushed before the event runs, so that after a crash the last line of the log
    // names the event that caused it.
    if (options_.trace_from >= 0 && index_ >= options_.trace_from) {
        std::fprintf(options_.log, "#%ld %s\n", index_, event.description.c_str());
        std::fflush(options_.log);
    }

    event.perform();
    QCoreApplication::processEvents();
    // processEvents leaves deleteLater requests waiting, so they are carried out here; otherwise
    // widgets already given up would still be there when the checks run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Has to come before the counting and the checks, which both use the event's final action.
    if (event.option_arrow) Resolve_Arrow(event, before);

    ++report_.events_by_kind[event.kind];
    ++report_.runs_by_action[std::string(Action_Name(event.action))];
    // Points to a parameter of this call and is therefore set back to null before it ends.
    current_ = &event;
    Check(event, before);
    Update_Digest(event);
    current_ = nullptr;
    ++index_;
}

// Leaves nothing pending: the Edit Values window closed by its close box,
// the main boxes applied and the clipboard empty, so that what stays in
// memory is what any quiet session holds.
void Session::Settle()
{
    // A hidden window cannot be closed by its close box, so it is shown once more through the main
    // window's button. Each later step is skipped after a failure.
    if (edit_state_ == Edit_State::Hidden) {
        Do(Plan_Click(*window_->findChild<QWidget*>(QStringLiteral("Command1")), "settle: show Edit Values"));
    }
    if (!Failed() && edit_state_ == Edit_State::Shown) {
        Planned_Event close = Plan_Close_Box();
        close.kind = "settle: close box of Edit Values";
        Do(std::move(close));
    }
    if (!Failed()) Do(Plan_Click(*window_->findChild<QWidget*>(QStringLiteral("Command3")), "settle: Apply"));
    QGuiApplication::clipboard()->clear();
    QCoreApplication::processEvents();
    // Free heap pages go back to the system, so that the reading counts
    // live memory rather than what the allocator keeps in reserve.
    Trim_Heap();
}

// Closing the main window ends the session and takes the Edit Values
// window, shown or hidden, with it.
void Session::Close_Main_Window()
{
    // A disabled main window refuses to close, so the edit window is cancelled first.
    if (main_disabled_) Do(Plan_Click(*edit_->findChild<QWidget*>(QStringLiteral("Command2")), "end: Cancel"));
    if (Failed()) return;
    // Becomes null by itself when the form is destroyed, which is what the check below relies on.
    const QPointer<Form2> edit = edit_;
    Planned_Event event;
    event.kind = "end: close box of the main window";
    event.description = "close box of Form1";
    current_ = &event;
    // Done without Do, so this step goes through neither Check nor the digest, and kind and index
    // are counted by hand below.
    window_->windowHandle()->close();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Expect(!window_->isVisible(), "the main window did not close");
    Expect(edit.isNull(), "the Edit Values window outlived the main window");
    ++report_.events_by_kind[event.kind];
    current_ = nullptr;
    ++index_;
}

// A failed expectation does not leave this method at once: the following stages ask Failed() and
// are skipped, while the clean-up and the report at the end still run.
Session_Report Session::Run()
{
    QElapsedTimer clock;
    clock.start();
    const Message_Filter filter;
    Message_Filter::others = 0;

    Expect(pool_.Corpus_Size() > 0, "no fuzz corpus under %s", SKYLOOM_FUZZ_CORPUS_DIR);
    Set_Up_Main_Window();
    window_->show();
    Expect(QTest::qWaitForWindowExposed(window_.get()), "the main window was never exposed");
    QCoreApplication::processEvents();
    Check_First_View();

    // From here on the dice follow the session's seed: reseed, then Restart
    // through its button so that the countdowns come from the seed too.
    State().Random.Seed(options_.seed * 0x9e3779b97f4a7c15ULL + 1);
    // Counts in index_ but not in random_events_, so events limits only the random ones.
    if (!Failed()) Do(Plan_Click(*window_->findChild<QWidget*>(QStringLiteral("Command5")), "set-up: Restart"));

    while (!Failed() && random_events_ < options_.events) {
        // Taken when the warm-up count is reached, before the next random event. random_events_
        // does not move here; a reading of zero or more marks the step as done, and the next pass
        // goes on with random events.
        if (options_.warm_up > 0 && random_events_ == options_.warm_up && report_.rss_after_warm_up_kb < 0) {
            Settle();
            report_.rss_after_warm_up_kb = Resident_Kb();
            std::tie(report_.heap_after_warm_up_kb, report_.blocks_after_warm_up_kb) = Heap_Kb();
            report_.widgets_after_warm_up = QApplication::allWidgets().size();
            continue;
        }
        Do(Plan_Random());
        ++random_events_;
        if (options_.progress_every > 0 && random_events_ % options_.progress_every == 0) {
            std::fprintf(options_.log, "monkey: %ld events, %.1f s, VmRSS %ld kB\n", index_,
                         static_cast<double>(clock.nsecsElapsed()) / 1e9, Resident_Kb());
            std::fflush(options_.log);
        }
    }
    if (!Failed() && options_.warm_up > 0) {
        // The same settling as after the warm-up, so that the two readings compare windows in the
        // same state.
        Settle();
        report_.rss_at_end_kb = Resident_Kb();
        std::tie(report_.heap_at_end_kb, report_.blocks_at_end_kb) = Heap_Kb();
        report_.widgets_at_end = QApplication::allWidgets().size();
    }
    if (!Failed()) Close_Main_Window();

    // Destroys the form while the message filter is still active, so warnings from its destruction
    // are counted as well.
    window_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Read only now, so that a failure while settling or closing also fails the session.
    report_.passed = !Failed();
    report_.failure = failure_;
    report_.events_run = index_;
    report_.seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    report_.toolkit_warnings = Message_Filter::others;
    if (Failed()) {
        // The replay asks for one event more than were done, because the loop must be entered
        // again to reach a failure in the settling after the warm-up: with a warm-up of 5 that
        // failed there, 6 is needed. The trace begins 20 events before the end, at 80 for an index
        // of 100, and never below 0.
        std::fprintf(options_.log,
                     "monkey: FAILED: %s\n"
                     "monkey: replay with: skyloom_monkey --seed %llu --events %ld%s%s --trace-from %ld\n",
                     failure_.c_str(), static_cast<unsigned long long>(options_.seed), random_events_ + 1,
                     options_.warm_up > 0 ? (" --warm-up " + std::to_string(options_.warm_up)).c_str() : "",
                     options_.huge_texts ? "" : " --without-huge-texts", std::max(0L, index_ - 20));
    }
    return report_;
}

Session_Report Run_Session(const Session_Options& options)
{
    // Each call builds a fresh session, so runs in one process share no counts or recorders of the
    // class's own objects.
    Session session(options);
    return session.Run();
}

void Print_Report(const Session_Options& options, const Session_Report& report, std::FILE* out)
{
    std::fprintf(out, "monkey: seed %llu: %s after %ld events in %.1f s\n",
                 static_cast<unsigned long long>(options.seed), report.passed ? "passed" : "FAILED", report.events_run,
                 report.seconds);
    std::fprintf(out, "monkey: events by kind:\n");
    for (const auto& [kind, count] : report.events_by_kind) std::fprintf(out, "  %8ld  %s\n", count, kind.c_str());
    std::fprintf(out, "monkey: what they ran:\n");
    for (const auto& [action, count] : report.runs_by_action) std::fprintf(out, "  %8ld  %s\n", count, action.c_str());
    std::fprintf(out, "monkey: other toolkit messages: %ld\n", report.toolkit_warnings);
    std::fprintf(out, "monkey: digest %016llx\n", static_cast<unsigned long long>(report.digest));
    // Printed only when both readings were taken; a session without a warm-up, or one that failed
    // before the end, leaves the block out.
    if (report.rss_after_warm_up_kb >= 0 && report.rss_at_end_kb >= 0) {
        // The growth is negative when the process held less memory at the end than after the
        // warm-up.
        std::fprintf(out, "monkey: VmRSS after warm-up (%ld events): %ld kB; at the end: %ld kB; growth: %ld kB\n",
                     options.warm_up, report.rss_after_warm_up_kb, report.rss_at_end_kb,
                     report.rss_at_end_kb - report.rss_after_warm_up_kb);
        std::fprintf(out,
                     "monkey: heap in use (of it in blocks of their own) after warm-up: %ld kB (%ld kB); "
                     "at the end: %ld kB (%ld kB); live widgets: %lld, then %lld\n",
                     report.heap_after_warm_up_kb, report.blocks_after_warm_up_kb, report.heap_at_end_kb,
                     report.blocks_at_end_kb, static_cast<long long>(report.widgets_after_warm_up),
                     static_cast<long long>(report.widgets_at_end));
    }
    if (!report.passed) std::fprintf(out, "monkey: %s\n", report.failure.c_str());
}

} // namespace skyloom::monkey
