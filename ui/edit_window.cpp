// The Edit Values window: the grid built from the tables' row names, and
// its lifecycle of OK, Cancel and the close box.
#include "ui/edit_window.h"

#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStringList>
#include <QWindow>
#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/tables.h"
#include "ui/accessibility/accessibility.h"
#include "ui/main_window.h"
#include "ui/platform/window_activation.h"
#include "ui/platform/window_stacking.h"

namespace skyloom {
namespace {

using enum Control_Kind;

constexpr int Client_Width = 7290;
constexpr int Client_Height = 4845;
constexpr int Window_Left = 1320;
constexpr int Window_Top = 1935;

constexpr Qt::WindowFlags Edit_Window_Flags = Qt::Dialog | Qt::CustomizeWindowHint |
                                              Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                              Qt::WindowCloseButtonHint;

constexpr int Heading_Top = 120;
constexpr int Grid_Top = 480;
constexpr int Row_Pitch = 360;
constexpr int Label_Height = 255;
constexpr int Box_Width = 615;
constexpr int Box_Height = 285;

// Per column, Temp, Precip and Wind: the heading's caption and width, and the
// end of the boxes' names.
constexpr std::array<std::string_view, 3> Heading_Captions = {"Temp.", "Precip.", "Wind"};
constexpr std::array<int, 3> Heading_Widths = {615, 615, 735};
constexpr std::array<std::string_view, 3> Box_Suffixes = {"_Temp_Val", "_Precip_Val", "_Wind_Val"};

constexpr std::array<int, Terrain_Rows> Terrain_Label_Widths = {1335, 855, 855, 855, 855,
                                                                855,  855, 855, 1215, 1335};
constexpr std::array<int, Season_Rows> Season_Label_Widths = {855, 855, 855, 975, 855, 975,
                                                              975, 975, 975, 615, 735, 735};

// The terrain block fills the left half of the window, the season block the
// right half.
struct Grid_Block {
    std::string_view label_array;
    int label_left;
    std::array<int, 3> box_lefts;
    std::span<const Row_Names> rows;
    std::span<const int> label_widths;
};

const std::array<Grid_Block, 2> Blocks = {{
    {"Label1", 120, {1320, 2040, 2760}, Terrain_Names, Terrain_Label_Widths},
    {"Label2", 3840, {5160, 5880, 6600}, Season_Names, Season_Label_Widths},
}};

std::string Indexed_Name(std::string_view array, std::size_t index)
{
    return std::string(array) + "_" + std::to_string(index);
}

int Row_Top(std::size_t row) { return Grid_Top + Row_Pitch * static_cast<int>(row); }

constexpr std::size_t Grid_Rows = Terrain_Rows + Season_Rows;

// Up to this many corrections after OK are told cell by cell; more are
// told as a count, which the user can follow up box by box.
constexpr std::size_t Corrections_Told_One_By_One = 3;

} // namespace

constexpr Layout_Row<Form2> Form2::Buttons[] = {
    {.look = {"Command1", Push_Button, "OK", {120, 4320, 1095, 375}, Bold}, .into = &Form2::command1_,
     .on_click = &Form2::Ok_Clicked},
    {.look = {"Command2", Push_Button, "Cancel", {1320, 4320, 1095, 375}, Bold}, .into = &Form2::command2_,
     .on_click = &Form2::Cancel_Clicked},
    {.look = {"Command3", Push_Button, "Help", {2520, 4320, 1095, 375}, Bold}, .into = &Form2::command3_,
     .on_click = &Form2::Help_Clicked},
};

Form2::Form2(Model_State& state, QWidget& main_window, Help_Launcher& help)
    : QWidget(nullptr, Edit_Window_Flags), state_(state), main_window_(main_window), help_(help)
{
    {
        // A screen reader hears that the main window is disabled, but not
        // that each of its controls is: it would go through them all before
        // it spoke this window. While this window is open the main window
        // takes no focus (it hands it here), so nobody reads its controls.
        const Accessibility_Quiet quiet;
        main_window_.setEnabled(false);
    }
    QAccessible::State disabled;
    disabled.disabled = true;
    QAccessibleStateChangeEvent main_window_disabled(&main_window_, disabled);
    QAccessible::updateAccessibility(&main_window_disabled);
    // Everything below happens to a window no screen reader has seen yet.
    const Accessibility_Quiet quiet;
    announcer_ = new Announcer(*this);

    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Edit Values"));
    Set_Accessible_Role(*this, QAccessible::Dialog);
    // Closing this window never ends the program; the main window does.
    setAttribute(Qt::WA_QuitOnClose, false);
    const Window_Fonts fonts = Make_Window_Fonts();
    setFont(fonts.plain);
    setFixedSize(Pixel_Size(Client_Width, Client_Height));
    move(To_Pixels(Window_Left, Window_Top));

    // The boxes are created holding their texts: filled afterwards, each
    // would tell assistive technology of an edit, for a window no screen
    // reader has seen yet.
    Build(fonts, Table_Cell_Texts(state_));

    // Tab: the High Mountains row left to right, OK and Cancel, then every
    // other row top to bottom, each right to left, and Help last.
    for (std::size_t column = 0; column < 3; ++column) focus_ring_.Add(*boxes_[column]);
    focus_ring_.Add(*command1_);
    focus_ring_.Add(*command2_);
    for (std::size_t row = 1; row < Terrain_Rows + Season_Rows; ++row) {
        for (std::size_t column = 3; column-- > 0;) focus_ring_.Add(*boxes_[3 * row + column]);
    }
    focus_ring_.Add(*command3_);
    focus_ring_.Apply_Tab_Order();
    // The key that tells the weather again in the main window does here too.
    auto* hear_again = new QShortcut(Form1::Hear_Again_Key, this);
    hear_again->setContext(Qt::WindowShortcut);
    connect(hear_again, &QShortcut::activated, this, &Form2::Weather_Asked);
    boxes_[0]->setFocus(Qt::OtherFocusReason);
    last_box_ = boxes_[0];
    focus_watch_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (std::find(boxes_.begin(), boxes_.end(), now) != boxes_.end()) last_box_ = now;
    });

    // Stacked above and tied to the main window, and so kept out of the
    // taskbar, without being its child widget.
    create();
    if (QWindow* main_handle = main_window_.windowHandle()) windowHandle()->setTransientParent(main_handle);
    Keep_In_Front_While_Disabled(main_window_, *this);
}

