#include "ui/app/MainWindow.h"

#include <QApplication>
#include <QFont>
#include <QScreen>
#include <QTimer>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Keldorian"));
    QApplication::setApplicationVersion(QStringLiteral("2.5.0"));

    // The window has a fixed size made for a small interface font.
    QFont font = QApplication::font();
    font.setPixelSize(11);
    QApplication::setFont(font);

    MainWindow window;
    window.move(window.screen()->availableGeometry().center() - window.rect().center());
    window.show();
    // Start-up runs once the window is on screen, so its errors have an owner.
    QTimer::singleShot(0, &window, &MainWindow::startUp);
    return app.exec();
}
