#include "ui/app/MainWindow.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Keldorian"));
    QApplication::setApplicationVersion(QStringLiteral("2.5.0"));

    MainWindow window;
    window.show();
    // Start-up runs once the window is on screen, so its errors have an owner.
    QTimer::singleShot(0, &window, &MainWindow::startUp);
    return app.exec();
}
