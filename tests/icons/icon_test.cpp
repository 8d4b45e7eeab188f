// Tests of the rain-cloud icon: both sizes present, each picture a white and
// grey cloud with a black outline across its top and black rain below it, on
// a transparent ground, in at most 16 colours; the XPM files read back as the
// pictures compiled in, and so do the PNG and ICO files kept beside them;
// the ICO's 48 and 256 px pictures are the small ones blown up pixel for
// pixel; the SVG is well-formed.
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QSet>
#include <QTest>
#include <QXmlStreamReader>

#include "icon/icon.h"

namespace {

bool Is_Opaque(QRgb pixel) { return qAlpha(pixel) == 255; }
bool Is_Black(QRgb pixel) { return Is_Opaque(pixel) && (pixel & 0xFFFFFFu) == 0; }
bool Is_White(QRgb pixel) { return Is_Opaque(pixel) && (pixel & 0xFFFFFFu) == 0xFFFFFFu; }
bool Is_Grey(QRgb pixel)
{
    return Is_Opaque(pixel) && qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel) &&
           !Is_Black(pixel) && !Is_White(pixel);
}

QImage Picture(int size)
{
    return skyloom::Skyloom_Icon().pixmap(QSize(size, size)).toImage().convertToFormat(
        QImage::Format_ARGB32);
}

} // namespace

class Icon_Test : public QObject {
    Q_OBJECT

private slots:
    void Holds_both_sizes();
    void Each_picture_is_a_rain_cloud_data();
    void Each_picture_is_a_rain_cloud();
    void Icon_files_read_back_as_the_compiled_pictures_data();
    void Icon_files_read_back_as_the_compiled_pictures();
    void Ico_file_holds_four_16_colour_pictures();
    void Large_ico_pictures_scale_the_drawn_ones_data();
    void Large_ico_pictures_scale_the_drawn_ones();
    void Scalable_picture_is_well_formed_svg();
};

void Icon_Test::Holds_both_sizes()
{
    const QIcon icon = skyloom::Skyloom_Icon();
    QVERIFY(!icon.isNull());
    const QList<QSize> sizes = icon.availableSizes();
    QVERIFY(sizes.contains(QSize(16, 16)));
    QVERIFY(sizes.contains(QSize(32, 32)));
}

void Icon_Test::Each_picture_is_a_rain_cloud_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("16 x 16") << 16;
    QTest::newRow("32 x 32") << 32;
}

void Icon_Test::Each_picture_is_a_rain_cloud()
{
    QFETCH(int, size);
    const QImage image = Picture(size);
    QCOMPARE(image.size(), QSize(size, size));

    QSet<QRgb> colours;
    int white = 0;
    int grey = 0;
    int cloud_bottom = -1;  // lowest row holding any pixel that is not black
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const QRgb pixel = image.pixel(x, y);
            colours.insert(pixel);
            QVERIFY2(qAlpha(pixel) == 0 || qAlpha(pixel) == 255, "fully clear or fully opaque");
            if (Is_White(pixel)) ++white;
            if (Is_Grey(pixel)) ++grey;
            if (Is_Opaque(pixel) && !Is_Black(pixel)) cloud_bottom = y;
        }
    }
    QVERIFY2(colours.size() <= 16, qPrintable(QString::number(colours.size())));
    QVERIFY(white > 0);
    QVERIFY(grey > 0);

    // Transparent ground, at least in the corners.
    for (const QPoint corner : {QPoint(0, 0), QPoint(size - 1, 0), QPoint(0, size - 1),
                                QPoint(size - 1, size - 1)})
        QCOMPARE(qAlpha(image.pixel(corner)), 0);

    // Looking down each column, the first thing met is black: the outline
    // runs across the whole top of the cloud.
    for (int x = 0; x < size; ++x) {
        for (int y = 0; y < size; ++y) {
            if (!Is_Opaque(image.pixel(x, y))) continue;
            QVERIFY2(Is_Black(image.pixel(x, y)), qPrintable(QStringLiteral("column %1").arg(x)));
            break;
        }
    }

    // Below the cloud only black rain, in several streaks, over a clear gap.
    QVERIFY(cloud_bottom > 0 && cloud_bottom < size - 4);
    int rain = 0;
    bool gap = false;
    for (int y = cloud_bottom + 1; y < size; ++y) {
        int in_row = 0;
        for (int x = 0; x < size; ++x) {
            const QRgb pixel = image.pixel(x, y);
            QVERIFY(!Is_Opaque(pixel) || Is_Black(pixel));
            if (Is_Black(pixel)) ++in_row;
        }
        if (in_row == 0 && rain == 0) gap = true;
        rain += in_row;
    }
    QVERIFY(gap);
    QVERIFY2(rain >= 8, qPrintable(QString::number(rain)));
}

