// The main window: its layout table, the binding of its boxes to the entry
// texts, and what each click runs and writes.
#include "ui/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QRadioButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStringList>
#include <algorithm>
#include <array>
#include <initializer_list>
#include <iterator>
#include <span>
#include <utility>

#include "model/entries.h"
#include "model/numbers.h"
#include "ui/accessibility/accessibility.h"
#include "ui/campaign_actions.h"
#include "ui/edit_window.h"
#include "ui/option_group.h"
#include "ui/weather_meaning.h"

namespace skyloom {
namespace {

using enum Control_Kind;

constexpr int Client_Width = 7335;
constexpr int Client_Height = 5280;
constexpr int Window_Left = 1200;
constexpr int Window_Top = 1575;

constexpr Qt::WindowFlags Main_Window_Flags =
    Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
    Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;

// The option that is on in a group.
QString Checked_Caption(const QButtonGroup& group)
{
    const QAbstractButton* on = group.checkedButton();
    return on ? on->text() : QString();
}

// What a descriptor label shows before the first roll: dashes on screen,
// words for a listener.
constexpr QStringView Undescribed_Shown = u"---";
constexpr QStringView Undescribed_Spoken = u"not yet described";

// A descriptor's word as it is said and copied: "---" is for the eye.
QString Word_In_Words(const QString& shown)
{
    return shown == Undescribed_Shown ? Undescribed_Spoken.toString() : shown;
}

} // namespace

// Frames come before the controls that stand in them.
constexpr Layout_Row<Form1> Form1::Layout[] = {
    {.look = {"Frame1", Frame, "Month/Season", {120, 120, 3615, 3975}}, .into = &Form1::frame1_},
    {.look = {"Frame2", Frame, "Terrain Type", {3840, 120, 3375, 2775}}, .into = &Form1::frame2_},

    {.look = {"Command1", Push_Button, "Edit Values...", {3840, 3000, 1695, 375}, Bold},
     .into = &Form1::command1_, .on_click = &Form1::Edit_Values_Clicked},
    {.look = {"Command5", Push_Button, "Restart", {5520, 3000, 1695, 375}, Bold},
     .into = &Form1::command5_, .on_click = &Form1::Restart_Clicked},
    {.look = {"Command6", Push_Button, "Help", {3840, 3360, 1695, 375}, Bold},
     .into = &Form1::command6_, .on_click = &Form1::Help_Clicked},
    {.look = {"Command3", Push_Button, "Apply", {5520, 3360, 1695, 375}, Bold},
     .into = &Form1::command3_, .on_click = &Form1::Apply_Clicked},
    {.look = {"Command4", Push_Button, "Next Day", {3840, 3720, 3375, 375}, Bold},
     .into = &Form1::command4_, .on_click = &Form1::Next_Day_Clicked},

    {.look = {"Option1", Option, "Winter (1)", {120, 240, 1815, 255}}, .frame = &Form1::frame1_, .table_row = 0},
    {.look = {"Option2", Option, "Winter (2)", {120, 480, 1815, 255}}, .frame = &Form1::frame1_, .table_row = 1},
    {.look = {"Option3", Option, "Winter (3)", {120, 720, 1815, 255}}, .frame = &Form1::frame1_, .table_row = 2},
    {.look = {"Option4", Option, "Spring (1)", {120, 1200, 1935, 255}}, .frame = &Form1::frame1_, .table_row = 3},
    {.look = {"Option5", Option, "Spring (2)", {120, 1440, 1935, 255}}, .frame = &Form1::frame1_, .table_row = 4},
    {.look = {"Option6", Option, "Spring (3)", {120, 1680, 1935, 255}}, .frame = &Form1::frame1_, .table_row = 5},
    {.look = {"Option7", Option, "Summer (1)", {120, 2160, 1935, 255}}, .frame = &Form1::frame1_, .table_row = 6},
    {.look = {"Option8", Option, "Summer (2)", {120, 2400, 1935, 255}}, .frame = &Form1::frame1_, .table_row = 7},
    {.look = {"Option9", Option, "Summer (3)", {120, 2640, 1935, 255}}, .frame = &Form1::frame1_, .table_row = 8},
    {.look = {"Option10", Option, "Fall (1)", {120, 3120, 1935, 255}}, .frame = &Form1::frame1_, .table_row = 9},
    {.look = {"Option11", Option, "Fall (2)", {120, 3360, 1935, 255}}, .frame = &Form1::frame1_, .table_row = 10},
    {.look = {"Option12", Option, "Fall (3)", {120, 3600, 1935, 255}}, .frame = &Form1::frame1_, .table_row = 11},

    {.look = {"Option13", Option, "High Mountains", {120, 240, 1695, 255}}, .frame = &Form1::frame2_, .table_row = 0},
    {.look = {"Option14", Option, "Mountains", {120, 480, 1575, 255}}, .frame = &Form1::frame2_, .table_row = 1},
    {.look = {"Option15", Option, "Hills", {120, 720, 1455, 255}}, .frame = &Form1::frame2_, .table_row = 2},
    {.look = {"Option16", Option, "Forest", {120, 960, 1575, 255}}, .frame = &Form1::frame2_, .table_row = 3},
    {.look = {"Option17", Option, "Plains", {120, 1200, 1695, 255}}, .frame = &Form1::frame2_, .table_row = 4},
    {.look = {"Option18", Option, "Swamp", {120, 1440, 1695, 255}}, .frame = &Form1::frame2_, .table_row = 5},
    {.look = {"Option19", Option, "Desert", {120, 1680, 1455, 255}}, .frame = &Form1::frame2_, .table_row = 6},
    {.look = {"Option20", Option, "Dunes", {120, 1920, 1215, 255}}, .frame = &Form1::frame2_, .table_row = 7},
    {.look = {"Option21", Option, "Shallow Water", {120, 2160, 1815, 255}}, .frame = &Form1::frame2_, .table_row = 8},
    {.look = {"Option22", Option, "Deep Water", {120, 2400, 1935, 255}}, .frame = &Form1::frame2_, .table_row = 9},

    {.look = {"Label1", Label, "Winter", {2040, 480, 1455, 255}, Bold}, .frame = &Form1::frame1_},
    {.look = {"Label2", Label, "Spring", {2040, 1440, 1455, 255}, Bold}, .frame = &Form1::frame1_},
    {.look = {"Label3", Label, "Summer", {2040, 2400, 1455, 255}, Bold}, .frame = &Form1::frame1_},
    {.look = {"Label4", Label, "Fall", {2040, 3360, 1455, 255}, Bold}, .frame = &Form1::frame1_},
    {.look = {"Line1", Line, "", {120, 1080, 3360, 0}}, .frame = &Form1::frame1_,
     .accessible = {.name = "Separator between Winter and Spring"}},
    {.look = {"Line2", Line, "", {120, 2040, 3360, 0}}, .frame = &Form1::frame1_,
     .accessible = {.name = "Separator between Spring and Summer"}},
    {.look = {"Line3", Line, "", {120, 3000, 3360, 0}}, .frame = &Form1::frame1_,
     .accessible = {.name = "Separator between Summer and Fall"}},

    {.look = {"Day", Label, "Day", {120, 4200, 1095, 255}, Bold | Right_Aligned}, .into = &Form1::day_},
    {.look = {"Temperature", Label, "Temperature", {120, 4440, 1095, 255}, Bold | Right_Aligned},
     .into = &Form1::temperature_},
    {.look = {"Precipitation", Label, "Precipitation", {120, 4680, 1095, 255}, Bold | Right_Aligned},
     .into = &Form1::precipitation_},
    {.look = {"Wind", Label, "Wind", {120, 4920, 1095, 255}, Bold | Right_Aligned}, .into = &Form1::wind_},

    // The read-outs and the boxes are read with their row's and column's
    // captions (Set_Accessible_Captions).
    {.look = {"Day_Val", Label, "", {1320, 4200, 1095, 255}}, .into = &Form1::day_val_,
     .accessible = {.row_caption = "Day"}},
    {.look = {"Temperature_Val", Label, "", {1320, 4440, 1335, 255}}, .into = &Form1::temperature_val_,
     .accessible = {.row_caption = "Temperature"}},
    {.look = {"Precipitation_Val", Label, "", {1320, 4680, 1335, 255}}, .into = &Form1::precipitation_val_,
     .accessible = {.row_caption = "Precipitation"}},
    {.look = {"Wind_Val", Label, "", {1320, 4920, 1215, 255}}, .into = &Form1::wind_val_,
     .accessible = {.row_caption = "Wind"}},

    {.look = {"Label9", Label, "Temperature", {2640, 4440, 1215, 255}, Bold}},
    {.look = {"Label14", Label, "Precipitation", {2640, 4680, 1215, 255}, Bold}},
    {.look = {"Label15", Label, "Wind", {3240, 4920, 495, 255}, Bold}},

    {.look = {"Label16", Label, "Current Value", {3840, 4200, 1335, 255}, Bold}},
    {.look = {"Temp_SV", Text_Box, "", {3840, 4440, 1215, 285}}, .into = &Form1::temp_sv_,
     .accessible = {.name = "Temperature Current Value", .column_caption = "Label16"}},
    {.look = {"Precip_SV", Text_Box, "", {3840, 4680, 1215, 285}}, .into = &Form1::precip_sv_,
     .accessible = {.name = "Precipitation Current Value", .column_caption = "Label16"}},
    {.look = {"Wind_SV", Text_Box, "", {3840, 4920, 1215, 285}}, .into = &Form1::wind_sv_,
     .accessible = {.name = "Wind Current Value", .column_caption = "Label16"}},

    {.look = {"Label5", Label, "Modified", {5160, 4200, 855, 255}, Bold}},
    {.look = {"Temp_Mod", Label, "", {5160, 4440, 855, 255}, Centred}, .into = &Form1::temp_mod_,
     .accessible = {.row_caption = "Temperature", .column_caption = "Label5"}},
    {.look = {"Precip_Mod", Label, "", {5160, 4680, 855, 255}, Centred}, .into = &Form1::precip_mod_,
     .accessible = {.row_caption = "Precipitation", .column_caption = "Label5"}},
    {.look = {"Wind_Mod", Label, "", {5160, 4920, 855, 255}, Centred}, .into = &Form1::wind_mod_,
     .accessible = {.row_caption = "Wind", .column_caption = "Label5"}},

    {.look = {"Label17", Label, "Change In", {6000, 4200, 1215, 255}, Bold}},
    {.look = {"Temp_CV", Text_Box, "", {6000, 4440, 1215, 285}}, .into = &Form1::temp_cv_,
     .accessible = {.name = "Temperature Change In", .column_caption = "Label17"}},
    {.look = {"Precip_CV", Text_Box, "", {6000, 4680, 1215, 285}}, .into = &Form1::precip_cv_,
     .accessible = {.name = "Precipitation Change In", .column_caption = "Label17"}},
    {.look = {"Wind_CV", Text_Box, "", {6000, 4920, 1215, 285}}, .into = &Form1::wind_cv_,
     .accessible = {.name = "Wind Change In", .column_caption = "Label17"}},
};

constexpr Form1::Quantity_Controls Form1::Quantities[3] = {
    {&Form1::temperature_, &Form1::temperature_val_, &Form1::temp_mod_, &Form1::temp_sv_, &Form1::temp_cv_,
     &Model_State::Temp_SV, &Model_State::Temp_CV},
    {&Form1::precipitation_, &Form1::precipitation_val_, &Form1::precip_mod_, &Form1::precip_sv_,
     &Form1::precip_cv_, &Model_State::Precip_SV, &Model_State::Precip_CV},
    {&Form1::wind_, &Form1::wind_val_, &Form1::wind_mod_, &Form1::wind_sv_, &Form1::wind_cv_,
     &Model_State::Wind_SV, &Model_State::Wind_CV},
};

Form1::Form1(Help_Launcher& help) : QWidget(nullptr, Main_Window_Flags), help_(help)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Skyloom"));
    Set_Accessible_Role(*this, QAccessible::Window);
    const Window_Fonts fonts = Make_Window_Fonts();
    setFont(fonts.plain);
    setFixedSize(Pixel_Size(Client_Width, Client_Height));
    move(To_Pixels(Window_Left, Window_Top));

