#include "core/global.h"
#include "platform/ui/msg.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// A settings save that fails is told in the desktop's error box, naming the
// file and why, once in the run: neither the next window's save nor the
// exit's says it again.
TEST(Config, SaveErrorNamesTheFileOnce)
{
    QTemporaryDir d;
    const QString path = d.filePath("missing/stockbook.ini");
    QStringList shown;
    Msg::setHandler([&](const Msg::Request& r) { shown << r.text; return Msg::Answer(); });
    auto* g = new TGlobal(path);
    g->SaveSettings();
    g->SaveSettings();
    delete g;
    Msg::setHandler(nullptr);
    EXPECT_EQ(shown, QStringList{"设置文件没有保存：文件或文件夹不存在。\n文件：" + path +
                                 "\n原来的设置文件没有改动，这次改动的设置没有写进去。"});
}
