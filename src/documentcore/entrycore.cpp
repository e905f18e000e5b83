/*
 * Reads what the entry windows type into numbers, dates, line figures and line checks, and guards
 * a save before it writes anything. Each reading or check raises DbError or LedgerError with the
 * refusal in the field's or the save's words. lineFigures turns a line's three fields into figures
 * through typedAmountLine and LineMath, and checkedLine then applies the unit, quantity and money
 * bounds. The save guards query the kind's scratch table through dbhouse->adobd and stop at its
 * first offending line by iid; lookups in the goods and party books go through dbhouse->adoconn.
 * numberForSave and readLineWorkbook stand apart: one picks a save's number, the other turns
 * workbook rows into ImportedLines.
 */
#include "documentcore/entrycore.h"
#include "core/booklimit.h"
#include "core/dbhouse.h"
#include "core/docnumbers.h"
#include "core/figures.h"
#include "core/money.h"
#include "documentcore/documentheader.h"
#include "documentcore/documentkind.h"
#include "documentcore/scratchlines.h"
#include "core/linemath.h"
#include "core/linequantity.h"
#include "core/wholebox.h"
#include "ledger/ledgererror.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/text/datetext.h"
#include "platform/text/numbertext.h"
#include "platform/xls/importrows.h"
#include "platform/xls/xlsreader.h"

#include <cmath>
#include <limits>
#include <vector>

namespace Entry {

// Text is trimmed first, so " 12 " reads 12 and whitespace alone reads as blank.
std::optional<double> figure(const QString& text, const QString& what)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    if (const auto v = NumberText::read(t))
        return *v;
    throw DbError(ConversionError::notANumber(what, t));
}

// Blank text gives 0, but text that is no number still raises, from figure().
double number(const QString& text, const QString& what) { return figure(text, what).value_or(0); }

double typedQuantity(const QString& text, const QString& what)
{
    const QString t = text.trimmed();
    // The text is checked against the bound before it is read, so a figure too long to read
    // exactly is refused as typed.
    if (NumberText::beyondLimit(t))
        throw DbError(BeyondQuantityLimitMessage(what, t));
    const double v = number(t, what);
    // The bound applies to the value kept to six decimals, but the unkept value is returned and
    // the caller keeps it.
    if (!WithinQuantityBound(KeptQuantity(v)))
        throw DbError(BeyondQuantityLimitMessage(what, KeptQuantity(v)));
    return v;
}

double quantity(const QString& text)
{
    // Said as the stock windows say it, in plain decimals (1e-7 as 0.0000001).
    return QuantityToKeep(typedQuantity(text, QStringLiteral("数量")));
}

std::optional<double> amountWhileTyping(const QString& sl, const QString& dj)
{
    // NumberText::read is used directly rather than figure(), so half-typed text gives nothing
    // instead of raising.
    const auto a = NumberText::read(sl), b = NumberText::read(dj);
    if (!a || !b)
        return std::nullopt;
    return LineMath::amount(KeptQuantity(*a), *b);
}

LineMath::PricedLine typedAmountLine(double sl, double dj, double je, const QString& typed)
{
    // The amount typed is the clerk's: refused as the amount, kept in
    // cents, before the price it sets.
    const double cents = Cents(je);
    // When rounding to cents changed nothing, the typed amount itself is named as beyond the
    // bound. Otherwise the message names both the typed text and the rounded cents, since rounding
    // is what crossed the bound.
    if (!NumberText::withinLimit(cents))
        throw DbError(cents == je ? BeyondLimitMessage(QStringLiteral("金额"), je)
                                  : QStringLiteral("金额“%1”记到分是%2，超出了账上能记的最大数字（须小于1万亿）")
                                        .arg(NumberText::shownAsTyped(typed), ShownAmount(cents)));
    const auto priced = LineMath::typedLine(sl, dj, je);
    // typedLine gives nothing on a zero quantity, where no price can be set from the amount.
    if (!priced)
        throw DbError(LineMath::zeroQuantityRefusal());
    if (!NumberText::withinLimit(priced->dj))
        throw DbError(QStringLiteral("金额“%1”除以数量“%2”得出的单价“%3”超出了账上能记的最大数字（须小于1万亿）")
                          .arg(NumberText::shownAsTyped(typed), ShownQuantity(sl), NumberText::plainDecimals(priced->dj)));
    return *priced;
}

