/*
 * Draws the next number of a document kind or of a master record from the highest value already
 * stored. A document number is its rule's prefix, the day as yyMMdd, the operator id when the rule
 * asks for it, and a zero-padded sequence. NextDocumentNo builds that stem, HighestWithStem finds
 * the largest stored value starting with it by an index range read through dbhouse->qlsh, and
 * nextSequence adds one. Master codes take the same path over five-character values. A sequence
 * with no room left, or a stored tail that is not all digits, raises DbError.
 */
#include "core/docnumbers.h"

#include "core/dbhouse.h"
#include "core/sharedglobals.h"
#include "platform/db/dberror.h"

namespace DocNumbers {
// Each rule gives the prefix, the table, the number column, the sequence width and whether the
// operator id follows the date; Finance numbers carry five sequence digits, loan slips three and
// no operator id.
const DocNumberRule StockIn{"RK", "dd_rkhzb", "ddbh", 4, true};
const DocNumberRule StockInReturn{"JT", "dd_rkhzbth", "ddbh", 4, true};
const DocNumberRule StockOut{"CK", "dd_ckhzb", "xsdh", 4, true};
const DocNumberRule StockOutReturn{"CT", "dd_ckhzbth", "xsdh", 4, true};
const DocNumberRule Purchase{"CG", "dd_cghzb", "cgdh", 4, true};
const DocNumberRule Transfer{"DB", "dd_dbhzb", "djh", 4, true};
const DocNumberRule WriteOff{"BS", "dd_bshzb", "xsdh", 4, true};
const DocNumberRule Finance{"CW", "dd_hkb", "zddh", 5, true};
const DocNumberRule LoanSlip{"JZ", "x_jzd", "djh", 3, false};

// LongestDocumentNumber and HoldsDocumentNumbers see only the rules listed here, so a new kind
// must be added to this array as well.
const DocNumberRule* const All[] = {&StockIn, &StockInReturn, &StockOut, &StockOutReturn, &Purchase,
                                    &Transfer, &WriteOff, &Finance, &LoanSlip};
} // namespace DocNumbers

QString LongestDocumentNumber()
{
    QString longest;
    for (const DocNumberRule* rule : DocNumbers::All) {
        // Six date digits, three for the operator id when the rule has one (a fixed three, not the
        // id's real length), then the sequence: Finance gives 6 + 3 + 5 = 14 zeros after its
        // prefix, the longest here; only a strictly longer sample replaces the kept one, so ties
        // keep the earlier rule.
        const int digits = 6 + (rule->withOperator ? 3 : 0) + rule->width;
        const QString sample = QLatin1String(rule->prefix) + QString(digits, QLatin1Char('0'));
        if (sample.size() > longest.size())
            longest = sample;
    }
    return longest;
}

bool HoldsDocumentNumbers(const QString& column)
{
    // Compared without regard to case, first against each rule's own column, then against the two
    // columns that refer to other documents.
    for (const DocNumberRule* rule : DocNumbers::All)
        if (column.compare(QLatin1String(rule->column), Qt::CaseInsensitive) == 0)
            return true;
    // The number of the document paid, and of the request a transfer fills.
    return column.compare(QLatin1String("qkdh"), Qt::CaseInsensitive) == 0
        || column.compare(QLatin1String("sqdh"), Qt::CaseInsensitive) == 0;
}

namespace {

// Reads the highest value with the statement on qlsh; empty when none.
QString highestValue(const QString& sql, const QVariantMap& params)
{
    // qlsh is a shared query; the statement must name its single column expr1000, and the query is
    // closed again so the next caller can reopen it.
    Query& q = dbhouse->qlsh.reopen(sql, params);
    const QString max = q.field(QStringLiteral("expr1000")).asString();
    q.close();
    return max;
}

qint64 toInteger(const QString& digits)
{
    // An empty tail, or any character outside 0-9 such as a sign or a space, is refused before
    // toLongLong reads it.
    bool ok = !digits.isEmpty();
    for (QChar c : digits)
        ok = ok && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (!ok)
        throw DbError(ConversionError::notAWholeNumber(digits));
    return digits.toLongLong();
}

// One above `last`, zero-padded to `width`; empty when that needs more
// digits, since such a value no longer sorts after the stored ones.
QString nextSequence(qint64 last, int width)
{
    // Width 4: last 41 gives 0042; last 9999 gives 10000, five characters, so the result is empty.
    const QString digits = QString::number(last + 1).rightJustified(width, QLatin1Char('0'));
    return digits.size() > width ? QString() : digits;
}

} // namespace

