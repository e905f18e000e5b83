#include "platform/report/printerlist.h"
#include "platform/ui/application.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    Application app(argc, argv);
    // Whatever printers the machine has, the tests see none: every print
    // goes to a PDF file.
    Printers::standIn({});
    return RUN_ALL_TESTS();
}
