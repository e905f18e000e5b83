#pragma once
// Where and how each kind of document is kept: its header, stored lines and
// the scratch lines being typed, the column that holds its number and the
// one that names the document it was made from, how its numbers are drawn
// and which line columns it keeps. Every table, key and line column of a
// kind is written here and nowhere else; the saves, the entry windows and
// the pickers read them from here.
#include <QString>
#include <QStringList>
#include <vector>

struct DocNumberRule;

enum class DocKind { StockIn, StockInReturn, StockOut, StockOutReturn, Purchase, Transfer, WriteOff, SalesOrder };

// Where the party a document's header names (khbh) is kept.
enum class PartyBook {
    None,       // transfers and write-offs name no party
    Suppliers,  // dd_gysmcb.gysbh; a purchase that is a request names a branch, dd_ckmcb.ckbh
    Customers,  // dd_khmcb.khbh
};

// A warehouse a kind's lines are held to. A line typed, picked or imported
// into an entry window names in `column` the warehouse the header showed
// then; while a line names one, the window's box holds it, and the save
// refuses a line named under another than the header's
// (Entry::refuseLinesOfOtherWarehouses). A line that names none (handed
// over from another document) goes where the header says.
struct LineWarehouse {
    QString column;     // ckmc; a transfer's dcckmc and drckmc
    QString caption;    // the header's box: 仓库名称, 调出仓库, 调入仓库
    QString noun;       // what a save's refusal calls it: 仓库, 调出仓库, 调入仓库
    bool into = false;  // the header's drckmc (a transfer's in-warehouse); else its ckmc
};

struct DocumentKind {
    DocKind id{};
    QString header;                 // dd_rkhzb
    QString lines;                  // dd_rkmxb
    QString scratch;                // dd_rkmxbls: the lines being typed; empty for sales orders
    QString key;                    // ddbh: the number in header, stored and scratch lines
    QString source;                 // cgdh: made from or returned against; empty: none
    const DocNumberRule* numbers = nullptr;  // prefix and drawing; null for sales orders
    QStringList lineColumns;        // key, source and the columns stored and scratch lines share
    QStringList compareColumns;     // what tells typed lines from stored ones
    QString quantity = QStringLiteral("sl");  // "dbsl" for transfers
    // A line may count whole boxes (sfzx, core/wholebox.h): its totals add
    // it in pieces, with the pieces per box it keeps (zxs, written by the
    // save), and it reads the unit 箱. Transfers and write-offs move their
    // plain quantity.
    bool wholeBoxes = false;
    bool lineTax = false;           // lines carry a tax rate slz and a tax se, which follows their amount
    bool stampsOperator = true;     // a save writes the operator signed in onto every line
    QString kindColumn, kindValue;  // a stored header must match: xslx = 批发
    bool storesPaymentMethod = true;
    bool movesStock = true;         // its saves and deletes move dd_kcb; not purchases or sales orders
    PartyBook party = PartyBook::None;
    const DocumentKind* returnsAgainst = nullptr;  // for returns: the kind returned against
    QStringList takenFromSource;    // returns: what a return takes from the source's lines
    // The lines a return is picked from (a stock-in's, a stock-out's) carry
    // their own number hh, which a save keeps; a return line names the
    // number of the line it was picked from in yhh (documentcore/
    // handovers.h, ledger/returned.h).
    // Every kind whose lines take stock out of a warehouse holds them to
    // it (a transfer to its in-warehouse too): a line picked from one
    // warehouse never moves another's stock, neither in a new document nor
    // in one opened again by 修改.
    std::vector<LineWarehouse> lineWarehouses;

    QString prefix() const;         // the numbers' prefix: RK
    bool carries(const char* column) const;  // whether its lines have `column`
    QString columnList() const;     // lineColumns joined by commas

    DocumentKind& operator=(const DocumentKind&) = delete;

private:
    // A kind is made only here, by the table of kinds below, and is never
    // copied: a caller names one of the table's kinds (XxxKind(), KindOf),
    // so what a data function reads of it (its tables, key and columns) is
    // the table's own, never a copy a caller changed.
    DocumentKind() = default;
    DocumentKind(const DocumentKind&) = default;
    friend class DocumentKindTable;
    friend const DocumentKind& StockInKind();
    friend const DocumentKind& StockInReturnKind();
    friend const DocumentKind& StockOutKind();
    friend const DocumentKind& StockOutReturnKind();
    friend const DocumentKind& PurchaseKind();
    friend const DocumentKind& TransferKind();
    friend const DocumentKind& WriteOffKind();
    friend const DocumentKind& SalesOrderKind();
};

const DocumentKind& StockInKind();
const DocumentKind& StockInReturnKind();
const DocumentKind& StockOutKind();
const DocumentKind& StockOutReturnKind();
const DocumentKind& PurchaseKind();
const DocumentKind& TransferKind();
const DocumentKind& WriteOffKind();
const DocumentKind& SalesOrderKind();
const DocumentKind& KindOf(DocKind id);

// The goods line every document with a counterparty carries, from the
// party (khbh) to the approval number (pzwh), 28 columns.
const QStringList& GoodsLineColumns();

// What a stored line takes from a scratch line's column when a save copies
// the lines: numbers without a value count 0, the shelf life as a whole
// number, the date as the header's (:drq); every other column as it stands.
QString CopyValueExpression(const QString& column);
