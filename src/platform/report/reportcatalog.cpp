/*
 * Implements the process-wide report catalog: the callbacks that setReportCatalog installs, plus
 * the column, caption and name checks built on them. columns opens a dataset only for as long as
 * it takes to read its field names. formDatasets decides which datasets belong to a template's
 * form. nameFaults walks every section and every field or memo element and compares the datasets
 * and fields their expressions name with the catalog; unknownNames reduces that to distinct
 * messages. Dataset and column names are lower-cased before they are compared or passed to the
 * callbacks.
 */
#include "platform/report/reportcatalog.h"
#include "platform/db/query.h"
#include "platform/report/reportexpr.h"
#include "platform/report/reporttemplate.h"

#include <QFileInfo>
#include <exception>

ReportCatalog& reportCatalog()
{
    static ReportCatalog c;
    return c;
}

void setReportCatalog(ReportCatalog c) { reportCatalog() = std::move(c); }

std::vector<ReportColumn> ReportCatalog::columns(const QString& name) const
{
    // An unset dataset callback is treated like an unknown name, which gives no columns.
    Query* q = dataset ? dataset(name) : nullptr;
    if (!q)
        return {};
    // Records whether the query was already open, so that it is closed again only when this call
    // opened it.
    const bool wasOpen = q->active();
    try {
        if (!wasOpen)
            q->open();
    } catch (const std::exception&) {
        return {};  // a dataset whose table is missing offers no columns
    }
    std::vector<ReportColumn> out;
    for (int i = 0; i < q->fieldCount(); ++i) {
        // Lower-cased, as templates write column names; the caption lookup receives the same
        // spelling.
        const QString c = q->fieldName(i).toLower();
        out.push_back({c, captionOf(name, c)});
    }
    if (!wasOpen)
        q->close();
    return out;
}

QString ReportCatalog::captionOf(const QString& d) const
{
    // Both overloads lower-case their names before calling out, so the callbacks see a single
    // spelling.
    return datasetCaption ? datasetCaption(d.toLower()) : QString();
}

QString ReportCatalog::captionOf(const QString& d, const QString& column) const
{
    return columnCaption ? columnCaption(d.toLower(), column.toLower()) : QString();
}

QString foreignDatasetMessage(const QString& dataset, const QStringList& own)
{
    return QStringLiteral("数据集 %1 不是这张表单打印的数据（这张表单只打印 %2）").arg(dataset, own.join(QStringLiteral("、")));
}

QStringList ReportCatalog::formDatasets(const ReportTemplate& t, const QString& templatePath) const
{
    QStringList out;
    // First choice: the datasets the program's prints of this template fill, looked up by the file
    // name without suffix. For example "/r/SDGRK2W.frf" looks up "sdgrk2w".
    if (printedFrom && !templatePath.isEmpty())
        for (const QString& d : printedFrom(QFileInfo(templatePath).completeBaseName().toLower()))
            out << d.toLower();
    // Used only when no print names the template: its master and detail datasets, skipping empty
    // names and duplicates.
    if (out.isEmpty())
        for (const QString& d : {t.masterDataset(), t.detailDataset()})
            if (!d.isEmpty() && !out.contains(d.toLower()))
                out << d.toLower();
    // Last resort: a template with neither gets every offered dataset, so none of them counts as
    // foreign.
    if (out.isEmpty())
        for (const QString& d : names())
            out << d.toLower();
    return out;
}

QStringList ReportCatalog::unknownNames(const ReportTemplate& t, const QString& templatePath) const
{
    QStringList out;
    // A message repeated across sections or elements is kept once, in the order it first appears.
    for (const NameFault& f : nameFaults(t, templatePath))
        if (!out.contains(f.message))
            out << f.message;
    return out;
}

std::vector<ReportCatalog::NameFault> ReportCatalog::nameFaults(const ReportTemplate& t, const QString& templatePath,
                                                                ColumnCache* cache) const
{
    std::vector<NameFault> out;
    // Without a dataset callback nothing can be checked, so the result has no faults.
    if (!dataset)
        return out;
    const QStringList own = formDatasets(t, templatePath);
    ColumnCache once;
    // With no cache passed, a local one still limits each dataset to one open per call.
    ColumnCache& known = cache ? *cache : once;
    auto columnsOf = [&](const QString& name) -> const std::optional<QStringList>& {
        const QString key = name.toLower();
        auto it = known.find(key);
        // A miss stores nullopt for an unknown dataset and a column list, possibly empty, for a
        // known one, so later lookups of the same name skip the open.
        if (it == known.end()) {
            std::optional<QStringList> cols;
            if (dataset(key)) {
                cols.emplace();
                for (const ReportColumn& c : columns(key))
                    *cols << c.name;
            }
            it = known.insert(key, cols);
        }
        return *it;
    };
    // What is wrong with a dataset and a field of it; empty when nothing.
    auto fault = [&](const QString& ds, const QString& field, const QString& missing) -> QString {
        const auto& cols = columnsOf(ds);
        // The checks run in order (existence, then ownership, then the field), and only the first
        // failing one is reported.
        if (!cols)
            return QStringLiteral("数据集 %1 不存在").arg(ds);
        if (!own.contains(ds.toLower()))
            return foreignDatasetMessage(ds, own);
        // An empty column list, from a dataset whose columns could not be read, accepts any field.
        if (!field.isEmpty() && !cols->isEmpty() && !cols->contains(field.toLower()))
            return missing;
        return {};
    };
    for (const ReportSection& s : t.sections()) {
        // note keeps one copy of each message per section and element; an empty message means no
        // fault.
        auto note = [&](int element, const QString& message) {
            if (message.isEmpty())
                return;
            for (const NameFault& f : out)
                if (f.section == s.kind && f.element == element && f.message == message)
                    return;
            out.push_back({s.kind, element, message});
        };
        // The section's own dataset is checked for existence and ownership only, and is filed
        // under element -1.
        if (!s.dataset.isEmpty())
            note(-1, fault(s.dataset, QString(), QString()));
        // A group column is checked against the template's detail dataset, also under element -1,
        // and only when the template has a detail dataset.
        if (!s.groupColumn.isEmpty() && !t.detailDataset().isEmpty())
            note(-1, fault(t.detailDataset(), s.groupColumn,
                           QStringLiteral("数据集 %1 没有分组字段 %2").arg(t.detailDataset(), s.groupColumn)));
        for (int i = 0; i < int(s.elements.size()); ++i) {
            const ReportElement& e = s.elements[size_t(i)];
            // Only fields and memos are parsed for expressions; every other kind is skipped.
            if (e.kind != ReportElementKind::Field && e.kind != ReportElementKind::Memo)
                continue;
            std::vector<ReportTextPart> parts;
            try {
                parts = parseReportText(e.text);
            } catch (const ReportError&) {
                // A text that does not parse contributes no faults here.
                continue;
            }
            // Only expressions that name a dataset are checked; ones without a dataset name are
            // passed over.
            for (const ReportTextPart& p : parts)
                if (p.expr && !p.expr->dataset.isEmpty())
                    note(i, fault(p.expr->dataset, p.expr->field,
                                  QStringLiteral("数据集 %1 没有字段 %2").arg(p.expr->dataset, p.expr->field)));
        }
    }
    return out;
}