    announcer_ = new Announcer(*this);
    season_group_ = new Option_Group(this, [this](int row) { Season_Selected(row); });
    terrain_group_ = new Option_Group(this, [this](int row) { Terrain_Selected(row); });
    Build(fonts);

    // The window opens with the first option of each group on; the load's
    // Start_Up selects the same rows.
    {
        const QSignalBlocker season_quiet(season_group_);
        const QSignalBlocker terrain_quiet(terrain_group_);
        season_group_->button(0)->setChecked(true);
        terrain_group_->button(0)->setChecked(true);
    }
    // Start_Up runs here, and the start's controls are written from it.
    document_ = std::make_unique<Campaign_Document>();
    connect(document_.get(), &Campaign_Document::State_Changed, this, &Form1::Show_Change);
    connect(document_.get(), &Campaign_Document::Tables_Replaced, this, [this](const Table_Texts& texts) {
        if (edit_window_) edit_window_->Show_Texts(texts);
    });
    document_->Set_Window_Part([this](Model_State&) -> std::optional<Table_Texts> {
        Read_Entry_Texts();
        if (edit_window_) return edit_window_->Texts();
        return std::nullopt;
    });
    Show_Change(Campaign_Document::Change::Started, State());
    actions_ = std::make_unique<Campaign_Actions>(*this, *document_);

