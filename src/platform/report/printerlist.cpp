#include "platform/report/printerlist.h"

#include <QPrinter>
#include <QPrinterInfo>
#include <optional>

namespace {
struct StandIn {
    QStringList names;
    QString defaultName;
};

std::optional<StandIn>& standInList()
{
    static std::optional<StandIn> s;
    return s;
}
} // namespace

namespace Printers {

QStringList names()
{
    if (const auto& s = standInList())
        return s->names;
    return QPrinterInfo::availablePrinterNames();
}

QString defaultName()
{
    if (const auto& s = standInList())
        return s->defaultName;
    return QPrinterInfo::defaultPrinterName();
}

void aimAtDefault(QPrinter& printer)
{
    const QString name = defaultName();
    // An empty default name means there is no printer: the output becomes a PDF file, whose name
    // the caller still has to set.
    if (name.isEmpty())
        printer.setOutputFormat(QPrinter::PdfFormat);
    else
        printer.setPrinterName(name);
}

void standIn(const QStringList& names, const QString& defaultName)
{
    standInList() = StandIn{names, defaultName};
}

} // namespace Printers
