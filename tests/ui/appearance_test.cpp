// Dark and light: the windows' captions stay legible in either scheme,
// measured from the windows' pictures, and the program follows the
// desktop's settings portal (a fake one here, on a session bus of the
// test's own) from the start and while it runs.
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractButton>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <map>
#include <vector>

#include "tests/support/contrast.h"
#include "tests/support/window_fixture.h"
#include "ui/platform/appearance.h"
#include "ui/platform/wayland_decoration/title_bar_layout.h"

using namespace skyloom;

Q_DECLARE_METATYPE(skyloom::Color_Scheme)

namespace {

struct Caption {
    QString name;
    QRect area;  // in the window's picture
    QColor ground;
    double contrast = 0;
};

// The caption's ground is the colour most of its area has; its ink the
// pixels that differ most from it. Antialiasing softens a glyph's edges but
// not its stems, so the third-best pixel stands for the ink: one stray
// pixel does not make a caption legible.
Caption Measure(const QImage& picture, const QString& name, const QRect& area)
{
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) ++counts[picture.pixel(x, y)];
    const QRgb ground =
        std::ranges::max_element(counts, {}, [](const auto& entry) { return entry.second; })->first;
    std::vector<double> contrasts;
    for (const auto& [colour, count] : counts)
        for (int i = 0; i < std::min(count, 3); ++i) contrasts.push_back(testing::Contrast(colour, ground));
    std::ranges::sort(contrasts, std::greater<>());
    return {name, area, QColor(ground), contrasts.size() >= 3 ? contrasts[2] : 1.0};
}

// Every caption of the window, and every text it shows: labels, buttons and
// options, the frames' titles (the band of the title's height) and the
// boxes' texts.
std::vector<Caption> Captions_Of(QWidget& window)
{
    const QImage picture = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal ratio = picture.devicePixelRatio();
    std::vector<Caption> captions;
    for (QWidget* control : window.findChildren<QWidget*>()) {
        if (!control->isVisible()) continue;
        QString text;
        QRect area = control->rect();
        if (auto* label = qobject_cast<QLabel*>(control)) text = label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(control)) text = button->text();
        else if (auto* box = qobject_cast<QLineEdit*>(control)) text = box->text();
        else if (auto* frame = qobject_cast<QGroupBox*>(control)) {
            text = frame->title();
            area.setHeight(frame->fontMetrics().height() + 2);
        }
        if (text.trimmed().isEmpty() || text == QLatin1String("&")) continue;
        const QRect in_window(control->mapTo(&window, area.topLeft()), area.size());
        const QRect pixels(in_window.topLeft() * ratio, in_window.size() * ratio);
        captions.push_back(Measure(picture, control->objectName(), pixels.intersected(picture.rect())));
    }
    return captions;
}

void Check_Legible(QWidget& window)
{
    const std::vector<Caption> captions = Captions_Of(window);
    QVERIFY2(!captions.empty(), qPrintable(window.objectName()));
    for (const Caption& caption : captions)
        QVERIFY2(caption.contrast >= 4.5,
                 qPrintable(QStringLiteral("%1 in %2: contrast %3 on %4")
                                .arg(caption.name, window.objectName())
                                .arg(caption.contrast, 0, 'f', 2)
                                .arg(caption.ground.name())));
}

} // namespace

class Appearance_Test : public testing::Window_Fixture {
    Q_OBJECT

private slots:
    void cleanup() { Apply_Color_Scheme(Color_Scheme::Light); }

    void Captions_stay_legible_in_either_scheme_data()
    {
        QTest::addColumn<Color_Scheme>("scheme");
        QTest::newRow("light") << Color_Scheme::Light;
        QTest::newRow("dark") << Color_Scheme::Dark;
    }
    void Captions_stay_legible_in_either_scheme()
    {
        QFETCH(Color_Scheme, scheme);
        Apply_Color_Scheme(scheme);
        // The windows take the scheme as the change reaches them: a dark one
        // has a dark ground.
        QTRY_COMPARE(window_->palette().color(QPalette::Window).lightness() < 128, scheme == Color_Scheme::Dark);
        Check_Legible(*window_);
        Form2* edit = Open_Edit_Values();
        QVERIFY(edit);
        QVERIFY(QTest::qWaitForWindowExposed(edit));
        Check_Legible(*edit);
    }
};