    focus_ring_.Add(*season_group_);
    focus_ring_.Add(*terrain_group_);
    for (QWidget* stop : std::initializer_list<QWidget*>{command1_, command5_, command6_, command3_, command4_,
                                                       temp_sv_, precip_sv_, wind_sv_, temp_cv_, precip_cv_,
                                                       wind_cv_}) {
        focus_ring_.Add(*stop);
    }
    focus_ring_.Apply_Tab_Order();
    season_group_->button(0)->setFocus(Qt::OtherFocusReason);

    weather_speakers_ = {command5_, command3_, command4_};
    for (Option_Group* group : {season_group_, terrain_group_}) {
        for (QAbstractButton* option : group->buttons()) weather_speakers_.push_back(option);
    }
    weather_news_ = season_group_->button(0);
    for (QWidget* speaker : weather_speakers_) Describe(*speaker);
    // Ctrl+W, for weather, tells the whole weather again from any control:
    // no box binds it on any platform's keys (a box's own keys are the
    // editing ones: A, C, V, X, Y, Z, K, U, Insert and the arrows), and
    // it is none of the help keys.
    auto* hear_again = new QShortcut(Hear_Again_Key, this);
    hear_again->setContext(Qt::WindowShortcut);
    connect(hear_again, &QShortcut::activated, this, &Form1::Speak_Whole_Weather);
    // The first focus comes when the window is first activated.
    focus_watch_ =
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { Focus_Changed(now); });
}

