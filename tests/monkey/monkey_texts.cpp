// Building the monkey's texts. Everything but the corpus is fixed in code or
// drawn from the session's own random numbers.
#include "tests/monkey/monkey_texts.h"

#include <QByteArray>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>

namespace skyloom::monkey {
namespace {

// Supplies the texts that the monkey puts into the boxes. The Text_Pool constructor builds the
// fixed lists once: corpus files, odd entries, broken UTF-8, blanks and the huge texts. Pick then
// draws a category by weight and an entry from its list, or has Random_Number or Random_Garbage
// make a new text on the spot. Pick leaves the pool unchanged, so with the same corpus its result
// depends on the generator's state and allow_huge alone. Adding, dropping or reordering a draw or
// a list entry therefore changes what a given seed produces.
constexpr qsizetype Megabyte = 1 << 20;

// The conversion puts replacement characters in place of malformed bytes, so a box receives those
// and not the raw bytes.
QString Bytes(const char* bytes, qsizetype size) { return QString::fromUtf8(QByteArray(bytes, size)); }

// The length counts UTF-16 units, and the piece must not be empty or the loop would never end.
// Whole pieces overshoot and the excess is cut: ten digits reach 1048580 for a length of 1048576,
// so the last four go.
QString Repeated(QStringView piece, qsizetype length)
{
    QString text;
    text.reserve(length);
    while (text.size() < length) text += piece;
    text.truncate(length);
    return text;
}

QString Random_Number(Monkey_Random& random)
{
    // Drawn before the form is chosen, so the forms that ignore it use up a draw too.
    const int whole = random.Between(-160, 160);
    switch (random.Below(7)) {
    case 0: return QString::number(whole);
    case 1: return QString::number(whole) + QStringLiteral(".5");
    // The fraction is not padded: 12 and 5 give "12.5", not "12.005".
    case 2: return QString::number(whole) + u'.' + QString::number(random.Between(0, 999));
    case 3: return QString::number(random.Between(-9, 9)) + u'e' + QString::number(random.Between(-3, 3));
    case 4: return QStringLiteral("  ") + QString::number(whole) + QStringLiteral(" x");
    case 5: return u'+' + QString::number(random.Between(0, 120));
    default: {
        QString digits;
        for (int i = random.Between(10, 30); i > 0; --i) digits += QChar(u'0' + random.Between(0, 9));
        return random.Percent(50) ? digits : u'-' + digits;
    }
    }
}

QString Random_Garbage(Monkey_Random& random)
{
    // Each character here is a single UTF-16 unit; one above U+FFFF would be picked in halves.
    static const QString characters = QStringLiteral("0123456789.-+eE abcxyz,;_/()%\u00e9\u00df\u20ac");
    QString text;
    for (int i = random.Between(1, 12); i > 0; --i) {
        text += characters.at(static_cast<qsizetype>(random.Below(static_cast<std::size_t>(characters.size()))));
    }
    return text;
}

} // namespace

Text_Pool::Text_Pool(const QString& corpus_dir)
{
    QStringList paths;
    QDirIterator files(corpus_dir, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) paths << files.next();
    // The directory iterator promises no order, and Pick chooses by index, so sorting keeps a
    // seed's choices repeatable.
    std::sort(paths.begin(), paths.end());
    for (const QString& path : paths) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) continue;
        corpus_.push_back({QString::fromUtf8(file.readAll()), "corpus " + QFileInfo(path).fileName().toStdString()});
    }

    odd_ = {QStringLiteral("10"),     QStringLiteral("-5"),     QStringLiteral("abc"),   QStringLiteral("12abc"),
            QStringLiteral("1e3"),    QStringLiteral("4e1"),    QStringLiteral("99.5"),  QStringLiteral("-99.5"),
            QStringLiteral("100.5"),  QStringLiteral("-100.5"), QStringLiteral("2.5"),   QStringLiteral("-0.5"),
            QStringLiteral("-0"),     QStringLiteral("0.6"),    QStringLiteral("-"),     QStringLiteral("+"),
            QStringLiteral("."),      QStringLiteral("e5"),     QStringLiteral(" 1 2 "), QStringLiteral("1,5"),
            QStringLiteral("0x10"),   QStringLiteral("inf"),    QStringLiteral("-inf"),  QStringLiteral("nan"),
            QStringLiteral("1e400"),  QStringLiteral("-1e400"), QStringLiteral("1e-400"),
            QStringLiteral("1.7976931348623157e308"),
            QString::fromUtf8("\u0663\u0664"),                 // Arabic-Indic digits
            QString::fromUtf8("\uff11\uff12"),                 // full-width digits
            QString::fromUtf8("\U0001F327 12"),                // a cloud with rain, then a number
            QString::fromUtf8("12\u00a0"),                     // no-break space
            QString::fromUtf8("\u200e-7"),                     // a direction mark
            QStringLiteral("7\n8"),   QStringLiteral("\t4")};

    // A hex escape swallows every hex digit after it, so a literal is split where a digit follows;
    // the explicit sizes count the joined bytes.
    invalid_utf8_ = {Bytes("\xff\xfe" "7", 3),       Bytes("\x80", 1),          Bytes("1\xc0\xaf" "2", 4),
                     Bytes("\xe2\x82", 2),           Bytes("\xed\xa0\x80" "5", 4), Bytes("-\xf8\x88\x80\x80\x80", 6),
                     Bytes("3\xc3(", 3),             Bytes("\xf4\x90\x80\x80", 4)};

    blanks_ = {QStringLiteral(" "), QStringLiteral("   "), QStringLiteral("          "), QStringLiteral("\t"),
               QStringLiteral(" \t \t")};

    huge_ = {{Repeated(u"1234567890", Megabyte), "1 MB of digits", true},
             {Repeated(u" ", Megabyte), "1 MB of blanks", true},
             {u'-' + Repeated(u"9", Megabyte / 2) + u'.' + Repeated(u"5", Megabyte / 2), "1 MB number", true}};
}

Text_Choice Text_Pool::Pick(Monkey_Random& random, bool allow_huge) const
{
    // About 4 picks in 1000. With huge texts off the draw is skipped as well, so the same seed
    // then runs a different sequence.
    if (allow_huge && random.Below(1000) < 4) return huge_[random.Below(huge_.size())];
    // The weights add up to 100 and stand in the order of the case numbers. With no corpus, its 24
    // fall to the odd entries, which then get 42.
    switch (random.Weighted({24, 18, 28, 10, 8, 7, 5})) {
    case 0:
        if (!corpus_.empty()) return corpus_[random.Below(corpus_.size())];
        [[fallthrough]];
    case 1: return {odd_[random.Below(odd_.size())], "odd entry"};
    case 2: return {Random_Number(random), "number"};
    case 3: return {Random_Garbage(random), "garbage"};
    case 4: return {invalid_utf8_[random.Below(invalid_utf8_.size())], "invalid UTF-8"};
    case 5: return {blanks_[random.Below(blanks_.size())], "blanks only"};
    default: return {QString(), "empty"};
    }
}

} // namespace skyloom::monkey
