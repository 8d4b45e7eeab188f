// What the monkey checks after each event: the writes against the event
// table, that nothing else changed, what the event's operation must have
// done, and the invariants the windows keep at all times. The monkey keeps
// its own account of the tables, the copied modifiers, the shown totals and
// words, and the Edit Values window's state, and compares the windows and
// the model with it.
#include <QAbstractButton>
#include <QApplication>
#include <cstdarg>
#include <cstdio>
#include <limits>

#include "model/numbers.h"
#include "tests/monkey/monkey_session_private.h"

namespace skyloom::monkey {

// Keeps the first failure: once the session has failed, later calls return at once, so the checks
// that follow a broken one cannot overwrite its message. A failed check does not stop its caller,
// and the format arguments are evaluated even when ok is true, so a caller must guard any pointer
// or index it uses in them or afterwards.
void Session::Expect(bool ok, const char* format, ...)
{
    if (ok || Failed()) return;
    // vsnprintf and snprintf cut the text to the buffer and end it with a null, so a very long box
    // text shortens the message rather than overrunning it.
    char what[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(what, sizeof what, format, arguments);
    va_end(arguments);
    char where[512];
    // current_ is null while the start-up view is checked, so both the description and the action
    // name need a stand-by text. The temporary string from Action_Name lives until this call
    // returns, which is long enough for %s.
    std::snprintf(where, sizeof where, "seed %llu, event #%ld (%s -> %s): ",
                  static_cast<unsigned long long>(options_.seed), index_,
                  current_ ? current_->description.c_str() : "start-up",
                  current_ ? std::string(Action_Name(current_->action)).c_str() : "Start_Up");
    failure_ = std::string(where) + what;
}

// Checks the windows before any event and fills the shown totals and words of the monkey's
// account. Check_Invariants compares the labels with that account, so it has to come last here.
void Session::Check_First_View()
{
    Expect(day_val_->text() == u"0", "Day_Val shows %s", Std(day_val_->text()).c_str());
    // With every value box at 10, these totals mean that the season and terrain modifiers in force
    // at start add up to -20, 1 and 1; for example 10 - 20 = -10 for the first quantity.
    const std::array<QString, 3> start_totals = {"-10", "11", "11"};
    for (std::size_t q = 0; q < 3; ++q) {
        Expect(words_[q]->text() == u"---", "%s shows %s at start", Std(words_[q]->objectName()).c_str(),
               Std(words_[q]->text()).c_str());
        Expect(totals_[q]->text() == start_totals[q], "%s shows %s at start", Std(totals_[q]->objectName()).c_str(),
               Std(totals_[q]->text()).c_str());
        Expect(main_boxes_[q]->text() == u"10", "%s shows %s at start", Entry_Boxes[q].name,
               Std(main_boxes_[q]->text()).c_str());
        // The first three boxes hold values and the next three the countdowns of the same
        // quantities. A countdown starts as a die roll, so one digit from 1 to 6 is all that fits.
        // The size test comes first so that at(0) is not reached for an empty text.
        const QString countdown = main_boxes_[q + 3]->text();
        Expect(countdown.size() == 1 && countdown.at(0) >= u'1' && countdown.at(0) <= u'6',
               "%s shows %s at start", Entry_Boxes[q + 3].name, Std(countdown).c_str());
        totals_text_[q] = start_totals[q];
        words_text_[q] = QStringLiteral("---");
    }
    Check_Invariants();
}

// Copies whatever the later checks compare against, so it must run before the event is delivered.
// Without an Edit Values window, edit_texts and edit_labels stay empty, and a check may index them
// only if the window existed before the event.
Before Session::Take_Before() const
{
    Before before;
    for (std::size_t b = 0; b < main_boxes_.size(); ++b) before.main_texts[b] = main_boxes_[b]->text();
    before.main_labels.reserve(main_labels_.size());
    for (const QLabel* label : main_labels_) before.main_labels.push_back(label->text());
    before.edit = edit_;
    if (edit_) {
        for (const QLineEdit* box : edit_boxes_) before.edit_texts.push_back(box->text());
        for (const QLabel* label : edit_labels_) before.edit_labels.push_back(label->text());
    }
    const Model_State& state = window_->State();
    before.change_in = state.Change_In;
    before.current_value = state.Current_Value;
    before.season_mod = state.Season_Mod;
    before.terrain_mod = state.Terrain_Mod;
    before.day = state.Day_Count;
    before.season_row = state.Season_Row;
    before.terrain_row = state.Terrain_Row;
    return before;
}

// Finds out what an arrow key did by looking at which option is on now and comparing it with the
// model's rows from before the event. If neither group moved, the event keeps its action. It must
// run before Check, which picks its expectations by action and row.
void Session::Resolve_Arrow(Planned_Event& event, const Before& before) const
{
    // Gives the position within the group, not within options_buttons_: with terrain starting at
    // button 12, a checked button 15 gives row 3. The result is -1 when no button of the group is
    // on.
    const auto on = [this](std::size_t first, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            if (options_buttons_[first + i]->isChecked()) return static_cast<int>(i);
        }
        return -1;
    };
    const int season = on(0, 12);
    const int terrain = on(12, 10);
    if (season != before.season_row) {
        event.action = Action::Select_Season;
        event.row = season;
    } else if (terrain != before.terrain_row) {
        event.action = Action::Select_Terrain;
        event.row = terrain;
    }
}

// Compares the recorded writes and the changed texts with what the event may touch, then lets
// Check_Action bring the account up to date, and last compares windows and model with that
// account.
void Session::Check(const Planned_Event& event, const Before& before)
{
    // The writes, in order, against the event table.
    std::array<bool, 3> current_value_changed{};
    // The writes of Next Day depend on which values moved, so each entry text in the model is
    // compared with the box text from before the event. For other actions the flags stay false.
    if (event.action == Action::Next_Day) {
        for (std::size_t q = 0; q < 3; ++q) {
            current_value_changed[q] = State().*Entry_Boxes[q].text != Std(before.main_texts[q]);
        }
    }
    // The lists are compared as they stand, so a control written twice, or two writes in the wrong
    // order, fails just as a missing write does.
    const QStringList expected = Expected_Writes(event.action, current_value_changed);
    QStringList written;
    for (const QWidget* control : written_) written << control->objectName();
    Expect(written == expected, "wrote [%s] where the event table lists [%s]", Std(written.join(u' ')).c_str(),
           Std(expected.join(u' ')).c_str());

    // No box changes but those the event writes or the user types into.
    for (QLineEdit* box : changed_boxes_) {
        // A written name excuses a box only in the main window. Boxes of the Edit Values window
        // may change when they are typed into, or on OK, which puts normalised text in them.
        const bool in_main = box->window() == window_.get();
        const bool allowed = (in_main && written.contains(box->objectName())) ||
                             (event.action == Action::Typing && box == event.typed_box) ||
                             (event.action == Action::Ok && !in_main && box->window() == before.edit);
        Expect(allowed, "the text of %s changed, though the event does not write it", Name_Of(*box).c_str());
    }
    // Labels are compared by value, so this also finds a change that was not recorded as a write.
    // The two lists share one order, and main_labels_ must not be rebuilt between the snapshot and
    // here.
    for (std::size_t i = 0; i < main_labels_.size(); ++i) {
        const QLabel* label = main_labels_[i];
        Expect(label->text() == before.main_labels[i] || written.contains(label->objectName()),
               "%s changed from %s to %s, though the event does not write it", Name_Of(*label).c_str(),
               Std(before.main_labels[i]).c_str(), Std(label->text()).c_str());
    }
    // The old label texts can be matched by index only if the same window was there before and
    // after. A window just created or just closed is skipped here.
    if (edit_ && before.edit == edit_) {
        for (std::size_t i = 0; i < edit_labels_.size(); ++i) {
            Expect(edit_labels_[i]->text() == before.edit_labels[i], "%s changed to %s",
                   Name_Of(*edit_labels_[i]).c_str(), Std(edit_labels_[i]->text()).c_str());
        }
    }

    // The order matters: Check_Action moves the account on to the state after the event, and
    // Check_Invariants would otherwise compare the windows with the state before it.
    Check_Action(event, before);
    Check_Invariants();
}

// Checks the result of one action and updates the account by the same rules. The account is worked
// out from the snapshot and its own tables where possible, so that a wrong model does not confirm
// itself.
void Session::Check_Action(const Planned_Event& event, const Before& before)
{
    Model_State& state = State();
    const bool numbers_may_change = event.action == Action::Next_Day || event.action == Action::Apply ||
                                    event.action == Action::Restart;
    if (!numbers_may_change) {
        Expect(state.Current_Value == before.current_value && state.Change_In == before.change_in &&
                   state.Day_Count == before.day,
               "the current values, countdowns or day changed");
    }

    switch (event.action) {
    case Action::Select_Season:
        Expect(state.Season_Row == event.row, "Season_Row is %d", state.Season_Row);
        season_row_ = event.row;
        // The modifier is a copy of the table row taken at this moment. A later OK changes the
        // tables but not this copy, which stays as it is until the next selection or Apply.
        season_mod_ = season_table_[static_cast<std::size_t>(event.row)];
        break;
    case Action::Select_Terrain:
        Expect(state.Terrain_Row == event.row, "Terrain_Row is %d", state.Terrain_Row);
        terrain_row_ = event.row;
        terrain_mod_ = terrain_table_[static_cast<std::size_t>(event.row)];
        break;
    case Action::Next_Day: Check_Next_Day(before); break;
    case Action::Apply: Check_Apply(before); break;
    case Action::Restart: Check_Restart(before); break;
    case Action::Edit_Values: Check_Edit_Values(before); break;
    case Action::Ok: Check_Ok(before); break;
    // Cancel leaves the typed texts in the hidden window and the account's tables untouched, so
    // boxes and tables may differ when the window is shown again.
    case Action::Cancel:
        for (std::size_t cell = 0; cell < edit_boxes_.size(); ++cell) {
            Expect(edit_boxes_[cell]->text() == before.edit_texts[cell], "Cancel changed %s",
                   Name_Of(*edit_boxes_[cell]).c_str());
        }
        edit_state_ = Edit_State::Hidden;
        main_disabled_ = false;
        break;
    case Action::Close_Box:
        Expect(window_->Edit_Window() == nullptr, "the main window still holds the closed Edit Values window");
        // before.edit turns null by itself when the window is destroyed, which makes it a test of
        // destruction and not just of the main window letting go.
        Expect(before.edit.isNull(), "the closed Edit Values window was not destroyed");
        // The stored label, control and box pointers belonged to the destroyed window, so they are
        // dropped here before Check_Invariants or the next snapshot can follow them. The next Edit
        // Values event then expects a new window.
        edit_ = nullptr;
        edit_labels_.clear();
        edit_controls_.clear();
        edit_boxes_ = {};
        edit_state_ = Edit_State::Not_Created;
        main_disabled_ = false;
        break;
    // Only noted here; Check_Invariants compares the list with the requests that were recorded and
    // then empties it.
    case Action::Main_Help: expected_help_.push_back(Main_Window_Help_Context); break;
    case Action::Edit_Help: expected_help_.push_back(Edit_Window_Help_Context); break;
    case Action::Typing:
        // typed_text is set only when the resulting text can be told in advance; without it, the
        // typing is held to the general checks alone.
        if (event.typed_text) {
            Expect(event.typed_box->text() == *event.typed_text, "%s holds %s instead of %s",
                   Name_Of(*event.typed_box).c_str(), Preview(event.typed_box->text()).c_str(),
                   Preview(*event.typed_text).c_str());
        }
        break;
    case Action::Nothing: break;
    }

    // OK is not in this list: it changes the tables, but the totals use the copied modifiers, so
    // they must stay as they are.
    if (numbers_may_change || event.action == Action::Select_Season || event.action == Action::Select_Terrain) {
        const Weather_Triple sums = Modified(state);
        for (const Quantity q : Quantities) {
            totals_text_[static_cast<std::size_t>(q)] = Qt_Text(Format_Number(Value(sums, q)));
        }
        // Restart blanks the words, while Next Day and Apply work them out from the new sums.
        // Selecting a season or terrain refreshes the totals but leaves the words, so a word may
        // lag behind its total.
        if (event.action == Action::Restart) {
            words_text_.fill(QStringLiteral("---"));
        } else if (numbers_may_change) {
            words_text_ = {Qt_Text(std::string(Expected_Temp_Word(sums.Temp))),
                           Qt_Text(std::string(Expected_Precip_Word(sums.Precip))),
                           Qt_Text(std::string(Expected_Wind_Word(sums.Wind)))};
        }
    }
}

// Follows each quantity through one day: the countdown, the stored value, the entry text and both
// boxes. The expected values come from the snapshot, as the dice rolls themselves are not known
// here.
void Session::Check_Next_Day(const Before& before)
{
    const Model_State& state = State();
    // The day stops at 32767, the largest 16-bit value, instead of wrapping round to a negative
    // day.
    const std::int16_t day_after =
        before.day == std::numeric_limits<std::int16_t>::max() ? before.day : static_cast<std::int16_t>(before.day + 1);
    Expect(state.Day_Count == day_after, "Day_Count went from %d to %d", before.day, state.Day_Count);
    Expect(state.Season_Mod == before.season_mod && state.Terrain_Mod == before.terrain_mod,
           "Next Day changed the copied modifiers");
    for (const Quantity quantity : Quantities) {
        const auto q = static_cast<std::size_t>(quantity);  // its boxes are q and q + 3
        const std::int64_t countdown = Value(before.change_in, quantity);
        const std::int64_t new_countdown = Value(state.Change_In, quantity);
        const std::int64_t change = Value(state.Current_Value, quantity) - Value(before.current_value, quantity);
        const std::string& value_text = state.*Entry_Boxes[q].text;
        const std::string before_text = Std(before.main_texts[q]);
        // A countdown above zero drops by one and the value rests, so 1 becomes 0 without a
        // change. The roll comes on the following day, when the countdown is found at zero or
        // below, and it also sets a new countdown of 1 to 6.
        if (countdown > 0) {
            Expect(new_countdown == countdown - 1 && change == 0, "%s: countdown %lld became %lld, value moved by %lld",
                   Entry_Boxes[q].name, static_cast<long long>(countdown), static_cast<long long>(new_countdown),
                   static_cast<long long>(change));
        } else {
            Expect(new_countdown >= 1 && new_countdown <= 6 && change >= -4 && change <= 4,
                   "%s: a roll gave countdown %lld and a change of %lld", Entry_Boxes[q].name,
                   static_cast<long long>(new_countdown), static_cast<long long>(change));
        }
        // The entry text may hold something typed but not applied, so it can differ from the
        // stored value. The change is added to the number in the text: with 10 stored, 7 typed and
        // a change of 2, the store goes to 12 and the text must read as 9.
        if (change == 0) {
            Expect(value_text == before_text, "%s: the entry text moved without a change", Entry_Boxes[q].name);
        } else if (const std::optional<double> typed = Parse_Strict(before_text)) {
            const std::optional<double> moved = Parse_Strict(value_text);
            Expect(moved && *moved == *typed + static_cast<double>(change), "%s: %s moved by %lld became %s",
                   Entry_Boxes[q].name, Preview(before.main_texts[q]).c_str(), static_cast<long long>(change),
                   value_text.c_str());
        } else {
            // Text that is no number shows the new stored value.
            Expect(value_text == Format_Number(Value(state.Current_Value, quantity)),
                   "%s: unreadable text became %s after a change", Entry_Boxes[q].name, value_text.c_str());
        }
        Expect(Std(main_boxes_[q]->text()) == value_text, "%s shows %s, its entry text is %s", Entry_Boxes[q].name,
               Preview(main_boxes_[q]->text()).c_str(), value_text.c_str());
        // Unlike the value box, the countdown box is expected to show the stored countdown each
        // day, whatever was typed there: with 3 stored and 99 typed but not applied, it must show
        // 2.
        Expect(main_boxes_[q + 3]->text() == Qt_Text(Format_Number(new_countdown)), "%s shows %s for countdown %lld",
               Entry_Boxes[q + 3].name, Preview(main_boxes_[q + 3]->text()).c_str(),
               static_cast<long long>(new_countdown));
    }
}

// Runs the six texts from before the event through Normalise_Entry with each box's own limits, and
// expects the box to show the resulting text and the model to store the resulting value.
void Session::Check_Apply(const Before& before)
{
    const Model_State& state = State();
    for (std::size_t b = 0; b < Entry_Boxes.size(); ++b) {
        const Entry_Box& entry = Entry_Boxes[b];
        const Normalised_Entry normalised = Normalise_Entry(Std(before.main_texts[b]), entry.low, entry.high);
        const QString shown = main_boxes_[b]->text();
        Expect(Std(shown) == normalised.text, "%s: Apply turned %s into %s, not %s", entry.name,
               Preview(before.main_texts[b]).c_str(), Preview(shown).c_str(), normalised.text.c_str());
        // Normalising the shown text again must give the same text, so that a second Apply without
        // typing changes nothing.
        Expect(Normalise_Entry(Std(shown), entry.low, entry.high).text == Std(shown),
               "%s shows %s, which is not a normalised text", entry.name, Preview(shown).c_str());
        // Boxes 0 to 2 are current values and 3 to 5 countdowns, both in Quantities order: box 4
        // is looked up in Change_In, at Quantities[1].
        const std::int64_t stored = Value(b < 3 ? state.Current_Value : state.Change_In, Quantities[b % 3]);
        Expect(stored == normalised.value, "%s: stored %lld, the box shows %s", entry.name,
               static_cast<long long>(stored), normalised.text.c_str());
    }
    Expect(state.Day_Count == before.day, "Apply changed the day");
    // Apply copies the selected rows again, which is how table edits committed by OK reach the
    // modifiers without a new selection. Check_Invariants then holds the model to these copies.
    season_mod_ = season_table_[static_cast<std::size_t>(season_row_)];
    terrain_mod_ = terrain_table_[static_cast<std::size_t>(terrain_row_)];
}

// Restart resets the values and rolls new countdowns, but keeps the day and the copied modifiers.
// Those modifiers are not refreshed from the tables, even if OK has changed the selected rows
// since they were copied.
void Session::Check_Restart(const Before& before)
{
    const Model_State& state = State();
    Expect(state.Current_Value == Weather_Triple{10, 10, 10}, "Restart left current values %lld %lld %d",
           static_cast<long long>(state.Current_Value.Temp), static_cast<long long>(state.Current_Value.Precip),
           state.Current_Value.Wind);
    Expect(state.Day_Count == before.day, "Restart changed the day");
    Expect(state.Season_Mod == before.season_mod && state.Terrain_Mod == before.terrain_mod,
           "Restart changed the copied modifiers");
    for (const Quantity quantity : Quantities) {
        const auto q = static_cast<std::size_t>(quantity);
        const std::int64_t countdown = Value(state.Change_In, quantity);
        Expect(countdown >= 1 && countdown <= 6, "Restart rolled a countdown of %lld", static_cast<long long>(countdown));
        Expect(main_boxes_[q]->text() == u"10", "%s shows %s after Restart", Entry_Boxes[q].name,
               Preview(main_boxes_[q]->text()).c_str());
        Expect(main_boxes_[q + 3]->text() == Qt_Text(Format_Number(countdown)), "%s shows %s after Restart",
               Entry_Boxes[q + 3].name, Preview(main_boxes_[q + 3]->text()).c_str());
    }
}

// What the event must do depends on the window's state in the account: create it from the tables,
// show the hidden one with its texts intact, or nothing if it is already shown.
void Session::Check_Edit_Values(const Before& before)
{
    switch (edit_state_) {
    case Edit_State::Not_Created: {
        Form2* created = window_->Edit_Window();
        Expect(created != nullptr, "no Edit Values window was created");
        // Expect only records the failure and returns, so the null window has to be caught here
        // before it is dereferenced.
        if (!created) return;
        // Must come before the loops below, which read the new window's boxes through edit_boxes_.
        Attach_Edit_Window(*created);
        // Cells run along the rows, terrain table first and season table after it, three to a row.
        // Counting from zero, the second quantity of terrain row 2 is cell 2 * 3 + 1 = 7.
        std::size_t cell = 0;
        for (const Weather_Triple& row : terrain_table_) {
            for (const Quantity q : Quantities) {
                Expect(Std(edit_boxes_[cell]->text()) == Format_Number(Value(row, q)), "new %s shows %s",
                       Name_Of(*edit_boxes_[cell]).c_str(), Preview(edit_boxes_[cell]->text()).c_str());
                ++cell;
            }
        }
        for (const Weather_Triple& row : season_table_) {
            for (const Quantity q : Quantities) {
                Expect(Std(edit_boxes_[cell]->text()) == Format_Number(Value(row, q)), "new %s shows %s",
                       Name_Of(*edit_boxes_[cell]).c_str(), Preview(edit_boxes_[cell]->text()).c_str());
                ++cell;
            }
        }
        edit_state_ = Edit_State::Shown;
        main_disabled_ = true;
        break;
    }
    case Edit_State::Hidden:
        Expect(window_->Edit_Window() == before.edit, "showing the hidden window again gave another window");
        // The texts must be those left at hiding, including any that Cancel did not commit; they
        // are not loaded from the tables again.
        for (std::size_t cell = 0; cell < edit_boxes_.size(); ++cell) {
            Expect(edit_boxes_[cell]->text() == before.edit_texts[cell], "showing the window again changed %s",
                   Name_Of(*edit_boxes_[cell]).c_str());
        }
        // main_disabled_ is left false here, unlike on creation, so Check_Invariants expects the
        // main window to stay enabled when the window is shown again.
        edit_state_ = Edit_State::Shown;
        break;
    case Edit_State::Shown: break;
    }
}

// Normalises each text from before the event, checks the box against it and stores the value in
// the account's tables. Check_Invariants then compares the model's tables with them. The copied
// modifiers stay untouched.
void Session::Check_Ok(const Before& before)
{
    std::size_t cell = 0;
    // cell is captured by reference and runs on from one call to the next, so the terrain table
    // must be committed before the season table to match the order of the boxes.
    const auto commit_rows = [&](auto& table) {
        for (Weather_Triple& row : table) {
            for (const Quantity q : Quantities) {
                const Normalised_Entry normalised = Normalise_Entry(Std(before.edit_texts[cell]), Value_Low, Value_High);
                const QString shown = edit_boxes_[cell]->text();
                Expect(Std(shown) == normalised.text, "OK turned %s in %s into %s, not %s",
                       Preview(before.edit_texts[cell]).c_str(), Name_Of(*edit_boxes_[cell]).c_str(),
                       Preview(shown).c_str(), normalised.text.c_str());
                Expect(Normalise_Entry(Std(shown), Value_Low, Value_High).text == Std(shown),
                       "%s shows %s, which is not a normalised text", Name_Of(*edit_boxes_[cell]).c_str(),
                       Preview(shown).c_str());
                Set_Value(row, q, normalised.value);
                ++cell;
            }
        }
    };
    commit_rows(terrain_table_);
    commit_rows(season_table_);
    edit_state_ = Edit_State::Hidden;
    main_disabled_ = false;
}

// Holds after start-up and after every checked event, whatever the action. It relies on the
// account being up to date, and it empties the expected help requests for the next event.
void Session::Check_Invariants()
{
    Form2* edit = window_->Edit_Window();
    switch (edit_state_) {
    case Edit_State::Not_Created:
        Expect(edit == nullptr, "an Edit Values window exists that should not");
        break;
    case Edit_State::Shown:
        Expect(edit != nullptr && edit == edit_ && edit->isVisible() && edit->isEnabled(),
               "the Edit Values window is not shown and enabled");
        break;
    case Edit_State::Hidden:
        Expect(edit != nullptr && edit == edit_ && edit->isHidden() && !edit->isEnabled(),
               "the Edit Values window is not hidden and disabled");
        break;
    }
    Expect(window_->isVisible(), "the main window is not shown");
    Expect(window_->isEnabled() == !main_disabled_, "the main window is %s", window_->isEnabled() ? "enabled" : "disabled");

    const Model_State& state = State();
    // Three sources must name the same row: the one button that is on, the account and the model.
    // Counting the buttons also finds a group with none or several on, where the last one found is
    // reported.
    const auto check_group = [this](std::size_t first, std::size_t count, int row, int model_row, const char* group) {
        int on = -1;
        int on_count = 0;
        for (std::size_t i = 0; i < count; ++i) {
            if (options_buttons_[first + i]->isChecked()) {
                on = static_cast<int>(i);
                ++on_count;
            }
        }
        Expect(on_count == 1 && on == row && model_row == row, "%s group: option %d on (%d in all), row %d, expected %d",
               group, on, on_count, model_row, row);
    };
    check_group(0, 12, season_row_, state.Season_Row, "season");
    check_group(12, 10, terrain_row_, state.Terrain_Row, "terrain");

    // Compared with the account's copies and not with the selected table rows, since those may
    // differ after OK until the next selection or Apply.
    Expect(state.Season_Mod == season_mod_ && state.Terrain_Mod == terrain_mod_,
           "the copied modifiers differ from the rows copied last");
    Expect(state.Terrain_Table == terrain_table_ && state.Season_Table == season_table_,
           "the tables differ from what OK committed");

    const Weather_Triple sums = Modified(state);
    for (const Quantity quantity : Quantities) {
        const auto q = static_cast<std::size_t>(quantity);
        const std::int64_t sum = Value(sums, quantity);
        // The label is compared with the account, and the account with a sum taken afresh from the
        // model. The second test fails if the sum moved in an event that should have left the
        // totals alone.
        Expect(totals_[q]->text() == totals_text_[q], "%s shows %s, expected %s", Name_Of(*totals_[q]).c_str(),
               Std(totals_[q]->text()).c_str(), Std(totals_text_[q]).c_str());
        Expect(totals_text_[q] == Qt_Text(Format_Number(sum)), "%s shows %s, but value plus modifiers is %lld",
               Name_Of(*totals_[q]).c_str(), Std(totals_text_[q]).c_str(), static_cast<long long>(sum));
        // The words are held only to the account and not to the current sum, because a selection
        // changes the sum without renewing them.
        Expect(words_[q]->text() == words_text_[q], "%s shows %s, expected %s", Name_Of(*words_[q]).c_str(),
               Std(words_[q]->text()).c_str(), Std(words_text_[q]).c_str());
    }
    Expect(day_val_->text() == Qt_Text(Format_Number(state.Day_Count)), "Day_Val shows %s for day %d",
           Std(day_val_->text()).c_str(), state.Day_Count);
    // The whole list of requests is compared, so help_.contexts must hold just this event's
    // requests. The empty test guards back(), as the arguments are evaluated even when the check
    // passes.
    Expect(help_.contexts == expected_help_, "help was asked for %zu times (context %d), expected %zu",
           help_.contexts.size(), help_.contexts.empty() ? 0 : help_.contexts.back(), expected_help_.size());
    expected_help_.clear();
}

// Folds the event and the shown texts into the digest so far, so the result depends on all earlier
// events and their order. Two runs that show the same texts for the same events from the same
// starting digest end with the same one.
void Session::Update_Digest(const Planned_Event& event)
{
    std::uint64_t digest = report_.digest ^ 0xcbf29ce484222325ULL;
    const auto mix = [&digest](QStringView text) {
        // At most 64 code units of a text are mixed in, which bounds the work for very long
        // entries. min keeps first() within the text, and the unsigned multiplication wraps round
        // harmlessly.
        for (QChar c : text.first(std::min<qsizetype>(text.size(), 64))) {
            digest = (digest ^ c.unicode()) * 0x100000001b3ULL;
        }
        // The full length is mixed in as well, so that long texts with the same first 64 units but
        // different lengths count as different, and neighbouring texts such as "1", "23" and "12",
        // "3" do not run together.
        digest = (digest ^ static_cast<std::uint64_t>(text.size())) * 0x100000001b3ULL;
    };
    mix(Qt_Text(event.description));
    for (const QLabel* label : totals_) mix(label->text());
    for (const QLabel* label : words_) mix(label->text());
    for (const QLineEdit* box : main_boxes_) mix(box->text());
    if (edit_) {
        for (const QLineEdit* box : edit_boxes_) mix(box->text());
    }
    report_.digest = digest;
}

} // namespace skyloom::monkey
