// The Edit Values window: the grid built from the tables' row names, and
// its lifecycle of OK, Cancel and the close box.
#include "ui/edit_window.h"

#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QWindow>
#include <algorithm>
#include <span>
#include <string>
#include <string_view>

#include "model/tables.h"
#include "ui/accessibility/accessibility.h"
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
    for (const Layout_Row<Form2>& row : Buttons) Make_Control(row, *this, fonts);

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
                // Read as "High Mountains Temp.", "Fall (3) Wind".
                const std::string spoken =
                    std::string(names.Name) + " " + std::string(Heading_Captions[column]);
                boxes_[cell] = qobject_cast<QLineEdit*>(Create_Control(
                    {box, Text_Box, texts[cell], {block.box_lefts[column], Row_Top(row), Box_Width, Box_Height}},
                    *this, fonts, {.name = spoken}));
                ++cell;
            }
        }
    }
}

void Form2::Fill(const Table_Texts& texts)
{
    for (std::size_t cell = 0; cell < texts.size(); ++cell) {
        boxes_[cell]->setText(QString::fromStdString(texts[cell]));
    }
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

void Form2::Ok_Clicked()
{
    Table_Texts texts;
    for (std::size_t cell = 0; cell < texts.size(); ++cell) texts[cell] = boxes_[cell]->text().toStdString();
    Fill(Commit_Tables(state_, texts));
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
    Show_Or_Hide(false);
    {
        // Of a window no longer shown, and enabled again before it is
        // shown to anyone: nothing a screen reader needs to hear.
        const Accessibility_Quiet quiet;
        setEnabled(false);
    }
    Activate_With_Token(main_window_, token);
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

} // namespace skyloom
