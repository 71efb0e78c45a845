// The reference of the qvhost start benchmark: the least a Qt Widgets program does to show a main
// window and quit, ended as qvhost's --quit-after 0 ends it: a zero timer armed before the window
// shows, so that the event loop's first pass shows and paints the window and then returns.
#include <QApplication>
#include <QMainWindow>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTimer::singleShot(0, &app, [] { QCoreApplication::exit(0); });
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("hello"));
    window.resize(960, 640);
    window.show();
    return app.exec();
}