#ifdef SKYLOOM_FAKE_PORTAL
// The program and a fake portal on a session bus of the test's own.
class Portal_Test : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        const QString dbus_daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (dbus_daemon.isEmpty()) QSKIP("needs dbus-daemon");
        QVERIFY(dir_.isValid());
        const QString address = QStringLiteral("unix:path=%1/bus").arg(dir_.path());
        bus_.setProgram(dbus_daemon);
        bus_.setArguments({QStringLiteral("--session"), QStringLiteral("--address=") + address,
                           QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                           QStringLiteral("--print-address=1")});
        bus_.start();
        QVERIFY2(bus_.waitForReadyRead(10000), "the session bus starts");
        qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
        portal_.setProgram(QStringLiteral(SKYLOOM_FAKE_PORTAL));
        portal_.setArguments({QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"),
                              QStringLiteral("u"), QStringLiteral("1"),
                              QStringLiteral("org.gnome.desktop.wm.preferences"), QStringLiteral("button-layout"),
                              QStringLiteral("s"), QStringLiteral("close,minimize:"),
                              QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("font-name"),
                              QStringLiteral("s"), QStringLiteral("Noto Sans 12")});
        portal_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        portal_.start();
        QVERIFY2(portal_.waitForReadyRead(10000) && portal_.readLine().trimmed() == "ready", "the portal starts");
        light_ = QApplication::palette();
    }
    void cleanupTestCase()
    {
        // Each stopped by its own id.
        for (QProcess* process : {&portal_, &bus_}) {
            if (process->state() == QProcess::NotRunning) continue;
            process->terminate();
            if (!process->waitForFinished(10000)) process->kill();
        }
    }

    // Dark at the start as the portal says, the title buttons and the
    // title's font its way, and light again when the desktop changes.
    void The_program_follows_the_portal()
    {
        Follow_Desktop_Appearance();
        // Nothing waits for the portal: the start is light.
        QCOMPARE(QApplication::palette().color(QPalette::Window), light_.color(QPalette::Window));
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::palette().color(QPalette::Window),
                                  Dark_Palette().color(QPalette::Window), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(qApp->property(title_bar::Button_Layout_Property).toString(),
                                  QStringLiteral("close,minimize:"), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(qApp->property(title_bar::Title_Font_Property).toString(),
                                  QStringLiteral("Noto Sans 12"), 10000);

        Tell_Portal("org.freedesktop.appearance color-scheme u 0");
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::palette().color(QPalette::Window),
                                  light_.color(QPalette::Window), 10000);
        QCOMPARE(QApplication::palette(), light_);
        Tell_Portal("org.gnome.desktop.wm.preferences button-layout s appmenu:close");
        QTRY_COMPARE_WITH_TIMEOUT(qApp->property(title_bar::Button_Layout_Property).toString(),
                                  QStringLiteral("appmenu:close"), 10000);
        Tell_Portal("org.gnome.desktop.interface font-name s Cantarell 11");
        QTRY_COMPARE_WITH_TIMEOUT(qApp->property(title_bar::Title_Font_Property).toString(),
                                  QStringLiteral("Cantarell 11"), 10000);
        Tell_Portal("org.freedesktop.appearance color-scheme u 1");
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::palette().color(QPalette::Window),
                                  Dark_Palette().color(QPalette::Window), 10000);
    }

private:
    void Tell_Portal(const char* line)
    {
        portal_.write(QByteArray(line) + '\n');
        QVERIFY(portal_.waitForReadyRead(10000));
        QCOMPARE(portal_.readLine().trimmed(), QByteArray("changed"));
    }

    QTemporaryDir dir_;
    QProcess bus_;
    QProcess portal_;
    QPalette light_;
};
#endif

#ifdef Q_OS_WIN
// Windows' choice for apps, AppsUseLightTheme in the user's Personalize
// key, read as the program starts: 0 dark, 1 light, and no value (Windows
// before 10) leaves the light palette the program started with.
class Windows_Theme_Test : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { light_ = QApplication::palette(); }
    void cleanup()
    {
        Personalize().remove(QStringLiteral("AppsUseLightTheme"));
        Apply_Color_Scheme(Color_Scheme::Light);
    }

    void The_program_follows_apps_use_light_theme_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("dark");
        QTest::newRow("0: dark") << QVariant(0u) << true;
        QTest::newRow("1: light") << QVariant(1u) << false;
        QTest::newRow("none: light") << QVariant() << false;
    }
    void The_program_follows_apps_use_light_theme()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, dark);
        if (value.isValid()) {
            QSettings personalize = Personalize();
            personalize.setValue(QStringLiteral("AppsUseLightTheme"), value);
            personalize.sync();
            QCOMPARE(personalize.status(), QSettings::NoError);
        }
        Follow_Desktop_Appearance();
        const QPalette palette = QApplication::palette();
        QCOMPARE(palette.color(QPalette::Window).lightness() < 128, dark);
        if (!dark) QCOMPARE(palette.color(QPalette::Window), light_.color(QPalette::Window));
    }

private:
    static QSettings Personalize()
    {
        return QSettings(
            QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize"),
            QSettings::NativeFormat);
    }

    QPalette light_;
};
#endif

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    Appearance_Test appearance;
    int failed = QTest::qExec(&appearance, argc, argv);
#ifdef SKYLOOM_FAKE_PORTAL
    Portal_Test portal;
    failed |= QTest::qExec(&portal, argc, argv);
#endif
#ifdef Q_OS_WIN
    Windows_Theme_Test windows_theme;
    failed |= QTest::qExec(&windows_theme, argc, argv);
#endif
    return failed;
}

#include "appearance_test.moc"
