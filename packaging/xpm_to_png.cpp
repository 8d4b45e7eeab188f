// Build-time tool: turns one of the program's XPM icons into the PNG that
// the icon theme installs. Usage: xpm_to_png IN.xpm OUT.png SIZE
// Fails, and so fails the build, when the XPM does not load or is not
// SIZE by SIZE pixels, so a wrong picture never lands in the wrong folder.
#include <QImage>
#include <QString>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: xpm_to_png IN.xpm OUT.png SIZE\n");
        return 2;
    }
    const QString in = QString::fromLocal8Bit(argv[1]);
    const QString out = QString::fromLocal8Bit(argv[2]);
    bool size_ok = false;
    const int size = QString::fromLocal8Bit(argv[3]).toInt(&size_ok);
    if (!size_ok || size <= 0) {
        std::fprintf(stderr, "xpm_to_png: SIZE must be a positive number, not %s\n", argv[3]);
        return 2;
    }

    const QImage image(in, "XPM");
    if (image.isNull()) {
        std::fprintf(stderr, "xpm_to_png: cannot read %s as XPM\n", argv[1]);
        return 1;
    }
    if (image.width() != size || image.height() != size) {
        std::fprintf(stderr, "xpm_to_png: %s is %dx%d, not %dx%d\n", argv[1],
                     image.width(), image.height(), size, size);
        return 1;
    }
    // 32-bit ARGB keeps the transparent background as an alpha channel,
    // which every icon theme reader understands.
    if (!image.convertToFormat(QImage::Format_ARGB32).save(out, "PNG")) {
        std::fprintf(stderr, "xpm_to_png: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