Form1::~Form1()
{
    // QWidget's destructor still moves the focus, after this part is gone.
    disconnect(focus_watch_);
    delete edit_window_;
    delete closed_edit_window_;
    // A change still waiting is written from what the boxes hold now; the
    // window goes before the campaign.
    actions_.reset();
    document_->Finish_Writing();
    document_->Set_Window_Part({});
}

Form2* Form1::Edit_Window() const { return edit_window_; }

void Form1::Build(const Window_Fonts& fonts)
{
    static_assert(Well_Formed<Form1>(Layout), "a row of the main window's layout cannot be built");
    for (const Layout_Row<Form1>& row : Layout) {
        QWidget* control = Make_Control(row, *this, fonts);
        if (auto* option = qobject_cast<QRadioButton*>(control)) {
            Option_Group* group = row.frame == &Form1::frame1_ ? season_group_ : terrain_group_;
            group->addButton(option, row.table_row);
        }
    }
}

// The boxes are the entry texts: whatever they hold now is what the
// operation about to run reads.
void Form1::Read_Entry_Texts()
{
    Model_State& state = State();
    for (const Quantity_Controls& q : Quantities) {
        state.*q.current_value_text = (this->*q.current_value)->text().toStdString();
        state.*q.change_in_text = (this->*q.change_in)->text().toStdString();
    }
}

