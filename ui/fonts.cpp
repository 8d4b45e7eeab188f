// Chooses the windows' face once, from the font database and the metrics of
// the captions in it.
#include "ui/fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QStyleOptionButton>

#include "ui/caption_fit.h"
#include "ui/edit_window.h"
#include "ui/main_window.h"

namespace skyloom {

std::span<const QString> Stand_In_Faces()
{
#ifdef Q_OS_WIN
    // Liberation Sans where Arial is missing, as under wine.
    static const QString faces[] = {QStringLiteral("Arial"), QStringLiteral("Liberation Sans")};
#else
    static const QString faces[] = {QStringLiteral("Liberation Sans")};
#endif
    // The span only points at the array, which is static so that it outlives the call.
    return faces;
}

Window_Fonts Make_Window_Fonts(const QString& face)
{
    Window_Fonts fonts{QFont(face), QFont()};
    fonts.plain.setPointSizeF(Font_Points);
    fonts.plain.setWeight(QFont::Normal);
    // Copied once family and size are set, so the two fonts differ in weight alone.
    fonts.bold = fonts.plain;
    fonts.bold.setWeight(QFont::Bold);
    return fonts;
}

// Works from kind and size alone, so captions can be measured before their controls exist; the
// other overload asks a live widget. Kinds without a caption give an empty rectangle.
QRect Caption_Room(Control_Kind kind, QSize pixels, const QFont& font, const QStyle& style)
{
    const QRect rect(QPoint(0, 0), pixels);
    switch (kind) {
    case Control_Kind::Label:
        return rect;
    // A frame 100 pixels wide leaves 84 for its caption.
    case Control_Kind::Frame:
        // The caption sits on the top border with room for the corners.
        return rect.adjusted(8, 0, -8, 0);
    case Control_Kind::Push_Button:
    case Control_Kind::Option: {
        // What QStyleOption::initFrom gives an enabled button of this font.
        QStyleOptionButton option;
        option.rect = rect;
        option.fontMetrics = QFontMetrics(font);
        option.direction = QGuiApplication::layoutDirection();
        option.state = QStyle::State_Enabled;
        return style.subElementRect(kind == Control_Kind::Option ? QStyle::SE_RadioButtonContents
                                                                 : QStyle::SE_PushButtonContents,
                                    &option);
    }
    case Control_Kind::Line:
    case Control_Kind::Text_Box:
        break;
    }
    return {};
}

QRect Caption_Room(const QWidget& control)
{
    if (auto* label = qobject_cast<const QLabel*>(&control)) return label->contentsRect();
    if (auto* button = qobject_cast<const QAbstractButton*>(&control)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        // A radio button is a QAbstractButton too and is told apart here; other buttons are
        // measured as push buttons.
        return button->style()->subElementRect(qobject_cast<const QRadioButton*>(button)
                                                   ? QStyle::SE_RadioButtonContents
                                                   : QStyle::SE_PushButtonContents,
                                               &option, button);
    }
    if (qobject_cast<const QGroupBox*>(&control)) return control.rect().adjusted(8, 0, -8, 0);
    return {};
}

QString First_Misfit(std::span<const Caption_Box> captions, const Window_Fonts& fonts)
{
    const QStyle& style = *QApplication::style();
    const QFontMetricsF plain(fonts.plain);
    const QFontMetricsF bold(fonts.bold);
    for (const Caption_Box& caption : captions) {
        const QFontMetricsF& metrics = caption.bold ? bold : plain;
        // The room is worked out in the caption's own weight, as a style may use the font metrics
        // in placing a button's contents.
        const QSize room = Caption_Room(caption.kind, caption.pixels, caption.bold ? fonts.bold : fonts.plain, style)
                               .size();
        if (!Caption_Fits(metrics, caption.text, room)) {
            return QStringLiteral("\"%1\" needs %2 x %3, has %4 x %5")
                .arg(caption.text)
                .arg(metrics.horizontalAdvance(caption.text))
                .arg(metrics.height())
                .arg(room.width())
                .arg(room.height());
        }
    }
    return {};
}

namespace {

// Where two foundries make a family, the font database names the one it
// gives as "Family [foundry]".
bool Is_Family(const QString& resolved, const QString& family)
{
    if (!resolved.startsWith(family, Qt::CaseInsensitive)) return false;
    // The prefix test above ensures that there are enough characters to slice. For the family
    // "Arial", "Arial [x]" leaves " [x]" and passes, while "Arial Black" leaves " Black" and
    // fails.
    const QStringView rest = QStringView(resolved).sliced(family.size());
    return rest.isEmpty() || (rest.startsWith(u" [") && rest.endsWith(u']'));
}

} // namespace

QString Choose_Face(std::span<const Caption_Box> captions, const QString& designed,
                    std::span<const QString> stand_ins)
{
    // A face the database lacks would be substituted; one it has is measured
    // as it will be drawn, bold included (synthesised where it has none).
    if (QFontDatabase::hasFamily(designed)) {
        const Window_Fonts fonts = Make_Window_Fonts(designed);
        // The resolved family is checked first, since measurements of a substitute would say
        // nothing about the designed face.
        if (Is_Family(QFontInfo(fonts.plain).family(), designed) && First_Misfit(captions, fonts).isEmpty()) {
            return designed;
        }
    }
    for (const QString& face : stand_ins) {
        if (QFontDatabase::hasFamily(face)) return face;
    }
    return stand_ins.empty() ? designed : stand_ins.front();
}

std::vector<Caption_Box> Window_Captions()
{
    std::vector<Caption_Box> captions = Form1::Captions();
    const std::vector<Caption_Box> edit = Form2::Captions();
    captions.insert(captions.end(), edit.begin(), edit.end());
    return captions;
}

const QString& Skyloom_Face()
{
    // Initialised on the first call and kept, so a later change of style or screen does not alter
    // the choice. Nothing that gathers the captions may call this function, because re-entering a
    // static's initialisation is undefined behaviour; Form2::Captions reads only layout tables.
    static const QString face = Choose_Face(Window_Captions());
    return face;
}

Window_Fonts Make_Window_Fonts() { return Make_Window_Fonts(Skyloom_Face()); }

} // namespace skyloom