LineFigures lineFigures(const TypedFigures& typed)
{
    LineFigures line;
    line.sl = quantity(typed.sl);
    line.dj = number(typed.dj, QStringLiteral("单价"));
    // An amount the window filled in is not read back from the text it
    // shows: the line's is the kept quantity × price, refused as such.
    const bool given = !typed.je.trimmed().isEmpty() && typed.amount != AmountFrom::Filled;
    const double je = given ? number(typed.je, QStringLiteral("金额")) : 0;
    if (given && typed.amount == AmountFrom::Typed) {
        // The typed amount sets the price, so both dj and je are replaced by what typedLine gives.
        const LineMath::PricedLine priced = typedAmountLine(line.sl, line.dj, je, typed.je);
        line.dj = priced.dj;
        line.je = priced.je;
    } else if (given && typed.amount == AmountFrom::Line) {
        // A dialog's untouched amount stays only where keptAmount finds quantity × price gives it
        // back; otherwise keptAmount decides.
        line.je = LineMath::keptAmount(line.sl, line.dj, je);
    } else {
        line.je = LineMath::amount(line.sl, line.dj);
    }
    // In the order a save checks them.
    WithinQuantityLimit(line.sl, QStringLiteral("数量"));
    WithinLimit(line.dj, QStringLiteral("单价"));
    WithinLimit(line.je, QStringLiteral("金额"));
    return line;
}

CheckedLine checkedLine(const DocumentKind& k, const LineToCheck& line)
{
    // The unit is refused before any figure is checked, so a bad unit is reported first.
    if (const QString refusal = lineUnitRefusal(k, line.spbh, line.dw, line.sfzx, line.unitHint); !refusal.isEmpty())
        throw DbError(refusal);
    CheckedLine checked;
    checked.sl = QuantityToKeep(line.sl);
    // A transfer returns early with dj, je and se left at 0; only sl, jhdj and worth are filled.
    if (k.id == DocKind::Transfer) {
        // No money moves, but the books must hold the line's worth as they
        // hold any line's amount.
        checked.jhdj = GoodsPricesOf(line.spbh).jhdj;
        checked.worth = MoneyToWrite(LineMath::amount(checked.sl, checked.jhdj), QStringLiteral("金额"));
        return checked;
    }
    checked.dj = WithinLimit(line.dj, QStringLiteral("单价"));
    checked.je = MoneyToWrite(line.je, QStringLiteral("金额"));
    // The line's own tax rate wins, and the goods' rate is looked up only when the line carries
    // none.
    if (k.lineTax)
        checked.se = MoneyToWrite(LineMath::tax(checked.je, line.slz ? *line.slz : GoodsPricesOf(line.spbh).slz),
                                  QStringLiteral("税额"));
    return checked;
}

QDate date(const QString& text, const QString& what, bool allowEmpty)
{
    const QString t = text.trimmed();
    // An empty text that is not allowed falls through to parseDate, and raises the same "no valid
    // date" error.
    if (t.isEmpty() && allowEmpty)
        return {};
    const QDate d = DateText::parseDate(t);
    if (!d.isValid())
        throw DbError(QStringLiteral("%1“%2”不是有效的日期").arg(what, t));
    return d;
}

QString unknownGoodsMessage(const QString& spbh)
{
    return QStringLiteral("商品编号“%1”在商品资料中不存在，请选择商品资料！").arg(spbh);
}

bool knownGoods(const QString& spbh)
{
    // An empty code returns false without querying the goods book.
    if (spbh.isEmpty())
        return false;
    Query q(QStringLiteral("qentry"), &dbhouse->adoconn);
    q.reopen(QStringLiteral("select 1 as expr1001 from dd_spmcb where spbh= :spbh limit 1"), {{QStringLiteral("spbh"), spbh}});
    return !q.isEmpty();
}

void refuseUnknownGoods(const DocumentKind& k)
{
    Query q(QStringLiteral("qentry"), &dbhouse->adobd);
    // Ordered by iid, so the refusal names the earliest scratch line with unknown goods.
    q.reopen(QStringLiteral("select spbh from %1 l where not exists (select 1 from dd_spmcb g where g.spbh=l.spbh) "
                            "order by iid limit 1")
                 .arg(k.scratch));
    if (!q.isEmpty())
        throw LedgerError(unknownGoodsMessage(q.field(QStringLiteral("spbh")).asString()));
}