void Form1::Write(QLabel* label, const std::string& text)
{
    label->setText(QString::fromStdString(text));
    emit Control_Written(label);
}

void Form1::Write(QLineEdit* box, const std::string& text)
{
    box->setText(QString::fromStdString(text));
    emit Control_Written(box);
}

void Form1::Show_Change(Campaign_Document::Change change, const Model_State& before)
{
    // What each change writes, in order. A day rolled writes each
    // quantity's pair of boxes together, and leaves a current value the
    // roll did not change alone, with the user's cursor, selection and undo
    // history in its box.
    enum class Part { Day, Words, Current_Values, Change_Ins, Rolled_Boxes, Totals };
    using enum Part;
    static constexpr Part Start[] = {Day, Words, Change_Ins, Current_Values, Totals};
    static constexpr Part Roll[] = {Day, Rolled_Boxes, Totals, Words};
    static constexpr Part Advance[] = {Day, Current_Values, Change_Ins, Totals, Words};
    static constexpr Part Apply[] = {Current_Values, Change_Ins, Totals, Words};
    static constexpr Part Choice[] = {Totals};
    std::span<const Part> parts;
    switch (change) {
    case Campaign_Document::Change::Restored:
        // Both option groups as the state has them, running no selection.
        for (auto [group, row] :
             {std::pair{season_group_, State().Season_Row}, std::pair{terrain_group_, State().Terrain_Row}}) {
            const QSignalBlocker quiet(group);
            if (QAbstractButton* option = group->button(row)) option->setChecked(true);
        }
        parts = Start;
        break;
    case Campaign_Document::Change::Started: parts = Start; break;
    case Campaign_Document::Change::Rolled: parts = Roll; break;
    case Campaign_Document::Change::Advanced: parts = Advance; break;
    case Campaign_Document::Change::Applied: parts = Apply; break;
    case Campaign_Document::Change::Chosen: parts = Choice; break;
    case Campaign_Document::Change::Tables: break;
    }
    // A calendar the season follows moves the step with a day, or when
    // following is turned on: its option shows it, running no selection.
    if (change != Campaign_Document::Change::Restored && State().Season_Row != before.Season_Row) {
        const QSignalBlocker quiet(season_group_);
        if (QAbstractButton* option = season_group_->button(State().Season_Row)) option->setChecked(true);
    }
    const Model_State& state = State();
    for (const Part part : parts) {
        switch (part) {
        case Day: Write(day_val_, Format_Number(state.Day_Count)); break;
        case Words:
            Write(temperature_val_, state.Temperature_Val);
            Write(precipitation_val_, state.Precipitation_Val);
            Write(wind_val_, state.Wind_Val);
            break;
        case Current_Values:
            for (const Quantity_Controls& q : Quantities) Write(this->*q.current_value, state.*q.current_value_text);
            break;
        case Change_Ins:
            for (const Quantity_Controls& q : Quantities) Write(this->*q.change_in, state.*q.change_in_text);
            break;
        case Rolled_Boxes:
            for (const Quantity_Controls& q : Quantities) {
                if (state.*q.current_value_text != before.*q.current_value_text) {
                    Write(this->*q.current_value, state.*q.current_value_text);
                }
                Write(this->*q.change_in, state.*q.change_in_text);
            }
            break;
        case Totals: {
            const Weather_Triple modified = Modified(state);
            Write(temp_mod_, Format_Number(modified.Temp));
            Write(precip_mod_, Format_Number(modified.Precip));
            Write(wind_mod_, Format_Number(modified.Wind));
            break;
        }
        }
    }
}

