#pragma once
#include "windowkit/documentprinter.h"
#include "windowkit/heldmodal.h"
#include "core/sharedglobals.h"
#include "platform/ui/dbgrid.h"
#include "documentcore/documentheader.h"
#include "documentcore/documentkind.h"
#include "documentcore/entrycore.h"
#include "documentcore/scratchlines.h"
#include "documents/rkxg.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QSet>
#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

class QAbstractButton;
class QAction;
class QFrame;
class QLayout;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QStatusBar;
class Report;
class TSourcePicker;
struct DocumentKind;
struct HandOver;

// A column of an entry window's line grid.
GridColumn EntryColumn(const char* field, const char* title, int width, bool readOnly);

// What tells the entry windows apart in their shared shape: texts, tables
// and the columns of their lines.
struct EntryWindowLayout {
    const char* objectName = "";
    QString caption;
    QString numberLabel;              // 入库单号
    QString sourceLabel;              // 采购单号: Edit9
    bool sourceVisible = false;
    QString codeLabel, nameLabel;     // 供货商编号, 供货商名
    QString codeMissing, nameMissing; // 供货商编号不能为空！ ...
    QString addCounterpartyCaption;   // 先添加供货商; empty: no such button
    QString addGoodsCaption;          // 先添加商品; empty: no such button
    QString lineGroupTitle;           // 输入一行入库单
    QString newDocumentCaption;       // 重填入库单
    QString saveCaption;              // 保存整张入库单
    QString designCaption;            // 报表设计
    QString quantityLabel = QStringLiteral("数量");  // label of the quantity editor
    // 输入完一行确定 stores every typed line in single pieces; a window whose
    // stock search offers whole boxes keeps what esfzx says.
    bool typedLinesSinglePiece = true;
    int panelWidth = 150;             // status-bar panels
    // The status bar's panels: a caption, its figure, a caption, its figure;
    // a window without amounts shows the first two.
    QStringList panelTexts = {QStringLiteral("总数量"), QString(), QStringLiteral("总金额"), QString()};
    // The header names a supplier or customer, which a line needs.
    bool counterparty = true;
    // The grid's menu: import (where the window imports lines), export,
    // delete all.
    bool lineMenu = true;
    // 导入(从Excel导入) reads lines from a workbook (importedLine).
    bool importsLines = false;
    // A save prints the document when str_savedy is "是".
    bool printsOnSave = true;
    // Lines per page group; none: the setting strdyhs.
    std::optional<int> linesPerGroup;
    QString noLinesMessage;           // said by a save without lines; empty: it stops silently
    // What follows the refusal of a unit on a line of single pieces: how to
    // mark whole boxes in this window (Entry::lineUnitRefusal).
    QString unitHint = QStringLiteral("按件录入请选商品的单位；整箱的行请从Excel导入，在L列（整箱）写TRUE。");

    // Where the document is kept: its header, stored and scratch lines,
    // its number and source columns, the columns its lines keep and compare,
    // its number prefix, tax rules and the stored header's kind.
    const DocumentKind* kind = nullptr;
    // The lines: the grid's query over the scratch lines and its columns.
    Query* lines = nullptr;           // qrkbd
    DataSource* linesSource = nullptr;
    std::vector<GridColumn> columns;
    // A third pair of status panels with this caption shows the tax total;
    // empty: two pairs.
    QString taxPanelCaption;
    // 前一张/后一张 step to the next stored number of today's, skipping
    // numbers that hold no document; otherwise they step by one.
    bool walksStoredNumbers = false;
    bool readsPaidAmount = false;     // 前一张/后一张 show the first payment in Edit57
};

// The shape of the document entry windows (stock-in, stock-in return,
// stock-out, stock-out return, purchase and request, transfer, write-off):
// a header, line editors over a scratch table on adobd shown in a grid, the
// hidden actions ini (new document), ini2 (reset around lines an opener
// filled), btnfh (page groups), prt (print) and comje (amount), 前一张/后一张
// over today's documents, the Enter chain, ">>>" buttons that follow their
// edit's focus, status-bar totals, grid edits, delete line and all, line
// import and export, save with print on save, preview and design.
//
// A window of one kind passes its EntryWindowLayout, sets its Enter chain
// and overrides the hooks below (its number, header, lookups, line inserts,
// save and print). Openers create it into their global variable, click ini
// or ini2 (and preset the header after ini2), show it modally and free it.
class TEntryWindow : public QDialog {
    Q_OBJECT
public:
    TEntryWindow(const EntryWindowLayout& shape, QWidget* owner);
    ~TEntryWindow() override;