QString StemUpperBound(const QString& stem)
{
    // Numbers continue their stem with digits; U+FFFF sorts after every
    // character of the basic plane, letters folded or not.
    return stem + QChar(0xFFFF);
}

// stem is the inclusive lower bound and StemUpperBound(stem) the exclusive upper one, so max()
// returns the largest stored value that begins with stem.
QString HighestWithStem(const QString& table, const QString& column, const QString& stem)
{
    // A range, not a pattern: it reads the number index from the end of the
    // stem's stretch, however many numbers other days hold.
    return highestValue(QStringLiteral("select max(%1) as expr1000 from %2 where %1>= :stem and %1< :next ").arg(column, table),
                        {{QStringLiteral("stem"), stem}, {QStringLiteral("next"), StemUpperBound(stem)}});
}

QString NextDocumentNo(const DocNumberRule& rule, const QDate& day, const QString& operatorId)
{
    // The stem is the prefix, the day's six yyMMdd digits and, when the rule asks, the operator id
    // appended as it stands.
    QString stem = QLatin1String(rule.prefix) + day.toString(QStringLiteral("yyMMdd"));
    if (rule.withOperator)
        stem += operatorId;
    const QString max = HighestWithStem(QLatin1String(rule.table), QLatin1String(rule.column), stem);
    // Nothing stored with this stem yet: the sequence starts at 1, padded to the width (0001 for
    // width 4).
    if (max.isEmpty())
        return stem + QStringLiteral("1").rightJustified(rule.width, QLatin1Char('0'));
    // Only the width characters right after the stem are read as the last sequence; any characters
    // past them are ignored.
    const QString next = nextSequence(toInteger(max.mid(stem.size(), rule.width)), rule.width);
    // The sequence has reached all nines for this stem; the error names the stem and that maximum.
    if (next.isEmpty())
        throw DbError(QStringLiteral("单号已用完：%1 的流水号最大为 %2，今天不能再开新单。")
                          .arg(stem, QString(rule.width, QLatin1Char('9'))));
    return stem + next;
}

// Each wrapper draws with today's date and the logged-in operator's id.
QString NewStockInNo() { return NextDocumentNo(DocNumbers::StockIn, QDate::currentDate(), CurrentUserId); }
QString NewStockInReturnNo() { return NextDocumentNo(DocNumbers::StockInReturn, QDate::currentDate(), CurrentUserId); }
QString NewStockOutNo() { return NextDocumentNo(DocNumbers::StockOut, QDate::currentDate(), CurrentUserId); }
QString NewStockOutReturnNo() { return NextDocumentNo(DocNumbers::StockOutReturn, QDate::currentDate(), CurrentUserId); }
QString NewPurchaseNo() { return NextDocumentNo(DocNumbers::Purchase, QDate::currentDate(), CurrentUserId); }
QString NewTransferNo() { return NextDocumentNo(DocNumbers::Transfer, QDate::currentDate(), CurrentUserId); }
QString NewWriteOffNo() { return NextDocumentNo(DocNumbers::WriteOff, QDate::currentDate(), CurrentUserId); }
QString NewFinanceNo() { return NextDocumentNo(DocNumbers::Finance, QDate::currentDate(), CurrentUserId); }
QString NewLoanSlipNo() { return NextDocumentNo(DocNumbers::LoanSlip, QDate::currentDate(), CurrentUserId); }

// Only values of exactly five characters take part, so codes of other lengths never move the
// count; the highest of them must be all digits, or toInteger throws.
QString NextMasterCode(const QString& table, const QString& column, const QString& first)
{
    const QString sql = QStringLiteral("select max(%1) as expr1000 from %2 where length(%1)= :t0  ")
                            .arg(column, table);
    const QString max = highestValue(sql, {{QStringLiteral("t0"), 5}});
    // No five-character value stored yet: the caller's first code is returned (80001 or 90001 in
    // the wrappers below).
    if (max.isEmpty())
        return first;
    // 80001 stored gives 80002; 99999 stored leaves no room and raises DbError.
    const QString next = nextSequence(toInteger(max), 5);
    if (next.isEmpty())
        throw DbError(QStringLiteral("自动编号已用完：最大为 99999，不能再生成新的编号。"));
    return next;
}

QString NewGoodsCode() { return NextMasterCode(QStringLiteral("dd_spmcb"), QStringLiteral("zdspbh"), QStringLiteral("80001")); }
QString NewCustomerCode() { return NextMasterCode(QStringLiteral("dd_khmcb"), QStringLiteral("zdkhbh"), QStringLiteral("80001")); }
QString NewSupplierCode() { return NextMasterCode(QStringLiteral("dd_gysmcb"), QStringLiteral("zdgysbh"), QStringLiteral("90001")); }