QString Form1::Weather_Line() const
{
    const Display_Choices& display = document_->Display();
    const std::optional<QString> degrees = Degrees_Text(Entry_Of(State(), Log_Cause::Next_Day), display.Unit);
    QString line = tr("%1 %2 (%3, %4):")
                       .arg(day_->text(), day_val_->text(), Checked_Caption(*season_group_),
                            Checked_Caption(*terrain_group_));
    for (const Quantity_Controls& q : Quantities) {
        QString word = Word_In_Words((this->*q.word)->text());
        if (q.word == &Form1::temperature_val_ && degrees) word = tr("%1 (%2)").arg(word, *degrees);
        line += display.Copy_Totals ? tr(" %1 %2, %3.").arg((this->*q.caption)->text(), word, (this->*q.total)->text())
                                    : tr(" %1 %2.").arg((this->*q.caption)->text(), word);
    }
    if (display.Name_Conditions) {
        const QString names = Condition_Names(Conditions_On(State()));
        if (!names.isEmpty()) line = tr("%1. %2").arg(names, line);
    }
    if (const std::optional<QString> date = Date_Text()) return tr("%1: %2").arg(*date, line);
    return line;
}

QString Form1::Spoken_Conditions() const
{
    if (!document_->Display().Name_Conditions) return {};
    const QString names = Condition_Names(Conditions_On(State()));
    return names.isEmpty() ? QString() : tr("Conditions: %1.").arg(names);
}

std::optional<QString> Form1::Date_Text() const
{
    const std::optional<std::string> date = document_->Date_Of(State().Day_Count);
    if (!date) return std::nullopt;
    return QString::fromStdString(*date);
}

QString Form1::Spoken_Weather() const
{
    QString spoken = day_->text() + u' ' + day_val_->text() + u'.';
    for (const Quantity_Controls& q : Quantities) spoken += u' ' + Spoken_Quantity(q);
    return spoken;
}

// "Temperature Cool, -10."; with degrees, "Temperature Cool (-10 °C), -10."
QString Form1::Spoken_Quantity(const Quantity_Controls& q, const std::optional<QString>& degrees) const
{
    QString spoken_word = Word_In_Words((this->*q.word)->text());
    if (degrees) spoken_word = tr("%1 (%2)").arg(spoken_word, *degrees);
    return (this->*q.caption)->text() + u' ' + spoken_word + QStringLiteral(", ") + (this->*q.total)->text() + u'.';
}

QString Form1::Whole_Weather() const
{
    const Display_Choices& display = document_->Display();
    QString weather = Spoken_Weather();
    if (const std::optional<QString> degrees =
            Degrees_Text(Entry_Of(State(), Log_Cause::Next_Day), display.Unit)) {
        weather = day_->text() + u' ' + day_val_->text() + u'.';
        for (const Quantity_Controls& q : Quantities) {
            weather += u' ' + Spoken_Quantity(q, q.word == &Form1::temperature_val_ ? degrees : std::nullopt);
        }
    }
    if (display.Name_Conditions) {
        QStringList effects;
        for (const Condition* condition : Conditions_On(State())) effects << Condition_Effects(*condition);
        weather = tr("%1 %2").arg(weather, effects.isEmpty() ? tr("No named condition.") : effects.join(u' '));
    }
    QString spoken = Checked_Caption(*season_group_) + QStringLiteral(", ") + Checked_Caption(*terrain_group_) +
                     QStringLiteral(". ") + weather;
    QStringList current_values;
    QStringList change_ins;
    for (const Quantity_Controls& q : Quantities) {
        current_values << (this->*q.current_value)->text();
        change_ins << (this->*q.change_in)->text();
    }
    if (const std::optional<QString> date = Date_Text()) spoken = tr("%1. %2").arg(*date, spoken);
    return spoken + QStringLiteral(" Current values ") + current_values.join(QStringLiteral(", ")) +
           QStringLiteral(". Change in ") + change_ins.join(QStringLiteral(", ")) + QStringLiteral(" days.");
}

// The option's place in its group and the other group's choice.
QString Form1::Option_Description(QAbstractButton& option) const
{
    const QButtonGroup* group = option.group();
    const QButtonGroup& other = group == season_group_ ? *terrain_group_ : *season_group_;
    return tr("%1 of %2. %3.").arg(group->id(&option) + 1).arg(group->buttons().size()).arg(Checked_Caption(other));
}