Form2::~Form2()
{
    // QWidget's destructor still moves the focus, after this part is gone.
    disconnect(focus_watch_);
}

void Form2::Build(const Window_Fonts& fonts, const Table_Texts& texts)
{
    static_assert(Well_Formed<Form2>(Buttons), "a row of the Edit Values buttons cannot be built");
    for (const Layout_Row<Form2>& row : Buttons) Make_Control(row, *this, fonts)->installEventFilter(this);

    std::size_t cell = 0;
    for (std::size_t block_index = 0; block_index < Blocks.size(); ++block_index) {
        const Grid_Block& block = Blocks[block_index];
        for (std::size_t column = 0; column < 3; ++column) {
            const std::string name = Indexed_Name("Label" + std::to_string(3 + column), block_index);
            Create_Control({name, Label, Heading_Captions[column],
                            {block.box_lefts[column], Heading_Top, Heading_Widths[column], Label_Height}},
                           *this, fonts);
        }
        for (std::size_t row = 0; row < block.rows.size(); ++row) {
            const Row_Names& names = block.rows[row];
            const std::string label = Indexed_Name(block.label_array, row);
            Create_Control({label, Label, names.Name,
                            {block.label_left, Row_Top(row), block.label_widths[row], Label_Height}},
                           *this, fonts);
            for (std::size_t column = 0; column < 3; ++column) {
                const std::string box = std::string(names.Short_Name) + std::string(Box_Suffixes[column]);
                cell_captions_[cell] = Qt_Text(names.Name) + u' ' + Qt_Text(Heading_Captions[column]);
                // Read as "High Mountains, row 1 of 22, Temp.", "Fall (3), row 22 of
                // 22, Wind": the arrow keys move through the rows of both tables.
                const std::string spoken = std::string(names.Name) + ", row " + std::to_string(cell / 3 + 1) +
                                           " of " + std::to_string(Grid_Rows) + ", " +
                                           std::string(Heading_Captions[column]);
                // No unseen column caption, as the main window's boxes have:
                // a screen reader announcing the window looks through each,
                // and 66 of them cost a listener about 100 ms at every
                // opening. Reviewed line by line, a row reads its name and
                // then its values in the order of the headings' line.
                boxes_[cell] = qobject_cast<QLineEdit*>(Create_Control(
                    {box, Text_Box, texts[cell], {block.box_lefts[column], Row_Top(row), Box_Width, Box_Height}},
                    *this, fonts, {.name = spoken}));
                boxes_[cell]->installEventFilter(this);
                ++cell;
            }
        }
    }
}

