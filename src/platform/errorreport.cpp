#include "platform/errorreport.h"

#include <QtGlobal>

namespace ErrorReport {

namespace {
Sink& sink()
{
    static Sink s;
    return s;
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

}