QString goodsUnit(const QString& spbh)
{
    Query q(QStringLiteral("qentry"), &dbhouse->adoconn);
    q.reopen(QStringLiteral("select dw from dd_spmcb where spbh= :spbh order by iid limit 1"), {{QStringLiteral("spbh"), spbh}});
    // Lookups take the first row by iid and trim its unit; goods with no row give an empty unit,
    // which every unit check then lets pass.
    return q.isEmpty() ? QString() : q.field(QStringLiteral("dw")).asString().trimmed();
}

namespace {

QString unitRefusal(const QString& spbh, const QString& dw, const QString& goodsDw, bool wholeBox, const QString& piecesHint)
{
    const QString typed = dw.trimmed();
    // The unit passes when it is blank, when the goods keep no unit, or when it matches the goods'
    // unit ignoring case.
    if (typed.isEmpty() || goodsDw.isEmpty() || typed.compare(goodsDw, Qt::CaseInsensitive) == 0)
        return QString();
    if (wholeBox) {
        // The whole-box unit is compared with case, unlike the goods' unit.
        if (typed == WholeBox::unit())
            return QString();
        return QStringLiteral("单位“%1”既不是商品“%2”的单位“%3”，也不是整箱的单位“%4”。")
            .arg(typed, spbh, goodsDw, WholeBox::unit());
    }
    // The hint is added only on a line of single pieces; the whole-box message ends without it.
    return QStringLiteral("单位“%1”不是商品“%2”的单位“%3”。").arg(typed, spbh, goodsDw) + piecesHint;
}

// Where the parties of a code are kept, and what the refusal calls them.
struct PartyBookTable {
    const char* table;
    const char* column;
    const char* nameColumn;
    const char* code;   // what the code is called
    const char* book;   // where it is kept
    const char* party;  // what the clerk picks instead
};
// Purchase requests name a branch warehouse as their party, so partyOnFile looks their code up in
// kBranches.
const PartyBookTable kSuppliers{"dd_gysmcb", "gysbh", "gysmc", "供货商编号", "供货商资料", "供货商"};
const PartyBookTable kCustomers{"dd_khmcb", "khbh", "khmc", "客户编号", "客户资料", "客户"};
const PartyBookTable kBranches{"dd_ckmcb", "ckbh", "ckmc", "仓库编号", "仓库名称设置", "仓库"};

// The name the book gives the code (its first row of that code); a code
// it has not is refused.
QString nameOnFile(const PartyBookTable& b, const QString& code)
{
    Query q(QStringLiteral("qentry"), &dbhouse->adoconn);
    // Table and column names come from these fixed constants; only the code is bound as a
    // parameter.
    q.reopen(QStringLiteral("select %3 as name from %1 where %2= :code order by iid limit 1")
                 .arg(QLatin1String(b.table), QLatin1String(b.column), QLatin1String(b.nameColumn)),
             {{QStringLiteral("code"), code}});
    if (q.isEmpty())
        throw LedgerError(QStringLiteral("%1“%2”在%3中不存在，请选择%4！")
                              .arg(QString::fromUtf8(b.code), code, QString::fromUtf8(b.book), QString::fromUtf8(b.party)));
    return q.field(QStringLiteral("name")).asString();
}

} // namespace

QString lineUnitRefusal(const DocumentKind& k, const QString& spbh, const QString& dw, bool sfzx, const QString& piecesHint)
{
    // A blank unit returns before goodsUnit, so no query runs.
    if (dw.trimmed().isEmpty())
        return QString();
    return unitRefusal(spbh, dw, goodsUnit(spbh), k.wholeBoxes && sfzx, piecesHint);
}

void refuseUnitsNotOfTheirGoods(const DocumentKind& k)
{
    // Only a line whose unit differs from its goods' can be refused.
    Query q(QStringLiteral("qentry"), &dbhouse->adobd);
    // The SQL already drops blank units, goods without a unit and case-insensitive matches. A
    // whole-box line typed in 箱 can still arrive here; unitRefusal returns empty for it and the
    // loop moves on.
    q.reopen(QStringLiteral("select * from (select l.iid,l.spbh,trim(ifnull(l.dw,'')) as dw,ifnull(l.sfzx,0) as sfzx,"
                            "trim(ifnull((select g.dw from dd_spmcb g where g.spbh=l.spbh order by g.iid limit 1),'')) as goods_dw "
                            "from %1 l) where dw<>'' and goods_dw<>'' and lower(dw)<>lower(goods_dw) order by iid ")
                 .arg(k.scratch));
    for (q.first(); !q.eof(); q.next()) {
        const QString refusal = unitRefusal(q.field(QStringLiteral("spbh")).asString(), q.field(QStringLiteral("dw")).asString(),
                                            q.field(QStringLiteral("goods_dw")).asString(),
                                            k.wholeBoxes && q.field(QStringLiteral("sfzx")).asBoolean(),
                                            QStringLiteral("请用“修改”改正这一行的单位。"));
        if (!refusal.isEmpty())
            throw LedgerError(refusal);
    }
}

