#include <QCoreApplication>
#include <gtest/gtest.h>

// Tests of the data module and the books: no widgets, no desktop.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
