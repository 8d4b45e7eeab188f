// What the main window offers beside its buttons, each from its context
// menu and by a shortcut: copy today's weather, the weather log, advance
// several days, undo and redo, campaign files and climates. It runs them on
// the window's campaign and tells the user what came of each.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "campaign/campaign.h"
#include "campaign/campaign_document.h"
#include "model/climates.h"
#include "model/history.h"
#include "model/weather_log.h"
#include "ui/campaign_dialogs.h"
#include "ui/recent_campaigns.h"

class QAction;
class QLockFile;
class QMenu;

namespace skyloom {

class Calendar_Actions;
class Choice_Actions;
class Campaign_Keeper;
class Form1;
class Log_Window;

class Campaign_Actions final : public QObject {
    Q_OBJECT

public:
    // Gives the window its shortcuts. The menu and the log window are made
    // when first asked for.
    Campaign_Actions(Form1& window, Campaign_Document& document);
    ~Campaign_Actions() override;

    // The context menu at a place on the screen; where it opens from the
    // keyboard.
    void Popup_Menu(QPoint global_position);
    QPoint Keyboard_Menu_Position() const;
    void Main_Window_Closing();

    // The additions, as the menu and the shortcuts run them.
    void Copy_Weather();
    void Show_Log();
    void Advance(int days);
    void Advance_Week();
    void Ask_And_Advance();
    void Undo();
    void Redo();
    void Ask_And_Open();
    // The campaign opened or saved last, as the first of Open Recent.
    void Open_Most_Recent();
    void Save();
    void Ask_And_Save_As();
    void Choose_Climate(const Climate& climate);
    // Give whether the file was opened or written. Save_File writes before
    // it returns; Ctrl+S and Save As write on the keeper's thread.
    bool Open_File(const QString& path);
    bool Save_File(const QString& path);
    // Starts writing the campaign to `path`; the outcome is told when the
    // file is written.
    void Start_Saving(const QString& path);

    const Weather_Log& Log() const { return document_.Log(); }
    const History& Steps() const { return document_.Steps(); }
    // The campaign as the windows show it now.
    Campaign Snapshot() const;
    // Null until first asked for.
    QMenu* Menu() const;
    Log_Window* Log_Window_Made() const;
    Calendar_Actions& Calendar() const { return *calendar_; }
    Choice_Actions& Choices() const { return *choices_; }
    // The file being kept up to date, or empty.
    QString Campaign_Path() const;
    // Writes a change still waiting for the file.
    void Finish_Writing();
    // Other dialogs (the tests' scripted ones); a log window made with the
    // old ones goes.
    void Set_Dialogs(std::unique_ptr<Campaign_Dialogs> dialogs);

private:
    QAction* Add_Action(const QString& text, const QList<QKeySequence>& keys, void (Campaign_Actions::*run)());
    QMenu& Make_Menu();
    void Fill_Recent_Menu();
    void Remember(const QString& path);
    void Open_Menu_From_Keyboard();
    void Walk(std::string_view (History::*label_of)() const, bool (Campaign_Document::*walk)(),
              const QString& nothing, const QString& done);
    void Update_Undo_Texts();
    void Tell(const QString& sentence);
    void Refuse(const QString& title, const QString& reason);
    Campaign_Keeper& Keeper();
    // The lock of the file a save goes to, unless the file is kept now:
    // false, with the user told, when another program keeps it.
    bool Lock_For_Save(const QString& path, std::unique_ptr<QLockFile>& lock);
    void Saved(const QString& path, const std::optional<QString>& failure);
    void Changed_Elsewhere(const QString& path);

    Form1& window_;
    Campaign_Document& document_;
    Recent_Campaigns recent_;
    std::unique_ptr<Campaign_Dialogs> dialogs_;

    QAction* copy_ = nullptr;
    QAction* log_action_ = nullptr;
    QAction* advance_week_ = nullptr;
    QAction* advance_days_ = nullptr;
    QAction* undo_ = nullptr;
    QAction* redo_ = nullptr;
    QAction* open_ = nullptr;
    QAction* save_ = nullptr;
    QAction* save_as_ = nullptr;
    QAction* open_most_recent_ = nullptr;
    QMenu* recent_menu_ = nullptr;
    std::vector<QAction*> climate_actions_;
    Calendar_Actions* calendar_ = nullptr;
    Choice_Actions* choices_ = nullptr;
    QPointer<QMenu> menu_;
    QPointer<Log_Window> log_window_;
};

} // namespace skyloom
