// orvexWidget, the desktop program: one main window over the zone's options and catalogue.
#include <QApplication>
#include <string>

#include "gui/mainwindow.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    ConfigureApplication(&application);
    const std::string path = argc > 1 ? argv[1] : "";
    MainWindow window(path);
    ConfigureWindowAppearance(&window);
    window.show();
    return application.exec();
}
