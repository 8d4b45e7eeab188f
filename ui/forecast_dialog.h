// The Forecast dialog: what the next days will bring while nothing else
// changes, one line a day, with a button that copies them. A screen reader
// reads the list as the dialog opens, its first day with it.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QListWidget;
class QPushButton;

namespace skyloom {

class Announcer;

class Forecast_Dialog final : public QDialog {
    Q_OBJECT

public:
    Forecast_Dialog(QWidget& parent, const QStringList& days);

    // The days, one line each, as Copy puts them on the clipboard.
    QString Text() const;
    QListWidget& Days() const { return *days_; }
    QPushButton& Copy_Button() const { return *copy_; }

signals:
    // After Copy, with what was copied.
    void Copied(const QString& text);

private:
    void Copy();

    QListWidget* days_ = nullptr;
    QPushButton* copy_ = nullptr;
    Announcer* announcer_ = nullptr;
};

} // namespace skyloom
