#include "platform/db/dberror.h"
#include "platform/errorreport.h"
#include "platform/filewrite.h"
#include "support/apptest.h"

#include <new>
#include <stdexcept>

class ErrorReportTest : public AppTest {
protected:
    bool connectDatabase() const override { return false; }
};

// Every error reaches the clerk in Chinese: the program's own in its own
// words, one of the system or a library (worded in English for a programmer)
// in a Chinese sentence, its own words kept beneath. The error box of a
// handler and the start's and exit's messages say what textOf says.
TEST_F(ErrorReportTest, ErrorsAreSaidInChinese)
{
    const QString unforeseen = "程序出了意外的错误，没能做完这一步。\n（错误信息：%1）";
    const struct {
        const char* what;
        std::exception_ptr error;
        QString said;
    } cases[] = {
        {"no memory", std::make_exception_ptr(std::bad_alloc()), "内存不够，程序没能做完这一步。请关掉别的程序再试。"},
        {"no memory for an array", std::make_exception_ptr(std::bad_array_new_length()),
         "内存不够，程序没能做完这一步。请关掉别的程序再试。"},
        {"a library's error", std::make_exception_ptr(std::length_error("basic_string::_M_create")),
         unforeseen.arg("basic_string::_M_create")},
        {"a system error", std::make_exception_ptr(std::runtime_error("Input/output error")),
         unforeseen.arg("Input/output error")},
        {"a database error", std::make_exception_ptr(DbError("数据库文件已损坏。", "database disk image is malformed")),
         "数据库文件已损坏。"},
        {"a file's error", std::make_exception_ptr(FileWrite::Error("磁盘已满。", "/x/y")), "磁盘已满。"},
        {"the program's own words", std::make_exception_ptr(std::runtime_error("禁止删除根节点！")), "禁止删除根节点！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            std::rethrow_exception(c.error);
        } catch (const std::exception& e) {
            EXPECT_EQ(ErrorReport::textOf(e), c.said);
            msgs.clear();
            Msg::showException(e);
            EXPECT_EQ(msgs.texts(), QStringList{c.said});
        }
    }
}

// Errors raised while held wait, in order, and then go where errors go; a
// database error keeps what the database said.
TEST_F(ErrorReportTest, HeldErrorsWaitAndComeInOrder)
{
    std::vector<std::exception_ptr> waiting;
    {
        ErrorReport::Held held;
        ErrorReport::show(std::runtime_error("设置文件没有保存"));
        ErrorReport::show(DbError("数据库正忙", "database is locked"));
        EXPECT_TRUE(msgs.shown.empty());
        waiting = held.take();
        ErrorReport::show(std::runtime_error("之后的错误"));
        EXPECT_EQ(msgs.texts(), QStringList{"之后的错误"});
    }
    msgs.clear();
    ErrorReport::showWaiting(waiting);
    ASSERT_EQ(msgs.texts(), QStringList({"设置文件没有保存", "数据库正忙"}));
    EXPECT_EQ(msgs.shown[1].details, "database is locked");
}
