// The yardstick of the editor's first window: a bare Qt window of the same size, ended
// once it is first on screen and painted, as the editor's run ends under
// KELDORIAN_QUIT_WHEN_SHOWN.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

class QuitWhenShown : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            // Queued, so that the first paint comes first.
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return false;
    }
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare window"));
    window.resize(1185, 636);
    window.show();
    QuitWhenShown quit;
    window.windowHandle()->installEventFilter(&quit);
    return app.exec();
}
