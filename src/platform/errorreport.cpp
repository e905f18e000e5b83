#include "platform/errorreport.h"
#include "platform/db/dberror.h"

#include <QtGlobal>
#include <algorithm>
#include <new>
#include <stdexcept>
#include <utility>

namespace ErrorReport {

namespace {
Sink& sink()
{
    static Sink s;
    return s;
}

// Whether a text holds a Chinese character: the program words every error
// of its own in Chinese, the system and the libraries theirs in English.
bool saidInChinese(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x2e80; });
}
}

void setSink(Sink s) { sink() = std::move(s); }

void show(const std::exception& e)
{
    if (sink())
        sink()(e);
    else
        qWarning("%s", e.what());
}

Held::Held() : before_(sink())
{
    setSink([this](const std::exception& e) {
        // Kept as the error it was: a database error with its details.
        if (const auto* db = dynamic_cast<const DbError*>(&e))
            waiting_.push_back(std::make_exception_ptr(DbError(db->message(), db->details())));
        else
            waiting_.push_back(std::make_exception_ptr(std::runtime_error(e.what())));
    });
}

Held::~Held() { showWaiting(take()); }

std::vector<std::exception_ptr> Held::take()
{
    if (holding_) {
        holding_ = false;
        setSink(before_);
    }
    return std::exchange(waiting_, {});
}

void showWaiting(const std::vector<std::exception_ptr>& waiting)
{
    for (const std::exception_ptr& error : waiting) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            show(e);
        }
    }
}

QString textOf(const std::exception& e)
{
    if (const auto* db = dynamic_cast<const DbError*>(&e))
        return db->message();
    if (dynamic_cast<const std::bad_alloc*>(&e))
        return QStringLiteral("内存不够，程序没能做完这一步。请关掉别的程序再试。");
    const QString said = QString::fromUtf8(e.what());
    if (saidInChinese(said))
        return said;
    return QStringLiteral("程序出了意外的错误，没能做完这一步。\n（错误信息：%1）").arg(said);
}

}