// Set all anew and reported, the 66 boxes sent a screen reader 132 events
// at each OK, which it worked through before it spoke the main window.
void Form2::Show_Texts(const Table_Texts& texts)
{
    const Accessibility_Quiet quiet;
    for (std::size_t cell = 0; cell < texts.size(); ++cell) {
        const QString text = QString::fromStdString(texts[cell]);
        if (boxes_[cell]->text() != text) boxes_[cell]->setText(text);
    }
}

void Form2::Speak(const QString& sentence) { announcer_->Announce(sentence); }

QLineEdit* Form2::Box_Beside(std::size_t cell, const QKeyEvent& key) const
{
    if (key.modifiers() & ~Qt::KeypadModifier) return nullptr;
    const std::size_t row = cell / 3;
    const std::size_t column = cell % 3;
    const QLineEdit& box = *boxes_[cell];
    switch (key.key()) {
    case Qt::Key_Up: return row > 0 ? boxes_[cell - 3] : nullptr;
    case Qt::Key_Down: return row + 1 < Grid_Rows ? boxes_[cell + 3] : nullptr;
    case Qt::Key_Left:
        return column > 0 && box.cursorPosition() == 0 && !box.hasSelectedText() ? boxes_[cell - 1] : nullptr;
    case Qt::Key_Right:
        return column < 2 && box.cursorPosition() == box.text().size() ? boxes_[cell + 1] : nullptr;
    default: return nullptr;
    }
}

QWidget* Form2::Far_Move(QWidget& from, const QKeyEvent& key) const
{
    const Qt::KeyboardModifiers held = key.modifiers() & ~Qt::KeypadModifier;
    const auto found = std::find(boxes_.begin(), boxes_.end(), &from);
    const bool in_grid = found != boxes_.end();
    const std::size_t cell = in_grid ? static_cast<std::size_t>(found - boxes_.begin()) : 0;
    switch (key.key()) {
    case Qt::Key_F6:
        if (held & ~Qt::ShiftModifier) return nullptr;
        if (in_grid) return command1_;
        return last_box_ ? last_box_.data() : boxes_[0];
    case Qt::Key_Home: return held == Qt::ControlModifier ? boxes_.front() : nullptr;
    case Qt::Key_End: return held == Qt::ControlModifier ? boxes_.back() : nullptr;
    case Qt::Key_PageUp: return in_grid && held == Qt::NoModifier ? boxes_[cell % 3] : nullptr;
    case Qt::Key_PageDown:
        return in_grid && held == Qt::NoModifier ? boxes_[3 * (Grid_Rows - 1) + cell % 3] : nullptr;
    default: return nullptr;
    }
}

void Form2::Move_Focus(QWidget& from, QWidget& to)
{
    if (&to != &from) {
        to.setFocus(Qt::TabFocusReason);
        return;
    }
    // A focus that stays is not told again; the control is read as the
    // focus would read it.
    const auto* box = qobject_cast<QLineEdit*>(&to);
    Speak(box ? tr("%1, %2").arg(box->accessibleName(), box->text()) : to.accessibleName());
}

// The arrow keys move through the grid as the eye reads it: Up and Down to
// the same column of the row above or below, through both tables, and Left
// and Right, at either end of a box's text, to the box beside it. Up and
// Down select what the box holds, as Tab does; Left and Right go on
// walking the text from the end they come in at. The farther moves select
// as Tab does too.
bool Form2::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    const auto& key = static_cast<const QKeyEvent&>(*event);
    if (auto* control = qobject_cast<QWidget*>(watched); control && control->window() == this) {
        if (QWidget* to = Far_Move(*control, key)) {
            Move_Focus(*control, *to);
            return true;
        }
    }
    const auto found = std::find(boxes_.begin(), boxes_.end(), watched);
    if (found == boxes_.end()) return QWidget::eventFilter(watched, event);
    QLineEdit* next = Box_Beside(static_cast<std::size_t>(found - boxes_.begin()), key);
    if (!next) return QWidget::eventFilter(watched, event);
    switch (key.key()) {
    case Qt::Key_Left:
        next->setFocus(Qt::OtherFocusReason);
        next->end(false);
        break;
    case Qt::Key_Right:
        next->setFocus(Qt::OtherFocusReason);
        next->home(false);
        break;
    default: next->setFocus(Qt::TabFocusReason); break;
    }
    return true;
}

