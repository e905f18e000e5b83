#include "core/global.h"
#include "platform/ui/msg.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// The settings are saved when the program ends; the desktop shows a failed
// save in its error box.
TEST(Config, SaveErrorNamesTheFile)
{
    QTemporaryDir d;
    const QString path = d.filePath("missing/stockbook.ini");
    auto* g = new TGlobal(path);
    try {
        g->SaveSettings();
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), "Unable to write to " + path);
    }
    // The destructor's save fails without ending the run; its message goes
    // to the error box.
    QStringList shown;
    Msg::setHandler([&](const Msg::Request& r) { shown << r.text; return Msg::Answer(); });
    delete g;
    Msg::setHandler(nullptr);
    EXPECT_EQ(shown, QStringList{"Unable to write to " + path});
}
