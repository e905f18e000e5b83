#pragma once
#include "platform/report/reportexpr.h"

#include <functional>
#include <optional>
#include <vector>

// How the designer reads and changes the expressions inside a field's text:
// a field shows one value ("{qdddb_s.spmc}"), often after a fixed caption
// ("供货商：{qkhdb_s.khmc}"); picking another field replaces that value and
// keeps the caption.

// An expression as it stands in a text: where it starts, how long it is.
struct ReportTextExpr {
    qsizetype start = 0;
    qsizetype length = 0;
    ReportExpr expr;
};

// The well-formed expressions of a text, in order (malformed ones skipped).
std::vector<ReportTextExpr> findExpressions(const QString& text);

// The text of an expression: {ds.f}, {SUM(ds.f, scope)}, {COUNT(ds, scope)},
// {page}, {pages}.
QString expressionText(const ReportExpr& e);

// The first value of a dataset in the text (a field, SUM or COUNT).
std::optional<ReportExpr> boundExpression(const QString& text);

// The text with its first dataset value replaced by `e`, or `e` appended
// when the text has none.
QString bindExpression(const QString& text, const ReportExpr& e);

// The text as the design view shows it: each expression as [its name],
// named by `name`; {{ and }} as single braces. A text that does not parse
// is shown as written.
QString designText(const QString& text, const std::function<QString(const ReportExpr&)>& name);
