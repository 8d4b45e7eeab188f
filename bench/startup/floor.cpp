// The least a Qt Widgets program does to show a window: one fixed-size
// top-level window with one label and one button, the same client size as
// Skyloom's main window. Start-up figures are measured against it.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Floor"));
    window.setFixedSize(489, 352);

    QLabel label(QStringLiteral("Floor"), &window);
    label.setGeometry(16, 16, 113, 17);
    QPushButton button(QStringLiteral("Button"), &window);
    button.setGeometry(256, 200, 113, 25);

    window.show();
    return QApplication::exec();
}
