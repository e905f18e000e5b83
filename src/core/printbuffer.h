#pragma once
#include "platform/db/figuretotal.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <vector>

class Query;

// The print buffer: every print empties tb_khb (one header row per page
// group) and tb_mxb (one row per printed line) and fills them anew before
// its template is loaded; the templates read nothing else.

// ---- page groups
// Lines per page group from the setting strdyhs; text that is no integer
// raises DbError before anything is written.
int LinesPerGroup(const QString& strdyhs);
// The group key of the line at `lineIndex` (from 0): the document number,
// "_" and the group's ordinal from 1, `perGroup` lines to a group (0 or less:
// one line to a group).
QString PageGroupKey(const QString& docNo, int lineIndex, int perGroup);

// The stored documents of a print family (below, StoredDocumentsOf).
struct StoredDocuments;

// Numbers the page groups on the stored lines of each document of
// `numbers`: its lines in iid order, `perGroup` to a group, the ordinals
// starting again at 1 for every document; each header keeps its document's
// last group (empty when it has no lines). One unit: all or none.
void NumberPageGroupsOf(const StoredDocuments& docs, const QStringList& numbers, int perGroup);

// ---- value formats
// A quantity, a line's or a form's total, with the decimals it holds: 12,
// 2.5, 35.255. Every form prints its unit prices with the decimals of the
// setting 报表打印单价小数点位数 (ss_ws), documents and statements alike.
QString PrintQty(double v);
// Prices and amounts are rounded with RoundDec (ties to even) and printed
// as rounded. A form's total amount is the sum of its printed line amounts.
QString PrintPrice(double v, const QString& ss_ws);     // "0.00" when ss_ws is "2", else "0.000"
QString PrintAmount(double v);                          // "0.00"

// ---- templates
enum class PrintFamily { StockIn, StockInReturn, Purchase, StockOut, StockOutReturn };

// The stored documents of a print family: the header and line tables and
// the number column both carry ("dd_rkhzb", "dd_rkmxb", "ddbh"). A caller
// names the family (StoredDocumentsOf); the tables are written here and
// nowhere else in core (core sits below the document kinds, which name the
// same), and no caller makes or copies one of its own.
struct StoredDocuments {
    QString headerTable;
    QString linesTable;
    QString key;
    // The lines may count whole boxes (core/wholebox.h): each prints in its
    // own unit, 箱 on a whole-box line, and the totals add pieces.
    bool wholeBoxes = false;

    StoredDocuments& operator=(const StoredDocuments&) = delete;

private:
    StoredDocuments(const char* header, const char* lines, const char* key, bool wholeBoxes);
    StoredDocuments(const StoredDocuments&) = delete;
    friend const StoredDocuments& StoredDocumentsOf(PrintFamily family);
};
const StoredDocuments& StoredDocumentsOf(PrintFamily family);
// The template of a document family under the print settings (paper
// strdyxz, goods code strdyspbh, unit price s_qydj for stock-out); empty
// when strdyxz names no paper, in which case nothing is shown.
QString ChooseTemplate(PrintFamily family, const QString& strdyxz, const QString& strdyspbh,
                       const QString& s_qydj = QStringLiteral("是"));
// The same from the current settings (Global).
QString ChooseTemplate(PrintFamily family);
// report/<name>.rmf under the program folder.
QString TemplatePath(const QString& name);
// The report datasets that the prints of a template fill, master first
// ("sdgrk2w": qkhdb_s and qdddb_s; "stpt": qkdst2_s); empty for a name no
// print loads.
QStringList TemplateDatasets(const QString& name);

// ---- the own company
// The company every printed form names in its head: the row that
// 公司信息设置 keeps in dd_yfgsmcb (all empty without one).
struct OwnCompany {
    QString name, phone, address;
};
OwnCompany ReadOwnCompany();
// Puts the company into a tb_khb row as gsmc, gsdh and gsdz.
void PutOwnCompany(QVariantMap& head, const OwnCompany& company);