QString scratchLinesWarehouse(const DocumentKind& k, const QString& column)
{
    Query q(QStringLiteral("qentry"), &dbhouse->adobd);
    // Lines with an empty or null warehouse are skipped, so lines handed over from another
    // document never decide the result.
    q.reopen(QStringLiteral("select %2 from %1 where ifnull(%2,'')<>'' order by iid limit 1").arg(k.scratch, column));
    return q.isEmpty() ? QString() : q.field(column).asString();
}

void refuseLinesOfOtherWarehouses(const DocumentKind& k, const DocumentHeader& h)
{
    for (const LineWarehouse& w : k.lineWarehouses) {
        // A column marked `into` is held to the header's drckmc, and any other to its ckmc.
        const QString& own = w.into ? h.drckmc : h.ckmc;
        // Warehouse names compare as the database compares them, without case.
        Query q(QStringLiteral("qentry"), &dbhouse->adobd);
        // A line with no warehouse passes; only a named one that differs is refused.
        q.reopen(QStringLiteral("select spbh,%2 from %1 where ifnull(%2,'')<>'' and %2<> :ckmc order by iid limit 1")
                     .arg(k.scratch, w.column),
                 {{QStringLiteral("ckmc"), own}});
        if (!q.isEmpty())
            throw LedgerError(QStringLiteral("商品“%1”这一行是在%2“%3”下录入的，不是本单的%2“%4”。请删除这一行，在本单的%2下重新录入。")
                                  .arg(q.field(QStringLiteral("spbh")).asString(), w.noun,
                                       q.field(w.column).asString(), own));
    }
}

QString importedUnitRefusal(const ImportedLine& line)
{
    if (line.dw.trimmed().isEmpty())
        return QString();
    // The line's TRUE mark in column L alone decides whole boxes here, with no document kind
    // consulted.
    return unitRefusal(line.spbh, line.dw, goodsUnit(line.spbh), line.sfzx,
                       QStringLiteral("按件导入请写商品的单位；整箱的行请在L列（整箱）写TRUE。"));
}

DocumentHeader partyOnFile(const DocumentKind& k, const DocumentHeader& h)
{
    if (k.party == PartyBook::None || h.khbh.isEmpty())
        return h;
    // Only a purchase whose djlx is 申请单 counts as a request.
    const bool request = k.id == DocKind::Purchase && h.djlx == QStringLiteral("申请单");
    DocumentHeader named = h;
    // Only khmc is replaced; every other header field is copied as the window held it.
    named.khmc = nameOnFile(request ? kBranches : k.party == PartyBook::Customers ? kCustomers : kSuppliers, h.khbh);
    return named;
}

QString partyNameOnFile(PartyBook book, const QString& code, const QString& typed)
{
    if (book == PartyBook::None || code.isEmpty())
        return typed;
    return nameOnFile(book == PartyBook::Customers ? kCustomers : kSuppliers, code);
}

namespace {

bool storedIn(const QString& headerTable, const QString& keyColumn, const QString& number)
{
    Query q(QStringLiteral("qentry"), &dbhouse->adoconn);
    // Counts every header row of the number, so any positive count means stored.
    q.reopen(QStringLiteral("select count(*) as expr1001 from %1 where %2= :no ").arg(headerTable, keyColumn),
         {{QStringLiteral("no"), number}});
    return q.field(QStringLiteral("expr1001")).asInteger() != 0;
}

QString numberStoredIn(const QString& shown, const QString& opened, const QString& headerTable,
                       const QString& keyColumn, const std::function<QString()>& draw)
{
    // A document reopened under its own number, compared without case, keeps it even though it is
    // stored. Example: opened "A1" and shown "a1" keep "a1".
    if (!opened.isEmpty() && shown.compare(opened, Qt::CaseInsensitive) == 0)
        return shown;
    if (!storedIn(headerTable, keyColumn, shown))
        return shown;
    // draw() is reached only for a number stored by another document. If opened is empty and shown
    // is already stored, a new number is drawn.
    return draw();
}

} // namespace