// The weather is read with a control only where it is news: the first
// focus, which gives season, terrain and weather in one, and the option an
// arrow key has just turned on. Every other Tab stop leaves it out; the
// hear-again key gives it from anywhere.
QString Form1::Description_Of(QWidget& control) const
{
    const bool news = &control == weather_news_;
    QString description;
    if (auto* option = qobject_cast<QRadioButton*>(&control)) description = Option_Description(*option);
    if (!news) return description;
    return description.isEmpty() ? Spoken_Weather() : tr("%1 %2").arg(description, Spoken_Weather());
}

void Form1::Describe(QWidget& control) { control.setAccessibleDescription(Description_Of(control)); }

void Form1::Speak_Weather(QWidget* control, const QString& spoken)
{
    Describe(*control);
    Tell(spoken);
}

void Form1::Tell(const QString& sentence) { announcer_->Announce(sentence); }

void Form1::Focus_Changed(QWidget* now)
{
    // The weather is news to the first focus only: once the focus has been
    // in another window, such as a dialog whose result was announced, the
    // control it comes back to is read without it.
    if (now && now->window() != this && weather_news_) Describe(*std::exchange(weather_news_, nullptr));
    if (!now || now->window() != this) return;
    if (weather_news_ && weather_news_ != now) Describe(*std::exchange(weather_news_, nullptr));
    if (!pending_report_.isEmpty()) {
        // Spoken after the focus the window was given back, which a screen
        // reader speaks first and which would cut a sentence told before it.
        QMetaObject::invokeMethod(
            this, [this] { Tell(std::exchange(pending_report_, QString())); },
            Qt::QueuedConnection);
    }
    if (std::find(weather_speakers_.begin(), weather_speakers_.end(), now) != weather_speakers_.end()) Describe(*now);
}

// Arrow keys turn an option on before they move the focus to it, and a
// screen reader reads the option with its description when the focus
// arrives: announced as well, the weather would come twice, and before the
// option's name. Space, or a click, on the option that has the focus moves
// nothing, and then the weather is announced.
void Form1::Speak_Selection(QAbstractButton* option)
{
    if (option->hasFocus()) {
        Speak_Weather(option, Spoken_Weather());
    } else {
        weather_news_ = option;
        Describe(*option);
    }
}

void Form1::Season_Selected(int row)
{
    Read_Entry_Texts();
    document_->Choose_Season(row);
    Speak_Selection(season_group_->button(row));
}

void Form1::Terrain_Selected(int row)
{
    Read_Entry_Texts();
    document_->Run(Terrain_Names[static_cast<std::size_t>(row)].Name, Log_Cause::Choice,
                   Campaign_Document::Change::Chosen, [&] { Select_Terrain(State(), row); });
    Speak_Selection(terrain_group_->button(row));
}

// "Day 2. Wind None, 14.": the day, and each quantity whose word or total
// changed; "Day 2, no change." when none did.
QString Form1::Spoken_Day_Change(const std::array<QString, 3>& before) const
{
    QString changed;
    for (std::size_t q = 0; q < std::size(Quantities); ++q) {
        const QString now = Spoken_Quantity(Quantities[q]);
        if (now != before[q]) changed += u' ' + now;
    }
    const QString day = day_->text() + u' ' + day_val_->text();
    const QString spoken = changed.isEmpty() ? day + QStringLiteral(", no change.") : day + u'.' + changed;
    // Under a calendar the new day's date comes first, as Ctrl+W gives it.
    if (const std::optional<QString> date = Date_Text()) return tr("%1. %2").arg(*date, spoken);
    return spoken;
}

void Form1::Next_Day_Clicked()
{
    Read_Entry_Texts();
    std::array<QString, std::size(Quantities)> spoken_before;
    for (std::size_t q = 0; q < spoken_before.size(); ++q) spoken_before[q] = Spoken_Quantity(Quantities[q]);
    // The day counter advances with each Next Day, and is shown first.
    document_->Next_Day();
    const QString changed = Spoken_Day_Change(spoken_before);
    const QString conditions = Spoken_Conditions();
    Speak_Weather(command4_, conditions.isEmpty() ? changed : tr("%1 %2").arg(changed, conditions));
}