// ---- the buffer's rows
// Writes one tb_mxb row: the columns named by the keys, with their values.
void InsertPrintLine(const QVariantMap& values);
// Empties the buffer and writes `lines` (tb_mxb rows, in their order) and
// `heads` (tb_khb rows), each the columns named by its keys; one unit: a
// failure leaves the previous print's buffer whole.
void WritePrintBuffer(const std::vector<QVariantMap>& lines, const std::vector<QVariantMap>& heads);

// ---- filling from stored documents
// Empties the buffer and fills it from the stored documents of `numbers`,
// in that order: every line (ixh from 1 per document) and one tb_khb row
// per page group (in the order of the groups' numbers) with the header's
// values, the document's totals (the amount also in capitals) and the own
// company's data. Returns the numbers that have lines; the others print
// nothing. One unit: a failure leaves the previous print's buffer whole.
QStringList FillBatchPrintBuffer(const StoredDocuments& docs, const QStringList& numbers);

// Empties the buffer and fills it with a counterparty statement: every
// row of `listed` (stored document lines, walked in their order and left on
// the row they were on) and one tb_khb row per counterparty among them,
// in the order of their lowest document numbers, carrying the sums of
// their printed lines. Where `listed` selects WholeBox::shownColumnsSql, a
// line prints in its own unit and the quantities add up in pieces. A head comes from that lowest document's header in
// docs.headerTable, or from its first listed line when the header is gone;
// the company printed is the own company. One unit, as above.
void FillDocumentStatementPrintBuffer(Query& listed, const StoredDocuments& docs);

// ---- filling from an entry window's scratch lines
// The header values of a document print (the window's header fields).
struct PrintHeader {
    QString ddbh;     // document number
    QString khbh, khmc, khdz, lxr, lxdh, ywy;  // counterparty, contact, salesperson
    QDateTime drq;    // document date
    QString bzsm;     // remark
    QString htbh;     // contract number
    // Further tb_khb columns with their values (a transfer's two warehouses).
    QVariantMap extra;
};

// How the scratch lines of a kind print: the columns of quantity and note,
// and whether they carry prices. Unpriced lines print 0 for price, amount
// and purchase price, and their header no amount and no words.
struct PrintLineShape {
    QString qtyColumn = QStringLiteral("sl");
    QString noteColumn = QStringLiteral("bzsm");
    bool priced = true;
    // The lines may count whole boxes: each prints in its own unit, 箱 on a
    // whole-box line, and the total quantity adds pieces.
    bool wholeBoxes = false;
};

// A form's totals: the sums of its lines as they print (each amount
// rounded to cents and the cents added exactly, each quantity as it prints
// times the pieces in one of its units: a whole-box line adds pieces).
struct PrintTotals {
    double qty = 0;
    double amount = 0;  // the total of `cents`
    FigureTotal cents{2};
    // Counts in one line as it prints.
    void add(double lineQty, double lineAmount, double piecesPerUnit = 1);
};

// Empties zdjh on every scratch line, then writes each line's group key
// (its `docNoColumn` value, "_", the ordinal) in the order of iid.
void NumberPageGroups(const QString& scratchTable, const QString& docNoColumn, int perGroup);
// Total quantity and amount of the scratch lines.
PrintTotals ScratchTotals(const QString& scratchTable, const PrintLineShape& shape = {});
// Empties the buffer and writes one tb_mxb row per scratch line (in iid
// order, ixh from 1, tb_mxb.ddbh taken from the line's `lineDocNoColumn`)
// and one tb_khb row per page group (in the order of the groups' numbers,
// _2 before _10) carrying the whole document's totals (the amount in
// capitals written from the printed amount) and the own company's
// data; then closes the report datasets so that the report reads them anew.
void FillPrintBuffer(const QString& scratchTable, const QString& lineDocNoColumn, const PrintHeader& header,
                     const PrintTotals& totals, const PrintLineShape& shape = {});
