/*
 * Parses and prints the template text language. parseReportText walks a text one character at a
 * time: doubled braces become literal braces, and each single {...} span is handed to parseExpr.
 * parseExpr recognises page and pages, dataset.field, and SUM or COUNT calls that take a scope.
 * formatReportValue later turns a resolved value into its printed text, choosing date, number or
 * plain printing from the format and the value's type. Each malformed input throws a ReportError
 * built by badExpr, whose message quotes the expression.
 */
#include "platform/report/reportexpr.h"
#include "platform/db/query.h"
#include "platform/report/reporttemplate.h"
#include "platform/text/datetext.h"
#include "platform/ui/dbgrid.h"

#include <QRegularExpression>

namespace {

ReportError badExpr(const QString& expr, const QString& why)
{
    return ReportError(QStringLiteral("表达式 {%1} 有误：%2").arg(expr, why));
}

std::optional<ReportScope> scopeFromName(const QString& s)
{
    const QString n = s.trimmed().toLower();
    if (n == QLatin1String("page")) return ReportScope::Page;
    if (n == QLatin1String("group")) return ReportScope::Group;
    if (n == QLatin1String("master")) return ReportScope::Master;
    if (n == QLatin1String("report")) return ReportScope::Report;
    return std::nullopt;
}

// page and pages are matched case-insensitively before the field pattern. Dataset and field names
// are lowered, so lookups elsewhere can compare them exactly. A call needs exactly one comma:
// "SUM(a.b, page)" splits into "a.b" and " page", and the scope is trimmed. The scope is checked
// before the function name. So "FOO(x, bad)" reports the scope, not the unknown function. The
// unknown-function message keeps the name's original case.
ReportExpr parseExpr(const QString& src)
{
    static const QRegularExpression fieldRe(QStringLiteral("^\\s*(\\w+)\\s*\\.\\s*(\\w+)\\s*$"));
    static const QRegularExpression nameRe(QStringLiteral("^\\s*(\\w+)\\s*$"));
    static const QRegularExpression callRe(QStringLiteral("^\\s*(\\w+)\\s*\\((.*)\\)\\s*$"));
    ReportExpr e;
    const QString word = src.trimmed().toLower();
    if (word == QLatin1String("page")) {
        e.kind = ReportExpr::Page;
        return e;
    }
    if (word == QLatin1String("pages")) {
        e.kind = ReportExpr::Pages;
        return e;
    }
    if (auto m = fieldRe.match(src); m.hasMatch()) {
        e.kind = ReportExpr::Field;
        e.dataset = m.captured(1).toLower();
        e.field = m.captured(2).toLower();
        return e;
    }
    auto m = callRe.match(src);
    if (!m.hasMatch())
        throw badExpr(src, QStringLiteral("应为 数据集.字段、page、pages、SUM(...) 或 COUNT(...)"));
    const QString fn = m.captured(1).toLower();
    // The split is taken at every comma, so an argument that itself contains a comma gives more
    // than two parts and is rejected.
    const QStringList args = m.captured(2).split(QLatin1Char(','));
    if (args.size() != 2)
        throw badExpr(src, QStringLiteral("%1 需要两个参数（字段或数据集，范围）").arg(fn.toUpper()));
    auto scope = scopeFromName(args[1]);
    if (!scope)
        throw badExpr(src, QStringLiteral("范围应为 page、group、master 或 report"));
    e.scope = *scope;
    if (fn == QLatin1String("sum")) {
        auto f = fieldRe.match(args[0]);
        if (!f.hasMatch())
            throw badExpr(src, QStringLiteral("SUM 的第一个参数应为 数据集.字段"));
        e.kind = ReportExpr::Sum;
        e.dataset = f.captured(1).toLower();
        e.field = f.captured(2).toLower();
        return e;
    }
    if (fn == QLatin1String("count")) {
        auto d = nameRe.match(args[0]);
        if (!d.hasMatch())
            throw badExpr(src, QStringLiteral("COUNT 的第一个参数应为数据集名"));
        e.kind = ReportExpr::Count;
        e.dataset = d.captured(1).toLower();
        return e;
    }
    throw badExpr(src, QStringLiteral("未知函数 %1").arg(m.captured(1)));
}

// The letter test is case-sensitive and covers only y, M and d. Number formats such as "#,##0.00"
// contain none of them, so they fall through to number printing.
bool isDateFormat(const QString& f)
{
    return f.contains(QLatin1Char('y')) || f.contains(QLatin1Char('M')) || f.contains(QLatin1Char('d'));
}

} // namespace

std::vector<ReportTextPart> parseReportText(const QString& text)
{
    std::vector<ReportTextPart> parts;
    QString lit;
    auto flush = [&] {
        if (!lit.isEmpty()) {
            ReportTextPart p;
            p.literal = lit;
            parts.push_back(p);
            lit.clear();
        }
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Doubled braces are tested before single ones, so "{{x}}" yields the literal "{x}" rather
        // than an expression.
        if (c == QLatin1Char('{') && i + 1 < text.size() && text[i + 1] == QLatin1Char('{')) {
            lit += c;
            ++i;
        } else if (c == QLatin1Char('}') && i + 1 < text.size() && text[i + 1] == QLatin1Char('}')) {
            lit += c;
            ++i;
        } else if (c == QLatin1Char('{')) {
            // The span closes at the first } after the {, so an expression can never contain a }.
            const qsizetype end = text.indexOf(QLatin1Char('}'), i + 1);
            if (end < 0)
                throw ReportError(QStringLiteral("文本“%1”中的 { 没有配对的 }").arg(text));
            flush();
            ReportTextPart p;
            p.expr = parseExpr(text.mid(i + 1, end - i - 1));
            parts.push_back(p);
            // The loop's increment then steps past the closing brace.
            i = end;
        } else if (c == QLatin1Char('}')) {
            throw ReportError(QStringLiteral("文本“%1”中的 } 没有配对的 {").arg(text));
        } else {
            lit += c;
        }
    }
    flush();
    return parts;
}

QString formatReportValue(const QVariant& v, const QString& format)
{
    if (!v.isValid() || v.isNull())
        return QString();
    // Only these five types count as numbers. A string "3" with an empty format is printed as
    // written rather than through formatFloatGeneral.
    const bool number = v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int
        || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::UInt || v.typeId() == QMetaType::ULongLong;
    if (format.isEmpty()) {
        if (v.typeId() == QMetaType::QDate)
            return DateText::date(v.toDate());
        if (v.typeId() == QMetaType::QDateTime)
            return DateText::dateTime(v.toDateTime());
        return number ? formatFloatGeneral(v.toDouble()) : v.toString();
    }
    if (isDateFormat(format)) {
        QDate d;
        if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
            d = v.toDate();
        else
            d = DateText::parseDate(v.toString());
        return d.isValid() ? d.toString(format) : v.toString();
    }
    if (number)
        return formatNumber(v.toDouble(), format);
    const QString s = v.toString().trimmed();
    bool ok = false;
    const double d = s.toDouble(&ok);
    return ok ? formatNumber(d, format) : v.toString();
}

QString scopeName(ReportScope s)
{
    switch (s) {
    case ReportScope::Page: return QStringLiteral("page");
    case ReportScope::Group: return QStringLiteral("group");
    case ReportScope::Master: return QStringLiteral("master");
    case ReportScope::Report: return QStringLiteral("report");
    }
    // Reached only for a value outside the enum, which yields an empty name.
    return {};
}
