/*
 * Locates and rewrites expressions in template texts for the designer. findExpressions reports
 * each well-formed {...} span with its offset and length. boundExpression reads the first data
 * expression (a field, SUM or COUNT), and bindExpression replaces that same expression with
 * expressionText's spelling. designText shows a text with each expression as [name], using the
 * caller's naming function.
 */
#include "platform/report/reportfieldbinding.h"
#include "platform/report/reporttemplate.h"

// The scan never throws. An unclosed { ends it, and a span that fails to parse is skipped, so
// later spans are still found. Example: "a{{b}}{x.y}" skips both doubled pairs and reports start
// 6, length 5.
std::vector<ReportTextExpr> findExpressions(const QString& text)
{
    std::vector<ReportTextExpr> out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool doubled = i + 1 < text.size() && text[i + 1] == c;
        if ((c == QLatin1Char('{') || c == QLatin1Char('}')) && doubled) {
            ++i;
            continue;
        }
        if (c != QLatin1Char('{'))
            continue;
        const qsizetype end = text.indexOf(QLatin1Char('}'), i + 1);
        if (end < 0)
            break;
        try {
            const auto parts = parseReportText(text.mid(i, end - i + 1));
            if (parts.size() == 1 && parts.front().expr)
                out.push_back({i, end - i + 1, *parts.front().expr});
        } catch (const ReportError&) {
            // left as written; saving names the fault
        }
        i = end;
    }
    return out;
}

// Names are lower case, SUM and COUNT upper case, and arguments are separated by ", ". Rewriting
// through this function therefore normalises spacing and case.
QString expressionText(const ReportExpr& e)
{
    switch (e.kind) {
    case ReportExpr::Field: return QStringLiteral("{%1.%2}").arg(e.dataset, e.field);
    case ReportExpr::Page: return QStringLiteral("{page}");
    case ReportExpr::Pages: return QStringLiteral("{pages}");
    case ReportExpr::Sum: return QStringLiteral("{SUM(%1.%2, %3)}").arg(e.dataset, e.field, scopeName(e.scope));
    case ReportExpr::Count: return QStringLiteral("{COUNT(%1, %2)}").arg(e.dataset, scopeName(e.scope));
    }
    return {};
}

static bool isDataExpr(const ReportExpr& e)
{
    return e.kind == ReportExpr::Field || e.kind == ReportExpr::Sum || e.kind == ReportExpr::Count;
}

std::optional<ReportExpr> boundExpression(const QString& text)
{
    for (const auto& x : findExpressions(text))
        if (isDataExpr(x.expr))
            return x.expr;
    return std::nullopt;
}

// Only the first data expression is replaced; page and pages expressions stay. "Total
// {sum(a.b,page)}" bound to field x.y becomes "Total {x.y}". A text with no data expression gets
// the new one appended.
QString bindExpression(const QString& text, const ReportExpr& e)
{
    for (const auto& x : findExpressions(text))
        if (isDataExpr(x.expr))
            return QString(text).replace(x.start, x.length, expressionText(e));
    return text + expressionText(e);
}

// A text that does not parse as a whole is returned unchanged. In parsed texts, the literal parts
// already have their doubled braces collapsed.
QString designText(const QString& text, const std::function<QString(const ReportExpr&)>& name)
{
    std::vector<ReportTextPart> parts;
    try {
        parts = parseReportText(text);
    } catch (const ReportError&) {
        return text;
    }
    QString out;
    for (const auto& p : parts)
        out += p.expr ? QLatin1Char('[') + name(*p.expr) + QLatin1Char(']') : p.literal;
    return out;
}