    // Header.
    QLineEdit* Edit1;       // date
    QPushButton* BitBtn12;  // date picker
    QLineEdit* Edit2;       // number
    QLabel* Label2;         // its label
    QLineEdit* Edit9;       // source document
    QLabel* Label9;
    QLineEdit* Edit21;      // counterparty code
    QLabel* Label21;
    QPushButton* BitBtn10;  // counterparty lookup
    QPushButton* BitBtn7;   // counterparty picker with add and change
    QLineEdit* Edit3;       // counterparty name
    QLabel* Label3;
    QLineEdit* Edit4;       // contact
    QLineEdit* Edit16;      // phone
    QLineEdit* Edit5;       // address
    QComboBox* ComboBox5;   // payment method
    QLabel* Label5;
    QLineEdit* Edit19;      // contract
    QComboBox* ComboBox4;   // salesperson
    QComboBox* ComboBox1;   // warehouse
    QLabel* Label1;
    QLineEdit* Edit20;      // remark
    QLineEdit* Edit57;      // paid amount (hidden)

    // Line editors.
    QGroupBox* GroupBox1;
    QLineEdit* Edit6;       // goods code
    QPushButton* BitBtn11;  // goods lookup
    QPushButton* BitBtn15;  // goods picker with add and change
    QLineEdit* Edit7;       // goods name
    QLineEdit* Edit8;       // model
    QComboBox* ComboBox3;   // unit
    QLineEdit* Edit12;      // quantity
    QLineEdit* Edit13;      // unit price
    QLineEdit* Edit14;      // amount
    QLineEdit* Edit15;      // line remark
    QLabel* Label15;
    // Hidden line fields that carry lookup values into a new line.
    QLineEdit* Edit11;      // production date
    QPushButton* BitBtn18;
    QLineEdit* eyxrq;       // expiry date
    QPushButton* BitBtn19;
    QLineEdit* eph;         // batch number
    QLineEdit* epzwh;       // approval number
    QLineEdit* esfzx;       // whole box "是"/"否"
    QLineEdit* Edit10;
    QLineEdit* Edit18;
    QPushButton* BitBtn1;   // 输入完一行确定
    QPushButton* BitBtn2;   // 重填一行
    QPushButton* BitBtn3;   // 修改
    QPushButton* BitBtn13;  // 删除一行

    DbGrid* DBGrid1;
    QMenu* PopupMenu1;
    QAction* N1;            // 导入(从Excel导入)
    QAction* Excel1;        // 导出Excel
    QAction* N4;            // 全部删除

    // Document buttons.
    QPushButton* BitBtn4;   // new document
    QPushButton* BitBtn5;   // 打印预览
    QPushButton* BitBtn6;   // save
    QPushButton* BitBtn16;  // 前一张
    QPushButton* BitBtn17;  // 后一张
    QPushButton* BitBtn8;   // 报表设计
    QPushButton* BitBtn9;   // 返回
    QPushButton* ini;
    QPushButton* ini2;
    QPushButton* btnfh;
    QPushButton* prt;
    QPushButton* comje;

    QStatusBar* sb1;
    Report* rmkdst;

    const EntryWindowLayout& shape() const { return shape_; }

    // The checks of a save or print: each value with the message said, and
    // false returned, when it is empty.
    static bool allFilled(std::initializer_list<std::pair<QString, QString>> required);