void Icon_Test::Icon_files_read_back_as_the_compiled_pictures_data()
{
    // The XPMs are what the program compiles in; the PNGs (icon theme) and
    // the .ico (the Windows programs' resources) are kept beside them as
    // files, so they must hold the same pictures.
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("image_number");
    QTest::addColumn<int>("size");
    QTest::newRow("skyloom-16.xpm") << "skyloom-16.xpm" << 0 << 16;
    QTest::newRow("skyloom-32.xpm") << "skyloom-32.xpm" << 0 << 32;
    QTest::newRow("skyloom-16.png") << "skyloom-16.png" << 0 << 16;
    QTest::newRow("skyloom-32.png") << "skyloom-32.png" << 0 << 32;
    QTest::newRow("skyloom.ico, first") << "skyloom.ico" << 0 << 32;
    QTest::newRow("skyloom.ico, second") << "skyloom.ico" << 1 << 16;
}

void Icon_Test::Icon_files_read_back_as_the_compiled_pictures()
{
    QFETCH(QString, file);
    QFETCH(int, image_number);
    QFETCH(int, size);
#ifdef _WIN32
    // The Windows Qt is built without image format plug-ins; the .ico is
    // read back by the Linux build, and Windows itself reads it from the
    // programs' resources.
    if (file.endsWith(QStringLiteral(".ico"))) QSKIP("no ICO reader in this Qt");
#endif
    QImageReader reader(QStringLiteral(SKYLOOM_ICON_DIR "/") + file);
    QVERIFY2(reader.jumpToImage(image_number) || image_number == 0, qPrintable(reader.errorString()));
    const QImage from_file = reader.read();
    QVERIFY2(!from_file.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(from_file.convertToFormat(QImage::Format_ARGB32), Picture(size));
}

void Icon_Test::Ico_file_holds_four_16_colour_pictures()
{
    // Windows shells show 16-colour entries on every display; the header of
    // each entry says what it holds: width, height (256 is written as 0),
    // colour count, reserved, planes, bits per pixel.
    QFile file(QStringLiteral(SKYLOOM_ICON_DIR "/skyloom.ico"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.size() > 6 + 4 * 16);
    QCOMPARE(bytes.left(6), QByteArray::fromHex("000001000400"));
    QCOMPARE(bytes.mid(6, 8), QByteArray::fromHex("2020100001000400"));
    QCOMPARE(bytes.mid(22, 8), QByteArray::fromHex("1010100001000400"));
    QCOMPARE(bytes.mid(38, 8), QByteArray::fromHex("3030100001000400"));
    QCOMPARE(bytes.mid(54, 8), QByteArray::fromHex("0000100001000400"));
}

void Icon_Test::Large_ico_pictures_scale_the_drawn_ones_data()
{
    QTest::addColumn<int>("image_number");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("drawn_size");
    QTest::newRow("48 x 48, from 16 x 16") << 2 << 48 << 16;
    QTest::newRow("256 x 256, from 32 x 32") << 3 << 256 << 32;
}

void Icon_Test::Large_ico_pictures_scale_the_drawn_ones()
{
    QFETCH(int, image_number);
    QFETCH(int, size);
    QFETCH(int, drawn_size);
#ifdef _WIN32
    QSKIP("no ICO reader in this Qt");
#endif
    QImageReader reader(QStringLiteral(SKYLOOM_ICON_DIR "/skyloom.ico"));
    QVERIFY(reader.jumpToImage(image_number));
    const QImage large = reader.read().convertToFormat(QImage::Format_ARGB32);
    QVERIFY2(!large.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(large.size(), QSize(size, size));
    // Every pixel is the drawn picture's pixel that it covers: a whole
    // number of pixels each way, nothing smoothed.
    const QImage drawn = Picture(drawn_size);
    const int factor = size / drawn_size;
    QCOMPARE(factor * drawn_size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            if (large.pixel(x, y) == drawn.pixel(x / factor, y / factor)) continue;
            QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) is %3, not %4")
                                 .arg(x).arg(y).arg(large.pixel(x, y), 8, 16)
                                 .arg(drawn.pixel(x / factor, y / factor), 8, 16)));
        }
    }
}

void Icon_Test::Scalable_picture_is_well_formed_svg()
{
    QFile file(QStringLiteral(SKYLOOM_ICON_DIR "/skyloom.svg"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QString root;
    int shapes = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (root.isEmpty()) {
            root = xml.name().toString();
            QCOMPARE(xml.attributes().value(QStringLiteral("viewBox")).toString(),
                     QStringLiteral("0 0 32 32"));
        }
        if (xml.name() == QStringLiteral("path")) ++shapes;
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(root, QStringLiteral("svg"));
    QVERIFY(shapes > 0);
}

QTEST_MAIN(Icon_Test)
#include "icon_test.moc"
