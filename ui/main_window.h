// Form1, the main window: the season and terrain choice, the five buttons
// and the read-out panel. It shows the one campaign, runs one model
// operation on it per click, and writes exactly the controls that operation
// set when the campaign says what changed.
#pragma once

#include <QAbstractButton>
#include <QKeySequence>
#include <optional>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <array>
#include <string>
#include <vector>

#include "campaign/campaign_document.h"
#include "model/state.h"
#include "ui/controls.h"
#include "ui/focus_ring.h"
#include "ui/help_launcher.h"

namespace skyloom {

class Announcer;
class Campaign_Actions;
class Form2;
class Option_Group;

class Form1 : public QWidget {
    Q_OBJECT

public:
    // Tells the whole weather again, from any control of either window.
    static inline const QKeySequence Hear_Again_Key{Qt::CTRL | Qt::Key_W};

    // Runs Start_Up and fills every bound control; the window is then ready
    // to be shown.
    explicit Form1(Help_Launcher& help);
    ~Form1() override;

    Model_State& State() { return document_->State(); }
    const Model_State& State() const { return document_->State(); }
    // The campaign the window shows: its state, log, history and file.
    Campaign_Document& Document() const { return *document_; }

    // The Edit Values window while it exists (shown or hidden); null before
    // its first opening and after its close box.
    Form2* Edit_Window() const;

    // The captions of the layout, each with its control's size, weight and
    // kind: what the face is chosen by, before any window exists.
    static std::vector<Caption_Box> Captions();

    // What the context menu and the shortcuts offer beside the two windows:
    // copying, the log, advancing, undo, campaign files and climates.
    Campaign_Actions& Actions() const { return *actions_; }

    // Brings the state's entry texts up to what the boxes hold now, as the
    // operation about to run reads them.
    void Read_Entry_Texts();
    // The day as one line to paste: "Day 12 (Winter (2), Mountains):
    // Temperature Cool. Precipitation None. Wind None." The date comes
    // first when there is a calendar, then the named conditions when they
    // are chosen; the degrees follow the temperature's word when a unit is,
    // and each total its word with Copy With Totals.
    QString Weather_Line() const;
    // "Conditions: Storm, Gale." when conditions are named and the day
    // shows any; else empty.
    QString Spoken_Conditions() const;
    // The read-out in words for a listener: "Day 4. Temperature Cool, -10.
    // Precipitation None, 13. Wind Breeze, 21."
    QString Spoken_Weather() const;
    // The date of the day shown, when the campaign has a calendar.
    std::optional<QString> Date_Text() const;
    // Says a sentence to a screen reader; every sentence of the window and
    // its additions goes through here.
    void Tell(const QString& sentence);

signals:
    // After each write of a bound control from the model, in the order of
    // the writes, so that a view of the window can follow them.
    void Control_Written(QWidget* control);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // One quantity's controls in the read-out panel, and the entry texts
    // its two boxes show.
    struct Quantity_Controls {
        QLabel* Form1::*caption;
        QLabel* Form1::*word;
        QLabel* Form1::*total;
        QLineEdit* Form1::*current_value;
        QLineEdit* Form1::*change_in;
        std::string Model_State::*current_value_text;
        std::string Model_State::*change_in_text;
    };

    static const Layout_Row<Form1> Layout[];
    // Temperature, Precipitation, Wind.
    static const Quantity_Controls Quantities[3];

    void Build(const Window_Fonts& fonts);

    void Edit_Values_Clicked();
    void Restart_Clicked();
    void Help_Clicked();
    void Apply_Clicked();
    void Next_Day_Clicked();
    void Season_Selected(int row);
    void Terrain_Selected(int row);
    void Edit_Window_Closed();

    void Write(QLabel* label, const std::string& text);
    void Write(QLineEdit* box, const std::string& text);
    // The one place the bound controls are written: after each change of
    // the campaign, exactly the controls that change set, in the order the
    // change shows them. `before` is the state the change started from.
    void Show_Change(Campaign_Document::Change change, const Model_State& before);
    QString Spoken_Quantity(const Quantity_Controls& q, const std::optional<QString>& degrees = std::nullopt) const;
    // The season and terrain, the weather, and what the six boxes hold.
    QString Whole_Weather() const;
    QString Spoken_Day_Change(const std::array<QString, 3>& before) const;
    // What "where am I" reads on a control that runs an operation, and
    // Tab reads with it: an option's place in its group and the other
    // group's choice, and the weather where it is news. The whole weather
    // is a key away from any control.
    QString Option_Description(QAbstractButton& option) const;
    QString Description_Of(QWidget& control) const;
    void Describe(QWidget& control);
    // After a click: a screen reader speaks the sentence, and the control
    // that ran the click describes the weather.
    void Speak_Weather(QWidget* control, const QString& spoken);
    void Speak_Selection(QAbstractButton* option);
    // The hear-again key, from either window.
    void Speak_Whole_Weather();
    // When the focus comes to a control that runs an operation, its
    // description is brought up to date: a screen reader reads it with the
    // control, and in its "where am I".
    void Focus_Changed(QWidget* now);

    Help_Launcher& help_;
    // The campaign; it goes after the additions, which run on it.
    std::unique_ptr<Campaign_Document> document_;

    Option_Group* season_group_ = nullptr;
    Option_Group* terrain_group_ = nullptr;
    Focus_Ring focus_ring_;

    // The controls the window reads and writes, filled by Build and named
    // after their objectNames.
    QGroupBox* frame1_ = nullptr;
    QGroupBox* frame2_ = nullptr;
    QPushButton* command1_ = nullptr;
    QPushButton* command5_ = nullptr;
    QPushButton* command6_ = nullptr;
    QPushButton* command3_ = nullptr;
    QPushButton* command4_ = nullptr;
    QLabel* day_ = nullptr;
    QLabel* temperature_ = nullptr;
    QLabel* precipitation_ = nullptr;
    QLabel* wind_ = nullptr;
    QLabel* day_val_ = nullptr;
    QLabel* temperature_val_ = nullptr;
    QLabel* precipitation_val_ = nullptr;
    QLabel* wind_val_ = nullptr;
    QLineEdit* temp_sv_ = nullptr;
    QLineEdit* precip_sv_ = nullptr;
    QLineEdit* wind_sv_ = nullptr;
    QLabel* temp_mod_ = nullptr;
    QLabel* precip_mod_ = nullptr;
    QLabel* wind_mod_ = nullptr;
    QLineEdit* temp_cv_ = nullptr;
    QLineEdit* precip_cv_ = nullptr;
    QLineEdit* wind_cv_ = nullptr;

    // The controls whose description is brought up to date as the focus
    // comes: Restart, Apply, Next Day and every option.
    std::vector<QWidget*> weather_speakers_;
    // The one of them whose description tells the weather as news, until
    // the focus leaves it.
    QPointer<QWidget> weather_news_;
    Announcer* announcer_ = nullptr;
    // What OK in the edit window made of the typed cells, told once the
    // focus is back in this window.
    QString pending_report_;
    QMetaObject::Connection focus_watch_;

    // The edit window has no parent widget: disabling this window must not
    // disable it. This window deletes it when it closes or is destroyed.
    QPointer<Form2> edit_window_;
    // One closed by its close box and waiting for its deferred delete.
    QPointer<Form2> closed_edit_window_;
    // Where the focus was when the edit window's creation disabled this one.
    QPointer<QWidget> focus_before_edit_;

    std::unique_ptr<Campaign_Actions> actions_;
};

} // namespace skyloom