    // Reopens the grid and shows the totals (openers that filled the
    // scratch lines call it after presetting the header).
    void refreshLines();
    // Shows the totals of the scratch lines in the status bar.
    void showTotals();
    // The status bar's total quantity and amount.
    void showFigures(double qty, double amount);
    // The print of the document on the screen: kind, number, scratch lines,
    // line grid and the header fields, dated `drq`; the kind adds the rest.
    DocumentPrint headerPrint(int kind, const QDate& drq);
    // Before a print: the header as typed (a date that is no date stops it
    // before the lines are touched), each scratch line's amount from its
    // quantity and price, and the header written onto every line.
    void stampForPrint();
    // The print's checks: the date, the number (`numberMissing` said when
    // it is empty) and, where given, the party's code and name. False,
    // after the message, when one is missing.
    bool printable(const QString& numberMissing, const QString& codeMissing = QString(),
                   const QString& nameMissing = QString());
    // The print of a document with a party, for a kind's documentPrint: the
    // date read first (a date that is no date, or lines per page that are
    // no number, stop the print before the lines are touched), the scratch
    // lines stamped, the header as headerPrint gives it, page groups by
    // `groupKey`, each line's number from `lineDocNo`, the kind's template.
    DocumentPrint partyPrint(int kind, const QString& groupKey, const QString& lineDocNo);
    // The same for a document without a party (a write-off, a transfer):
    // kind, number and date, the lines in page groups of `linesPerGroup` by
    // `groupKey`, each line's number from `lineDocNo` (empty: none).
    DocumentPrint partylessPrint(int kind, const QString& groupKey, const QString& lineDocNo, int linesPerGroup);
    void setPanelText(int panel, const QString& text);
    QString panelText(int panel) const;
    // The number of the stored document the window has open: a save
    // replaces that document and no other. Empty for a new document.
    QString openedNumber();
    // Opens a stored document as the lists' 修改 does: its stored lines
    // become the scratch lines, ini2 runs, the header and the first payment
    // are read from the stored document, the lines and totals are shown.
    void openStoredDocument(const QString& number);
    // Shows a header in the header editors: date, number, source document,
    // party, contract, note, salesperson, warehouse and, where the kind
    // keeps one, payment method. The one place a window writes a header;
    // a window whose header editors differ shows its own.
    virtual void showHeader(const DocumentHeader& h);

    // Handlers.
    void iniClick();
    void ini2Click();
    void btnfhClick();
    void prtClick();
    void comjeClick();
    void BitBtn12Click();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn13Click();
    void N4Click();
    void N1Click();
    void Excel1Click();
    void BitBtn4Click();
    void BitBtn5Click();
    void BitBtn6Click();
    void BitBtn8Click();
    void BitBtn9Click();
    void BitBtn16Click();
    void BitBtn17Click();
    void DBGrid1CellClick(int column);
    void DBGrid1ColExit(int column);
    // The box of the header that shows the warehouse `w` of the kind's
    // lines: ComboBox1 for the warehouse the lines leave, inWarehouseBox()
    // for a transfer's in-warehouse.
    QComboBox* warehouseBox(const LineWarehouse& w);
    // A cell of the lines grid typed into: written by TypeIntoScratchLine.
    void typeIntoLine(int row, const QString& field, const QVariant& value);
    virtual void BitBtn10Click() {}
    virtual void BitBtn7Click() {}
    virtual void BitBtn11Click() {}
    virtual void BitBtn15Click() {}
    // 返回, Escape and the title bar's close box leave the window here: it
    // first asks about a line in the line editors and not added
    // (settleLine), then before lines that are not stored are dropped
    // (confirmDiscard).
    void reject() override;

