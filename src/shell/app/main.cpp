#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("QReport Kelmar"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("QReport Kelmar"));
    window.show();
    return app.exec();
}
