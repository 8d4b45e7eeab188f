// The monkey session's class and what its two files share: one chooses
// the events and does them (monkey_session.cpp), the other checks after each
// event what the windows show (monkey_checks.cpp).
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/entries.h"
#include "model/state.h"
#include "model/tables.h"
#include "tests/monkey/monkey_expect.h"
#include "tests/monkey/monkey_random.h"
#include "tests/monkey/monkey_session.h"
#include "tests/monkey/monkey_texts.h"
#include "tests/support/recording_help_launcher.h"
#include "ui/edit_window.h"
#include "ui/main_window.h"

class QAbstractButton;

namespace skyloom::monkey {

inline std::string Std(const QString& text) { return text.toStdString(); }
inline QString Qt_Text(const std::string& text) { return QString::fromStdString(text); }

// A text for a message: at most 24 characters, the others escaped.
std::string Preview(const QString& text);

enum class Edit_State { Not_Created, Shown, Hidden };

// The six boxes of the main window, with their entry texts and ranges.
struct Entry_Box {
    const char* name;
    std::string Model_State::*text;
    int low;
    int high;
};
inline const std::array<Entry_Box, 6> Entry_Boxes = {{
    {"Temp_SV", &Model_State::Temp_SV, Value_Low, Value_High},
    {"Precip_SV", &Model_State::Precip_SV, Value_Low, Value_High},
    {"Wind_SV", &Model_State::Wind_SV, Value_Low, Value_High},
    {"Temp_CV", &Model_State::Temp_CV, Countdown_Low, Countdown_High},
    {"Precip_CV", &Model_State::Precip_CV, Countdown_Low, Countdown_High},
    {"Wind_CV", &Model_State::Wind_CV, Countdown_Low, Countdown_High},
}};

struct Planned_Event {
    std::string kind;  // for the tally
    std::string description;
    Action action = Action::Nothing;
    int row = -1;
    QLineEdit* typed_box = nullptr;
    std::optional<QString> typed_text;  // what the typing must leave in the box, where that is known
    bool option_arrow = false;          // an arrow key on an option: resolved by the option now on
    std::function<void()> perform;
};

// What the windows and the model showed before an event.
struct Before {
    std::array<QString, 6> main_texts;
    std::vector<QString> main_labels;
    QPointer<Form2> edit;
    std::vector<QString> edit_texts;
    std::vector<QString> edit_labels;
    Weather_Triple change_in, current_value, season_mod, terrain_mod;
    std::int16_t day = 0;
    int season_row = 0;
    int terrain_row = 0;
};

class Session {
public:
    explicit Session(const Session_Options& options)
        : options_(options),
          random_(options.seed),
          pool_(QStringLiteral(SKYLOOM_FUZZ_CORPUS_DIR))
    {
    }

    Session_Report Run();

private:
    Model_State& State() { return window_->State(); }

    void Set_Up_Main_Window();
    void Attach_Edit_Window(Form2& edit);
    void Check_First_View();

    Planned_Event Plan_Random();
    Planned_Event Plan_Click(QWidget& control, const std::string& kind = {});
    Planned_Event Plan_Main_Button();
    Planned_Event Plan_Edit_Button();
    Planned_Event Plan_Typing(QLineEdit& box);
    std::optional<Planned_Event> Plan_Key();
    Planned_Event Plan_Close_Box();
    Planned_Event Plan_Main_Close_Refused();
    QWidget& Random_Control();

    void Do(Planned_Event event);
    Before Take_Before() const;
    void Resolve_Arrow(Planned_Event& event, const Before& before) const;
    void Check(const Planned_Event& event, const Before& before);
    void Check_Action(const Planned_Event& event, const Before& before);
    void Check_Next_Day(const Before& before);
    void Check_Apply(const Before& before);
    void Check_Restart(const Before& before);
    void Check_Edit_Values(const Before& before);
    void Check_Ok(const Before& before);
    void Check_Invariants();
    void Update_Digest(const Planned_Event& event);

    void Settle();
    void Close_Main_Window();

#ifdef __MINGW32__
    // mingw's vsnprintf is its own, C99's; plain printf there means msvcrt's.
    void Expect(bool ok, const char* format, ...) __attribute__((format(gnu_printf, 3, 4)));
#else
    void Expect(bool ok, const char* format, ...) __attribute__((format(printf, 3, 4)));
#endif
    bool Failed() const { return !failure_.empty(); }

    std::string Name_Of(const QWidget& control) const;
    int Option_Index(const QWidget& control) const;
    Action Action_Of(const QWidget& control, int& row) const;
    bool Edit_Shown() const { return edit_ && edit_->isVisible(); }

    Session_Options options_;
    Monkey_Random random_;
    Text_Pool pool_;
    testing::Recording_Help_Launcher help_;
    std::unique_ptr<Form1> window_;

    // The main window's controls.
    std::array<QAbstractButton*, 22> options_buttons_{};
    std::array<QLineEdit*, 6> main_boxes_{};
    std::array<QLabel*, 3> totals_{};
    std::array<QLabel*, 3> words_{};
    QLabel* day_val_ = nullptr;
    std::vector<QLabel*> main_labels_;
    std::vector<QWidget*> main_controls_;

    // The Edit Values window while it exists, and its controls.
    QPointer<Form2> edit_;
    std::array<QLineEdit*, Table_Cells> edit_boxes_{};
    std::vector<QLabel*> edit_labels_;
    std::vector<QWidget*> edit_controls_;

    // What the monkey expects the windows to show.
    Edit_State edit_state_ = Edit_State::Not_Created;
    bool main_disabled_ = false;
    std::array<QString, 3> totals_text_;
    std::array<QString, 3> words_text_;
    Terrain_Table_Type terrain_table_ = Default_Terrain_Table();
    Season_Table_Type season_table_ = Default_Season_Table();
    Weather_Triple season_mod_ = Default_Season_Table()[0];
    Weather_Triple terrain_mod_ = Default_Terrain_Table()[0];
    int season_row_ = 0;
    int terrain_row_ = 0;
    std::vector<int> expected_help_;

    // What the last event wrote and which boxes' texts it changed.
    std::vector<QWidget*> written_;
    std::vector<QLineEdit*> changed_boxes_;

    const Planned_Event* current_ = nullptr;
    std::string failure_;
    long index_ = 0;          // of the event being done; 0 is the set-up Restart
    long random_events_ = 0;  // of those, the ones drawn at random
    Session_Report report_;
};

} // namespace skyloom::monkey