    // A way out of the line editors: one that leaves a line in them behind
    // (a new document, the save, 前一张, 后一张, another goods item, a source
    // document, a line import) or closes the window (返回, the close box,
    // Esc). A line in the line editors is a goods item chosen there and not
    // yet added: typed by hand, picked in a lookup or filled in by one.
    struct LineExit {
        enum Way { Click, Trigger, CloseBox, Escape };
        Way way;
        QObject* control = nullptr;  // the button clicked, the menu command triggered
        QString name;                // as the clerk knows it
    };
    // Every way out of the line editors, in one list. Each asks first about a
    // line in them and not added (settleLine), and goes on only as the clerk
    // answers: a button or menu command is made one by leavesLine, which
    // puts it here; the close box and Esc reach reject(). A way that then
    // drops the document's lines (重填, 前一张, 后一张, a source document
    // whose lines replace them, 返回) asks next about the lines not stored,
    // the line just added among them (confirmDiscard): only 是 there drops
    // them.
    const std::vector<LineExit>& lineExits() const { return exits_; }

protected:
    // ---- what each kind provides
    virtual QString newDocumentNo() = 0;
    // Shows the stored header of `number` (empty values but the number when
    // there is none); true when it exists.
    bool loadStoredHeader(const QString& number);
    // A typed line, its numbers and dates already read (TypedLine): its
    // figures as Entry::lineFigures gives them and Entry::checkedLine holds
    // them (the tax where the kind's lines carry one, a transfer line's
    // purchase price and worth), its unit as typed or, left empty, its
    // goods' own.
    struct TypedLine : Entry::CheckedLine {
        QString dw;
        QDate drq, scrq, yxrq;
    };
    virtual void insertTypedLine(const TypedLine& line) = 0;
    // Checks of 输入完一行确定 beyond date, counterparty and goods.
    virtual bool checkLine() { return true; }
    // Checks before the line-edit dialog opens (修改, double click).
    virtual bool canEditLine() { return true; }
    // One imported workbook row as a scratch line of this document (raises
    // to refuse it); none: the kind has no line import.
    virtual QVariantMap importedLine(const Entry::ImportedLine&, const QDate&) { return {}; }
    // Runs once an imported line is written after the lines before it; a
    // refusal it raises keeps none of the imported lines.
    virtual void checkImportedLine(const Entry::ImportedLine&) {}
    // What the line-edit dialog writes beyond the common columns.
    virtual LineEditCall lineEditCall();
    // 修改 on the current line: the line-edit dialog over it.
    virtual void editCurrentLine();
    // The save's header checks (messages); false stops it.
    virtual bool validateHeader() = 0;
    // The kind's save in one unit of work: the number written and whether
    // it differs from the one shown (taken meanwhile).
    struct SaveOutcome {
        QString number;
        bool renumbered = false;
        bool batchesNotRegistered = false;  // SavedDocument's note
    };
    virtual SaveOutcome saveDocument() = 0;
    // The print's header checks (messages); false stops it.
    virtual bool validatePrint() = 0;
    // Brings the scratch lines up to date and describes the print.
    virtual DocumentPrint documentPrint() = 0;
    virtual QString templateName() = 0;

    // Runs at the end of ini and ini2, for the header fields a kind keeps
    // beyond the shape's.
    virtual void documentStarted() {}

