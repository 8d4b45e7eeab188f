// What a screen reader hears: every control of both windows has a role and
// a name, and the read-outs say what they are.
#include <QAccessible>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "tests/ui/ui_test_support.h"
#include "ui/edit_window.h"
#include "ui/main_window.h"

using namespace skyloom;
using namespace skyloom::testing;

Q_DECLARE_METATYPE(QAccessible::Role)

class Accessibility_Test : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<Recording_Help_Launcher> help_;
    std::unique_ptr<Form1> window_;

    QWidget* Window(const QString& which)
    {
        if (which == "Form1") return window_.get();
        if (!window_->Edit_Window()) {
            QTest::mouseClick(window_->findChild<QPushButton*>("Command1"), Qt::LeftButton);
        }
        return window_->Edit_Window();
    }

private slots:
    void init()
    {
        Open_Main_Window(help_, window_);
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }
    void cleanup()
    {
        Close_Main_Window(help_, window_);
    }

    void Controls_read_by_role_name_and_description_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QAccessible::Role>("role");
        QTest::addColumn<QString>("spoken");
        QTest::addColumn<QString>("description");
        QTest::newRow("main window") << "Form1" << "" << QAccessible::Window << "Skyloom" << "";
        QTest::newRow("season frame") << "Form1" << "Frame1" << QAccessible::Grouping << "Month/Season" << "";
        QTest::newRow("terrain frame") << "Form1" << "Frame2" << QAccessible::Grouping << "Terrain Type" << "";
        QTest::newRow("season option") << "Form1" << "Option8" << QAccessible::RadioButton << "Summer (2)" << "";
        QTest::newRow("terrain option") << "Form1" << "Option21" << QAccessible::RadioButton << "Shallow Water"
                                        << "";
        QTest::newRow("button") << "Form1" << "Command1" << QAccessible::Button << "Edit Values..." << "";
        QTest::newRow("Next Day") << "Form1" << "Command4" << QAccessible::Button << "Next Day" << "";
        QTest::newRow("season heading") << "Form1" << "Label3" << QAccessible::StaticText << "Summer" << "";
        QTest::newRow("line") << "Form1" << "Line2" << QAccessible::Separator
                              << "Separator between Spring and Summer" << "";
        QTest::newRow("row name") << "Form1" << "Precipitation" << QAccessible::StaticText << "Precipitation"
                                  << "";
        QTest::newRow("day") << "Form1" << "Day_Val" << QAccessible::StaticText << "0" << "Day";
        QTest::newRow("descriptor") << "Form1" << "Temperature_Val" << QAccessible::StaticText << "---"
                                    << "Temperature, descriptor";
        QTest::newRow("total") << "Form1" << "Wind_Mod" << QAccessible::StaticText << "11"
                               << "Wind, Modified total";
        QTest::newRow("current value box") << "Form1" << "Temp_SV" << QAccessible::EditableText
                                           << "Temperature Current Value" << "";
        QTest::newRow("change in box") << "Form1" << "Wind_CV" << QAccessible::EditableText << "Wind Change In"
                                       << "";
        QTest::newRow("edit window") << "Form2" << "" << QAccessible::Dialog << "Edit Values" << "";
        QTest::newRow("first cell") << "Form2" << "High_Mtn_Temp_Val" << QAccessible::EditableText
                                    << "High Mountains Temp." << "";
        QTest::newRow("last cell") << "Form2" << "Fall3_Wind_Val" << QAccessible::EditableText << "Fall (3) Wind"
                                   << "";
        QTest::newRow("middle cell") << "Form2" << "Sh_Water_Precip_Val" << QAccessible::EditableText
                                     << "Shallow Water Precip." << "";
        QTest::newRow("row label") << "Form2" << "Label2_3" << QAccessible::StaticText << "Spring (1)" << "";
        QTest::newRow("heading") << "Form2" << "Label4_1" << QAccessible::StaticText << "Precip." << "";
        QTest::newRow("OK") << "Form2" << "Command1" << QAccessible::Button << "OK" << "";
    }
    void Controls_read_by_role_name_and_description()
    {
        QFETCH(QString, window);
        QFETCH(QString, name);
        QFETCH(QAccessible::Role, role);
        QFETCH(QString, spoken);
        QFETCH(QString, description);
        QWidget* top = Window(window);
        QVERIFY(top);
        QWidget* control = name.isEmpty() ? top : top->findChild<QWidget*>(name);
        QVERIFY(control);
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(control);
        QVERIFY(read);
        QCOMPARE(read->role(), role);
        QCOMPARE(read->text(QAccessible::Name), spoken);
        QCOMPARE(read->text(QAccessible::Description), description);
    }

    void Every_control_has_a_role_and_a_name_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("main window") << "Form1";
        QTest::newRow("edit window") << "Form2";
    }
    void Every_control_has_a_role_and_a_name()
    {
        QFETCH(QString, window);
        QWidget* top = Window(window);
        QVERIFY(top);
        const QList<QWidget*> controls = top->findChildren<QWidget*>();
        QCOMPARE(controls.size(), window == "Form1" ? 59 : 66 + 22 + 6 + 3);
        for (QWidget* control : controls) {
            QAccessibleInterface* read = QAccessible::queryAccessibleInterface(control);
            QVERIFY2(read, qPrintable(control->objectName()));
            QVERIFY2(read->role() != QAccessible::NoRole && read->role() != QAccessible::Client,
                     qPrintable(control->objectName()));
            QVERIFY2(!read->text(QAccessible::Name).isEmpty(), qPrintable(control->objectName()));
        }
    }

    void Read_outs_are_named_by_what_they_show()
    {
        QTest::mouseClick(window_->findChild<QPushButton*>("Command4"), Qt::LeftButton);
        for (const char* name : {"Day_Val", "Temperature_Val", "Precipitation_Val", "Wind_Val", "Temp_Mod"}) {
            const auto* label = window_->findChild<QLabel*>(name);
            QCOMPARE(QAccessible::queryAccessibleInterface(const_cast<QLabel*>(label))->text(QAccessible::Name),
                     label->text());
        }
        QCOMPARE(window_->findChild<QLabel*>("Day_Val")->text(), QStringLiteral("1"));
    }
};

QTEST_MAIN(Accessibility_Test)
#include "accessibility_test.moc"