void Form1::Apply_Clicked()
{
    Read_Entry_Texts();
    std::vector<std::pair<QLineEdit*, QString>> typed;
    for (const Quantity_Controls& q : Quantities) {
        for (QLineEdit* box : {this->*q.current_value, this->*q.change_in}) typed.emplace_back(box, box->text());
    }
    document_->Run("Apply", Log_Cause::Apply, Campaign_Document::Change::Applied, [&] { Apply(State()); });
    // What the eye sees in the boxes after Apply, the ear hears: each box
    // whose text Apply corrected, before the weather.
    QString corrected;
    for (const auto& [box, text] : typed) {
        if (box->text() == text) continue;
        corrected += box->accessibleName() + u' ' + (text.isEmpty() ? QStringLiteral("empty") : text) +
                     QStringLiteral(" is now ") + box->text() + QStringLiteral(". ");
    }
    Speak_Weather(command3_, corrected + Spoken_Weather());
}

void Form1::Restart_Clicked()
{
    Read_Entry_Texts();
    document_->Run("Restart", Log_Cause::Restart, Campaign_Document::Change::Started, [&] { Restart(State()); });
    Speak_Weather(command5_, Spoken_Weather());
}

void Form1::Speak_Whole_Weather() { Tell(Whole_Weather()); }

void Form1::Help_Clicked() { help_.Show_Help(Main_Window_Help_Context); }

void Form1::Edit_Values_Clicked()
{
    if (!edit_window_) {
        focus_before_edit_ = focusWidget();
        // Creating the window disables this one and fills its boxes.
        edit_window_ = new Form2(State(), *this, help_);
        edit_window_->Set_Committer(
            [this](const Table_Texts& texts) { return document_->Commit_Edit_Values(texts); });
        connect(edit_window_, &Form2::Closed, this, &Form1::Edit_Window_Closed);
        connect(edit_window_, &Form2::Committed, this, [this](const QString& report) { pending_report_ = report; });
        connect(edit_window_, &Form2::Weather_Asked, this, [this] { edit_window_->Speak(Whole_Weather()); });
    }
    edit_window_->Open();
}

void Form1::Edit_Window_Closed()
{
    // The window is inside its own close event: it is deleted once that
    // event is over. The next "Edit Values..." creates a new one.
    delete closed_edit_window_;
    closed_edit_window_ = edit_window_;
    edit_window_ = nullptr;
    if (closed_edit_window_) closed_edit_window_->deleteLater();
}

void Form1::closeEvent(QCloseEvent* event)
{
    // While the edit window's creation has it disabled, the window cannot
    // be closed.
    if (!isEnabled()) {
        event->ignore();
        return;
    }
    // The edit window ends with this one, shown or hidden, committing
    // nothing, and so does the log window; with no window left the event
    // loop ends. A campaign being kept gets its last change written.
    delete edit_window_;
    actions_->Main_Window_Closing();
    event->accept();
}

void Form1::changeEvent(QEvent* event)
{
    // Disabling took the focus away; give it back where it was.
    if (event->type() == QEvent::EnabledChange && isEnabled() && !focusWidget() && focus_before_edit_) {
        focus_before_edit_->setFocus(Qt::OtherFocusReason);
    }
    QWidget::changeEvent(event);
}

// A right-click outside the boxes (they have menus of their own), or the
// Menu key where the window system turns it into this event.
void Form1::contextMenuEvent(QContextMenuEvent* event)
{
    actions_->Popup_Menu(event->reason() == QContextMenuEvent::Mouse ? event->globalPos()
                                                                     : actions_->Keyboard_Menu_Position());
    event->accept();
}

bool Form1::focusNextPrevChild(bool next)
{
    return focus_ring_.Move(focusWidget(), next);
}

std::vector<Caption_Box> Form1::Captions()
{
    std::vector<Caption_Box> captions;
    for (const Layout_Row<Form1>& item : Layout) {
        const Control_Look& look = item.look;
        if (look.caption.empty() || look.kind == Control_Kind::Text_Box) continue;
        captions.push_back({Qt_Text(look.caption), To_Pixels(look.place).size(), (look.style & Bold) != 0, look.kind});
    }
    return captions;
}

} // namespace skyloom
