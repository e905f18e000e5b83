#pragma once
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

// The small expression language of template texts:
//   {dataset.field}              a field of the dataset's current row
//   {page} {pages}               page number and page count
//   {SUM(dataset.field, scope)}  total of a field over a scope
//   {COUNT(dataset, scope)}      number of rows of a dataset over a scope
// with scope one of page, group, master, report; {{ and }} are literal braces.
enum class ReportScope { Page, Group, Master, Report };

struct ReportExpr {
    enum Kind { Field, Page, Pages, Sum, Count };
    Kind kind = Field;
    QString dataset;  // lower case
    QString field;    // lower case
    ReportScope scope = ReportScope::Report;
};

struct ReportTextPart {
    QString literal;                // when expr is empty
    std::optional<ReportExpr> expr;
};

// Splits a text into literal parts and expressions; a malformed expression
// raises ReportError with a message that quotes it.
std::vector<ReportTextPart> parseReportText(const QString& text);

// A value as printed with an element's format: a number format ("0",
// "0.00", "#,##0.00", "0.##") applies to numbers and to texts that read as
// numbers; a date format (one with y, M or d) to dates and date texts; an
// empty format prints numbers in their shortest form and dates as yyyy-MM-dd.
QString formatReportValue(const QVariant& v, const QString& format);

QString scopeName(ReportScope s);