bool stored(const DocumentKind& k, const QString& number) { return storedIn(k.header, k.key, number); }

QString numberForSave(const QString& shown, const QString& opened, const DocumentKind& k,
                      const std::function<QString()>& draw)
{
    return numberStoredIn(shown, opened, k.header, k.key, draw);
}

QString numberForSave(const QString& shown, const QString& opened, const DocNumberRule& rule,
                      const std::function<QString()>& draw)
{
    return numberStoredIn(shown, opened, QLatin1String(rule.table), QLatin1String(rule.column), draw);
}

int sequenceOf(const QString& number)
{
    // The four characters after the first eleven. A number of 13 characters gives two digits, so
    // the size check refuses it.
    const QString digits = number.mid(11, 4);
    bool ok = false;
    const int n = digits.toInt(&ok);
    if (!ok || digits.size() != 4)
        throw DbError(QStringLiteral("单号“%1”的流水号不是有效的数字").arg(number));
    return n;
}

LineWorkbook readLineWorkbook(const XlsReader& xls)
{
    LineWorkbook out;
    // Twelve columns, A to L. A row's cells are read by index, and a missing cell reads as empty.
    for (const ImportRow& row : ReadImportRows(xls, 12)) {
        auto cell = [&row](int c) { return row.cells.value(c); };
        ImportedLine l;
        l.sheetRow = row.sheetRow;
        l.spbh = cell(0);
        // Rows without a goods code are counted in `left` and are not read further.
        if (l.spbh.isEmpty()) {
            out.left.push_back(row.sheetRow);
            continue;
        }
        l.spmc = cell(1);
        l.xhgg = cell(2);
        l.dw = cell(3);
        // An empty cell counts as 0; one that is no number the books take
        // (abc, 7x5, inf, 1e300, a quantity of 1,000,000,000 or more)
        // refuses the row, named by its column.
        const std::pair<double ImportedLine::*, QString> numbers[] = {{&ImportedLine::sl, QStringLiteral("数量")},
                                                                      {&ImportedLine::dj, QStringLiteral("单价")},
                                                                      {&ImportedLine::je, QStringLiteral("金额")}};
        for (int i = 0; i < 3; ++i) {
            const QString t = cell(4 + i);
            // The field keeps what the text reads to, or 0, even when the row is refused.
            l.*numbers[i].first = NumberText::read(t).value_or(0);
            // Only the first refusal of a row is kept, and empty cells are never checked.
            if (!l.refusal.isEmpty() || t.isEmpty())
                continue;
            // Read as the line editors read the same field.
            try {
                // The result is dropped; the call only raises the refusal the line editors would
                // raise for the same text.
                i == 0 ? typedQuantity(t, numbers[i].second) : number(t, numbers[i].second);
            } catch (const DbError& e) {
                l.refusal = e.message();
            }
        }
        // The vanishing check runs last, on the quantity already read, and only while the row is
        // still accepted.
        if (l.refusal.isEmpty() && QuantityVanishes(l.sl))
            l.refusal = VanishingQuantityRefusal(l.sl);
        // Dates and the shelf life typed in full-width digits read as typed in ASCII.
        const QString scrq = cell(8);
        l.scrq = DateText::parseDate(NumberText::halfWidth(scrq).trimmed());
        // An empty date cell leaves scrq invalid without a refusal, while a non-empty one that
        // does not parse is refused.
        if (l.refusal.isEmpty() && !scrq.isEmpty() && !l.scrq.isValid())
            l.refusal = QStringLiteral("生产日期“%1”不是有效的日期").arg(scrq);
        // The shelf life is a whole number of its unit; an empty cell is 0.
        const QString qx = cell(9);
        if (!qx.isEmpty()) {
            const auto v = NumberText::read(qx);
            // The value must be whole and within int range before the int conversion. Example: 1.5
            // or 3e10 is refused, and 12 gives qx 12.
            if (v && *v == std::floor(*v) && std::fabs(*v) <= std::numeric_limits<int>::max())
                l.qx = int(*v);
            else if (l.refusal.isEmpty())
                l.refusal = QStringLiteral("保质期“%1”不是有效的整数").arg(qx);
        }
        l.qxdw = cell(10);
        l.sfzx = cell(11).compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
        out.lines.push_back(l);
    }
    return out;
}

} // namespace Entry
