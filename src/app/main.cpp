#include <QApplication>
#include <QLabel>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TESSAVANE"));
    QLabel l(QStringLiteral("TESSAVANE"));
    l.show();
    return app.exec();
}