    // ---- helpers for the kinds
    // One field of a laid-out row: its label (none: the field alone), the
    // field, a ">>>" beside it, the grid columns it spans.
    struct LaidField {
        QString label;
        QWidget* field;
        QWidget* button = nullptr;
        int span = 1;
    };
    using LaidRow = std::vector<LaidField>;
    // Lays out the header panel anew with only these rows; every other
    // control of the header is hidden.
    void layOutHeader(const std::vector<LaidRow>& rows);
    // The same for the line editors above the hints and line buttons.
    void layOutLineEditors(const std::vector<LaidRow>& rows);
    // Where the focus goes after a date was picked for Edit1.
    QWidget* focusAfterDate = nullptr;
    void clearLineEditors();
    // Enter in `from` moves the focus to `to` (its text selected, so that
    // typing replaces it), or clicks `button`. Every window runs the lookups
    // of the counterparty and goods codes on Enter; a header field given no
    // Enter of its own moves on to the next header field in the order of
    // Tab, and the last one to the goods code.
    void enterMovesTo(QWidget* from, QWidget* to);
    void enterClicks(QWidget* from, QAbstractButton* button);
    // Shows `button` while `edit` has the focus.
    void followFocus(QWidget* edit, QPushButton* button);
    // The button BitBtn14 at the end of the header's first row that picks
    // the source document: a way out of the line editors (leavesLine).
    QPushButton* addSourceButton(const QString& caption, std::function<void()> click);
    // Makes the button, or the menu command, a way out of the line editors
    // (lineExits): a click first settles a line typed there
    // (settleLine), then runs `handler` inside guarded.
    void leavesLine(QAbstractButton* b, const QString& name, std::function<void()> handler);
    void leavesLine(QAction* a, const QString& name, std::function<void()> handler);
    // Down in these fields of the line adds the line typed, as
    // 输入完一行确定 does; the unit box keeps its arrows for choosing.
    void downAddsLine(std::initializer_list<QWidget*> fields);
    // Selects the warehouse by name; none when the list lacks it.
    void selectWarehouse(const QString& name);
    void fillWarehouses(Query& q);
    void fillUnits();
    void fillSalespersons(Query& q);
    void fillPaymentMethods();
    bool hasLines() const;
    // Adds a scratch line: one column a key, each bound to its value.
    void insertScratchLine(const QVariantMap& columns);
    // What every typed line takes from the line editors: the goods, the
    // numbers, the operator and date, the remark, production and expiry
    // dates, batch and approval number, a shelf life of 1. Each kind adds
    // its number columns, purchase price, whole box and shelf-life unit.
    QVariantMap typedLineValues(const TypedLine& line);
    // What every imported line takes from its workbook row, at the
    // purchase price `jhdj`; each kind adds its number columns.
    QVariantMap importedLineValues(const Entry::ImportedLine& line, const QDate& drq, double jhdj);
    // A row of the stock picker into the line editors at `price`, in whole
    // boxes or single pieces: quantity 1, the focus on it (goodsTaken).
    void takeStockRow(Query& row, double price, bool wholeBox);
    // A pick or lookup has filled the line editors with a goods item: they
    // hold a line now, which every way out asks about as a typed one.
    void goodsTaken();
    // For a document that takes its lines out of the warehouse ComboBox1
    // names (its stock search lists that warehouse's rows once one is
    // chosen): a row picked while none is chosen makes the row's warehouse
    // the document's. False, the clerk told, when the row's warehouse is no
    // warehouse of the list, or the lines hold the box (warehouseHeld);
    // nothing is taken then.
    bool takeWarehouseOf(Query& row);
    // The in-warehouse box of a window whose kind's lines name one (a
    // transfer's 调入仓库); none by default.
    virtual QComboBox* inWarehouseBox() { return nullptr; }
    // After the source picker closed with `result`: the document whose
    // lines it showed becomes the source of this return, its ticked lines
    // (each returned whole at first) the lines and its header the header
    // (takeHandOver, the source called `source`); the date shown stays (an
    // untouched field shows today). A document another return already has
    // is refused with `takenMessage`; the picker's ticks are cleared in
    // every case.
    void takeSourceDocument(TSourcePicker& picker, int result, const QString& source, const QString& takenMessage);
    // A new document of the hand-over from the chosen `source` (出库单,
    // 订单 ...): its lines replace the document's, its header is shown. Lines
    // not stored are asked about first (confirmDiscard, saying that the
    // source's lines replace them); false, nothing changed, when the clerk
    // keeps them.
    bool takeHandOver(const HandOver& h, const QString& source);
    // The production date's ">>>": the goods' batch from the batch register
    // into the date, expiry and batch editors, or, for goods without a
    // register row, a date from the date picker.
    void pickBatchOrDate();
    // A date column of a picker's row as the editors show it; empty for none.
    static QString dateText(Query& row, const char* column);
    // The header as the editors show it, for the save: the date (a date that
    // is no date stops the save before anything is written), the number, the
    // source document, the party, the warehouse and the payment method. A
    // window whose header editors differ reads its own.
    virtual DocumentHeader typedHeader();
    // The header of a document without a party: the date (a date that is
    // no date stops the save before anything is written), the number, the
    // warehouse ComboBox1 and the note in `note`.
    DocumentHeader partylessHeader(QLineEdit* note);
    // Before a kind's save: the print on save is of `printKind` and the
    // number shown, until the save says the number written.
    void printsAs(int printKind, const QString& number);
    // After it: what the save wrote under `number`; the print follows that
    // number and the status bar the stored totals.
    SaveOutcome savedAs(const SavedDocument& saved);
    // Runs a handler; an error it raises shows in the default error box.
    void guarded(const std::function<void()>& handler);
    // The first payment recorded against the number into Edit57.
    void showFirstPayment(const QString& number);
    // What Edit57 shows of a stored document that 前一张/后一张 or 修改
    // open (readsPaidAmount): the first payment, unless a kind says otherwise.
    virtual void showPaidAmount(const QString& number) { showFirstPayment(number); }
    void printDocument(ReportAction action);