void Form2::Open()
{
    const bool was_shown = isVisible();
    Show_Or_Hide(true);
    {
        // Assistive technology was not told that the hidden window was
        // disabled, so it need not hear that it is enabled again.
        const Accessibility_Quiet quiet;
        setEnabled(true);
    }
    // Hiding and disabling the window moved its focus on from the button
    // that closed it; a window shown again has it where the user left it.
    if (last_box_ && focusWidget() != last_box_) last_box_->setFocus(Qt::OtherFocusReason);
    if (was_shown) raise();
    Activate_With_Token(*this, Activation_Token_From_Input_In(main_window_.windowHandle()));
}

Table_Texts Form2::Texts() const
{
    Table_Texts texts;
    for (std::size_t cell = 0; cell < texts.size(); ++cell) texts[cell] = boxes_[cell]->text().toStdString();
    return texts;
}

void Form2::Ok_Clicked()
{
    const Table_Texts texts = Texts();
    const Table_Texts committed = commit_ ? commit_(texts) : Commit_Tables(state_, texts);
    Show_Texts(committed);
    // The window hides at once: what a sighted user would see in the boxes
    // on the next opening, a listener hears now.
    std::vector<std::size_t> corrected;
    for (std::size_t cell = 0; cell < texts.size(); ++cell) {
        if (committed[cell] != texts[cell]) corrected.push_back(cell);
    }
    QString report;
    if (corrected.empty()) {
        report = QStringLiteral("Tables committed as typed.");
    } else {
        report = corrected.size() == 1 ? QStringLiteral("Tables committed, 1 cell changed from what was typed")
                                       : QStringLiteral("Tables committed, %1 cells changed from what was typed")
                                             .arg(corrected.size());
        if (corrected.size() <= Corrections_Told_One_By_One) {
            QStringList told;
            for (const std::size_t cell : corrected) {
                const QString typed = QString::fromStdString(texts[cell]);
                told << cell_captions_[cell] + u' ' + (typed.isEmpty() ? QStringLiteral("empty") : typed) +
                            QStringLiteral(" is now ") + QString::fromStdString(committed[cell]);
            }
            report += QStringLiteral(": ") + told.join(QStringLiteral(", "));
        }
        report += u'.';
    }
    report += QStringLiteral(" They reach the weather at the next Apply or choice of season or terrain.");
    emit Committed(report);
    Leave();
}

void Form2::Cancel_Clicked() { Leave(); }

void Form2::Help_Clicked() { help_.Show_Help(Edit_Window_Help_Context); }

// Every way out enables the main window before this one hides.
void Form2::Leave()
{
    // From the click or key in this window that closes it, made while it is
    // still shown.
    const QString token = Activation_Token_From_Input_In(windowHandle());
    main_window_.setEnabled(true);
    // Asked for while this window still has the focus, before it goes.
    Give_Focus_Back(main_window_, token);
    Show_Or_Hide(false);
    {
        // Of a window no longer shown, and enabled again before it is
        // shown to anyone: nothing a screen reader needs to hear.
        const Accessibility_Quiet quiet;
        setEnabled(false);
    }
}

void Form2::closeEvent(QCloseEvent* event)
{
    Leave();
    event->accept();
    emit Closed();
}

// Assistive technology hears that the window appears or goes, and not that
// each of its 97 controls does: a screen reader would go through all of
// them, one round trip each, before it spoke the window, and it reads the
// controls of a shown window as they are when it comes to them.
void Form2::Show_Or_Hide(bool shown)
{
    {
        const Accessibility_Quiet quiet;
        setVisible(shown);
    }
    QAccessibleEvent event(this, shown ? QAccessible::ObjectShow : QAccessible::ObjectHide);
    QAccessible::updateAccessibility(&event);
}

bool Form2::focusNextPrevChild(bool next)
{
    return focus_ring_.Move(focusWidget(), next);
}

std::vector<Caption_Box> Form2::Captions()
{
    std::vector<Caption_Box> captions;
    for (const Layout_Row<Form2>& item : Buttons) {
        captions.push_back({Qt_Text(item.look.caption), To_Pixels(item.look.place).size(),
                            (item.look.style & Bold) != 0, item.look.kind});
    }
    for (const Grid_Block& block : Blocks) {
        for (std::size_t column = 0; column < 3; ++column) {
            captions.push_back({Qt_Text(Heading_Captions[column]), Pixel_Size(Heading_Widths[column], Label_Height),
                                false, Label});
        }
        for (std::size_t row = 0; row < block.rows.size(); ++row) {
            captions.push_back(
                {Qt_Text(block.rows[row].Name), Pixel_Size(block.label_widths[row], Label_Height), false, Label});
        }
    }
    return captions;
}

} // namespace skyloom
