#include "platform/report/printerlist.h"
#include "platform/ui/application.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Two screens side by side, as tests/support/screens.json lays them out:
    // the one windows open on, 1366×768, and the smallest the program is
    // used on, 1024×768, where the layout tests move the main window.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" SB_SOURCE_DIR "/tests/support/screens.json");
    ::testing::InitGoogleTest(&argc, argv);
    Application app(argc, argv);
    // Whatever printers the machine has, the tests see none: every print
    // goes to a PDF file.
    Printers::standIn({});
    return RUN_ALL_TESTS();
}