    QString openedNo_;
    bool pendingOpen_ = false;  // ini2 ran: the opener's number decides at show

    void showEvent(QShowEvent* e) override;
    // True when the scratch lines may be dropped: they are stored as they
    // are, or the user says so when asked ("当前单据的明细还没有保存，确定要
    // 放弃这些明细吗？", after saying that the lines of the chosen `source`
    // (订单, 申请单 ...) replace them, where one is named).
    bool confirmDiscard(const QString& source = QString());

private:
    void buildLayout();
    void connectHandlers();
    void walk(int step);
    // The stored number next to `shown` among those beginning with `stem`,
    // after it (step > 0) or before it; empty when there is none.
    QString adjacentStoredNumber(const QString& stem, const QString& shown, int step);
    void layOut(QWidget* panel, const std::vector<LaidRow>& rows, QLayout* keep);
    void resolveOpened();
    void onEnter(QWidget* from, const std::function<void()>& action);
    // The header's Enter walk, given once the window first shows.
    void enterWalksHeader();

    // Each box of a warehouse the kind holds its lines to
    // (DocumentKind::lineWarehouses) holds the warehouse the lines were
    // entered under while any line names one: the clerk cannot choose
    // another, and is told why, until those lines are deleted. Lines never
    // move to a warehouse behind the clerk's back. Given once the window
    // first shows, when every box is made.
    void holdWarehouses();
    // Before any way out of the line editors (lineExits): a line in them and
    // not yet added is not dropped. The clerk is asked: 是 adds it as
    // 输入完一行确定 does, 否 empties the line editors, 取消 goes back to
    // the line. A goods code typed over the line's as the next search stays,
    // and so does the code of a way that `readsCode` (a goods lookup). True
    // when the way out may go on; false when the clerk chose to stay or the
    // line was refused (its refusal said).
    bool settleLine(bool readsCode = false);
    // `handler` inside guarded, run once settleLine let it.
    std::function<void()> afterSettling(std::function<void()> handler, bool readsCode = false);
    std::vector<LineExit> exits_;
    // Where the amount editor's text came from: typed by the clerk, or
    // filled in from quantity × price (or empty).
    Entry::AmountFrom amountFrom() const;
    // The line editors emptied as 重填一行 empties them, the unit too.
    void emptyLineFields();
    // The line editors hold a line: something was typed into them besides
    // the goods code, or a pick or lookup filled them, since they were last
    // emptied; `lineCode_` is the goods code they held then (a code typed
    // over later is the next goods item's search).
    bool lineHeld_ = false;
    QString lineCode_;
    // The clerk chose the unit of the line in the line editors; until then
    // a goods code typed shows its goods' unit there.
    bool unitChosen_ = false;
    // A goods code typed and left: the unit box shows its goods' unit, as a
    // pick shows it, unless the clerk chose the unit.
    void showGoodsUnit();
    // Why `box` cannot change now; empty when it can.
    QString warehouseHeld(QComboBox* box);
    // A line typed or imported names the warehouses of the kind's lines as
    // the header's boxes show them.
    QVariantMap namingWarehouses(QVariantMap line);

    EntryWindowLayout shape_;
    std::vector<QLabel*> panels_;
    QFrame* header_ = nullptr;
    QLayout* lineButtons_ = nullptr;
    QSet<QWidget*> ownEnter_;  // fields whose Enter a kind gave
    bool headerEnter_ = false;
};

// Opens entry window W owned by `owner` (held in `variable` while it lives)
// on a document made from another: the scratch lines already hold its
// lines; ini2 runs, then `preset`, the lines and their totals are shown.
// Shows it modally and frees it, also after an error.
template <class W>
void OpenEntryOn(QWidget* owner, W*& variable, const DocumentHeader& preset)
{
    RunHeld<W>(owner, variable, [&](W& w) {
        w.ini2Click();
        w.showHeader(preset);
        w.refreshLines();
    });
}
