#include "platform/report/reportcatalog.h"
#include "platform/db/query.h"

#include <exception>

ReportCatalog& reportCatalog()
{
    static ReportCatalog c;
    return c;
}

void setReportCatalog(ReportCatalog c) { reportCatalog() = std::move(c); }

std::vector<ReportColumn> ReportCatalog::columns(const QString& name) const
{
    Query* q = dataset ? dataset(name) : nullptr;
    if (!q)
        return {};
    const bool wasOpen = q->active();
    try {
        if (!wasOpen)
            q->open();
    } catch (const std::exception&) {
        return {};  // a dataset whose table is missing offers no columns
    }
    std::vector<ReportColumn> out;
    for (int i = 0; i < q->fieldCount(); ++i) {
        const QString c = q->fieldName(i).toLower();
        out.push_back({c, captionOf(name, c)});
    }
    if (!wasOpen)
        q->close();
    return out;
}

QString ReportCatalog::captionOf(const QString& d) const
{
    return datasetCaption ? datasetCaption(d.toLower()) : QString();
}

QString ReportCatalog::captionOf(const QString& d, const QString& column) const
{
    return columnCaption ? columnCaption(d.toLower(), column.toLower()) : QString();
}
