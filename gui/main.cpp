// orvexWidget, the desktop program: one main window over the zone's options and catalogue.
#include <QApplication>
#include <string>

#include "gui/mainwindow.h"
#include "model/files.h"

int main(int argc, char* argv[]) {
    // A window closed by a signal (a hang-up, the end of the session) leaves no temporary file
    // of a result or of the options file; the files they replace stay as they were.
    const TemporaryFileCleanup cleanup;
    QApplication application(argc, argv);
    ConfigureApplication(&application);
    const std::string path = argc > 1 ? argv[1] : "";
    MainWindow window(path);
    ConfigureWindowAppearance(&window);
    window.show();
    return application.exec();
}
