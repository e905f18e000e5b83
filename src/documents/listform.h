#pragma once
#include "windowkit/mdiform.h"
#include "windowkit/windows.h"
#include "core/figures.h"
#include "core/filtervalue.h"
#include "windowkit/choicelists.h"
#include "windowkit/heldmodal.h"
#include "platform/ui/msg.h"

#include <QDateTime>
#include <QDialog>
#include <array>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class DataSource;
class DbGrid;
struct DocumentKind;
class FlowLayout;
class Query;
class QHBoxLayout;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QStatusBar;
class QTabWidget;
class QVBoxLayout;

// Whether the period typed into two date fields may be read. A start after
// the end is refused before anything is read, so the window keeps what it
// showed: a message names both fields as their labels do (FieldLabel,
// "日期从“2026-03-10”不能晚于到“2026-03-01”！") with their dates, and the
// start field gets the focus with its text selected. A field that is
// empty, or holds no date, passes: reading it says what is wrong with it.
// A window without the fields passes.
bool PeriodInOrder(QLineEdit* from, QLineEdit* to);

// One condition of a list statement. It is appended, with its parameter,
// when its control holds a value: an edit that is not empty, a box whose
// text is not "所有" (an emptied box filters on the empty value).
struct ListCondition {
    QWidget* control;
    QString fragment;  // " and bzsm like :bzsm "
    QString param;     // "bzsm"
    FilterMatch match;
    QStringList moreParams = {};  // further parameters of the fragment, bound to the same value
    bool blankIsAll = false;      // an emptied box means no filter, as "所有" does
};

// The usual conditions of a band: the column holds the control's text
// anywhere (" and bzsm like :bzsm "), or equals it (" and ckmc= :ckmc ").
ListCondition LikeCondition(QWidget* control, const QString& column);
ListCondition EqualCondition(QWidget* control, const QString& column);

// The counterparty named in the filter edit Edit4 and looked up by its ">>>".
struct CounterpartyLookup {
    enum Kind { Suppliers, Customers };
    Kind kind = Suppliers;
    // How the text matches code, name and pinyin initials in the lookup.
    FilterMatch code = FilterMatch::StartsWith;
    FilterMatch name = FilterMatch::StartsWith;
    FilterMatch initials = FilterMatch::StartsWith;
    // The code of the row found goes into the filter instead of its name.
    bool takesCode = false;
};

// What tells one list from another.
struct ListLayout {
    const char* objectName = "";
    QString caption;

    // The list: its statement up to and including the counterparty
    // condition on Edit4 (whose parameters are bound as given), then the
    // conditions of the band, then the order.
    Query* list = nullptr;
    DataSource* listSource = nullptr;
    QString listSql;
    std::vector<std::pair<QString, FilterMatch>> counterpartyParams;
    QString order;
    QString keyField;                    // the document number of a row
    const char* listGridName = "dbgrid3";
    QString listGroupCaption;
    // The list's rows, or the lines below it, are document lines that may
    // count whole boxes: their statement selects WholeBox::shownColumnsSql,
    // and their grid shows each line in its own unit and adds the
    // quantities in pieces (ShowLinesInTheirUnits).
    bool listOfWholeBoxLines = false;
    bool linesOfWholeBoxes = false;

    // Totals in the status bar sb1: a sums statement with the same
    // conditions, its expr1001 in panel 1 and expr1002 in panel 3. Empty:
    // no status bar.
    QString totalsSql;
    int panelWidth = 140;
    // A third pair of panels with this caption shows expr1003 (the tax);
    // empty: two pairs.
    QString taxPanelCaption;
    // The panels' texts: a caption, its figure, a caption, its figure; a
    // list with one total shows the first two.
    QStringList panelTexts = {QStringLiteral("总数量"), QString(), QStringLiteral("总金额"), QString()};
    // The formats of expr1001, expr1002 and expr1003: a quantity and two
    // amounts.
    std::array<const char*, 3> panelFormats = {kQuantityFormat, kAmountFormat, kAmountFormat};

    // Lines of the list's current row, read with :<keyField>. Empty: no
    // line grid.
    Query* lines = nullptr;
    DataSource* linesSource = nullptr;
    QString linesSql;
    QString linesGroupCaption;
    QString linesTabCaption;

    int periodDays = 15;       // the period starts this many days back
    bool wheelAsKeys = false;  // the wheel over a grid moves it one row
    bool remembersClick = true;  // a click in the list sets SelectedDocNo
};

enum class PickOutcome;

// The supplier or customer picker over the counterparties whose code, name
// or initials match `text` as `lookup` says; `take` receives the name of
// the row chosen (its code where the lookup takes the code).
PickOutcome PickCounterparty(QWidget* owner, const CounterpartyLookup& lookup, const QString& text,
                             const std::function<void(const QString&)>& take);

// A list of documents of one kind over its header table, with the lines of
// the document clicked from its lines table, both keyed by its number.
struct DocumentListTables {
    Query* list = nullptr;  // the headers
    DataSource* listSource = nullptr;
    Query* lines = nullptr;  // the lines of the row clicked
    DataSource* linesSource = nullptr;
    const DocumentKind* kind = nullptr;  // whose header, lines and number
};

// How a document list reads its tables: its select lists, the sums of its
// status bar (none: no status bar), the column of the counterparty's
// initials and how Edit4 matches them. The lines of a kind whose lines may
// count whole boxes also select WholeBox::shownColumnsSql.
struct DocumentColumns {
    QString columns = QStringLiteral("*");
    QString lineColumns = QStringLiteral("*");
    QString sums = QStringLiteral("sum(sl) as expr1001,") + ShownAmountSum(QStringLiteral("je")) + QStringLiteral(" as expr1002");
    QString initialsColumn = QStringLiteral("pyzjh");
    FilterMatch initials = FilterMatch::StartsWith;
};

// What such a list reads: the headers whose counterparty code (from its
// start), name (anywhere) or initials match Edit4, summed by `sums` over
// the same rows and ordered by the number; the lines of a header (where
// the tables have a lines query) by its number and their order.
ListLayout DocumentList(const char* objectName, const QString& caption, const DocumentListTables& tables,
                      const DocumentColumns& columns = {});
// A list of the documents of a kind whose list names no counterparty
// (transfers, write-offs): the headers the band's conditions find, summed
// by `sums` over the same rows and ordered by the number, and the lines of
// the row clicked.
ListLayout PartylessDocumentList(const char* objectName, const QString& caption, const DocumentListTables& tables,
                               const QString& sums);
// The same list over rows that are no document header: those of `table`
// (the stored lines of a kind, listed as a statement lists them) by `key`,
// into `list`, with no lines below.
ListLayout TableList(const char* objectName, const QString& caption, Query* list, DataSource* listSource,
                   const QString& table, const QString& key, const DocumentColumns& columns = {});

// The shape of the document lists, batch windows, queries and summaries:
// the filter band "查询条件" (counterparty with its lookup, the period with
// date pickers, the list's own edits and boxes, the operator box locked to
// the operator's own name unless he may see everything), the hidden query
// button BitBtn1 behind 查询, the list grid with its totals, the lines of
// the row clicked, 新增/修改/删除/导出Excel/返回, and the return to the last
// document after 修改.
//
// A list builds its band in its constructor (addCounterparty, addPeriod,
// addEdit, addChoice, addStandardButtons ...), states its conditions in
// statement order (setConditions), and overrides what it does differently:
// openNew, openCurrent and deleteCurrent are the bodies of 新增, 修改 and
// 删除 (the base guards them, asks before deleting and runs the query
// after), given by setEntryWindow for the lists of an entry window's documents; runQuery and showLines may be extended.
class TListForm : public MdiForm {
    Q_OBJECT
public:
    ~TListForm() override;

    // Band controls; null where a list has no such field.
    QLineEdit* Edit4 = nullptr;    // counterparty code, name or initials
    QPushButton* BitBtn4 = nullptr;
    QLineEdit* Edit2 = nullptr;    // 日期从
    QLineEdit* Edit3 = nullptr;    // 到
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QPushButton* BitBtn1;          // hidden: the query
    DbGrid* dbgrid3;               // the list (named by the window's ListLayout)
    DbGrid* DBGrid2 = nullptr;     // the lines
    QTabWidget* PageControl1 = nullptr;  // holds the lines; a list may add tabs
    QStatusBar* sb1 = nullptr;

    void FormShow() override;   // fills the boxes, sets the period, runs the query
    void BitBtn1Click();        // the query
    void spSkinButton5Click();  // 查询
    void dbgrid3CellClick();    // remembers the document and shows its lines
    void BitBtn4Click();        // counterparty lookup
    void BitBtn2Click();        // date picker for Edit2
    void BitBtn3Click();        // date picker for Edit3
    void spSkinButton2Click();  // 新增
    void spSkinButton6Click();  // 修改
    void spSkinButton1Click();  // 删除
    void spSkinButton3Click();  // 导出Excel
    void spSkinButton4Click();  // 返回

    QString panelText(int panel) const;
    // The list is open and has rows (what the document buttons need).
    bool hasRows() const;
    // The key of the list's current row.
    QString currentKey() const;

protected:
    TListForm(const ListLayout& shape, QWidget* parent);
    void closeEvent(QCloseEvent* e) override;

    // The band, in screen order; newBandRow starts a second row. A row
    // that does not fit the window's width wraps, a label with its field.
    void addCounterparty(const char* label, const CounterpartyLookup& lookup);
    void addPeriod();  // Edit2 "日期从", Edit3 "到", each with its ">>>"
    QLineEdit* addEdit(const char* name, const char* label, int width = 110);
    // A box filled with "所有" and a table's entries when the window opens.
    QComboBox* addChoice(const char* name, const char* label, void (*fill)(QComboBox*));
    QLabel* addHint(const char* name, const char* text);  // in red
    // Any other control of the band (a tick box ...), after its label.
    void addField(QWidget* field, const char* label = nullptr);
    void newBandRow();
    // The buttons added from here on stand on the band's current row, after
    // its fields; newButtonRow starts a row of their own below the others.
    void buttonsBesideFields() { buttonRow_ = bandRow_; }
    void newButtonRow();
    // A ">>>" beside the edit just added, shown while the edit has the focus.
    QPushButton* lookupButton(const char* name, QLineEdit* edit);
    // A button of the button row whose click runs a handler of the list.
    template <class F>
    QPushButton* addButton(const char* name, const char* caption, void (F::*handler)())
    {
        QPushButton* button = newButton(name, caption);
        connect(button, &QPushButton::clicked, static_cast<F*>(this), handler);
        return button;
    }
    // A button of the button row that opens another function's window: a
    // FunctionOpener of the window table's entry `itemName`, whose click runs
    // the handler with that entry's right held (windowkit/windows.h).
    template <class F>
    QPushButton* addFunctionOpener(const char* name, const char* caption, const QString& itemName,
                                   void (F::*handler)(const RightHeld&))
    {
        QPushButton* button = newButton(name, caption);
        FunctionOpener(button, itemName, [list = static_cast<F*>(this), handler](const RightHeld& held) {
            (list->*handler)(held);
        });
        return button;
    }
    // 查询, 新增, 修改, 导出Excel, 删除, 返回; a list without 新增, 修改 or 删除
    // passes false for them.
    void addStandardButtons(bool entry = true, bool remove = true);

    // The conditions appended after the counterparty one, in this order.
    void setConditions(std::vector<ListCondition> conditions) { conditions_ = std::move(conditions); }
    // drq from Edit2 and to Edit3.
    std::vector<ListCondition> periodConditions() const;
    // The period's conditions, then `more`.
    void setConditionsAfterPeriod(std::vector<ListCondition> more = {});
    // Appends to q, in their order, the conditions whose control holds a
    // value and binds their parameters (for statements other than the list
    // that follow the band, as a statement's own header list).
    void appendConditions(Query& q, const std::vector<ListCondition>& conditions) const;
    // The moments the period's conditions bind, from Edit2 and to Edit3:
    // an end left blank is invalid; text that is no date raises the
    // conversion error, as the list's query does.
    std::pair<QDateTime, QDateTime> periodMoments() const;
    // Where the focus goes after the end date was picked (none: stays),
    // and when the counterparty lookup finds nothing (none: Edit2).
    QWidget* focusAfterPeriod = nullptr;
    QWidget* focusAfterNoCounterparty = nullptr;

    virtual void runQuery();
    virtual void showLines();
    virtual void openNew();
    virtual void openCurrent();
    virtual void deleteCurrent();
    // Why the current document may not be deleted; empty when it may. A
    // refusal is said before the question, and nothing is asked.
    virtual QString deleteRefusal() { return QString(); }
    virtual void exportList();

    // The opener pattern of the entry windows: creates W owned by this
    // window into `variable`, lets `prepare` start its entry mode and preset
    // it, shows it modally, and frees it; then the query runs again and,
    // after 修改 (`locate`), the list returns to SelectedDocNo. The window is
    // freed and the list queried also when preparing or showing it raised
    // an error, which then goes on to the default error box.
    template <class W>
    void runEntryWindow(W*& variable, const std::function<void(W&)>& prepare, bool locate)
    {
        queryAfter([&] { RunHeld<W>(this, variable, prepare); }, locate);
    }
    // Runs `open` (an entry window shown and freed), then the query runs
    // again and, when `locate`, the list returns to SelectedDocNo; also when
    // `open` raised an error, which then goes on.
    void queryAfter(const std::function<void()>& open, bool locate);
    // A list of the documents that the entry window W shows: 新增 starts a
    // new one in W (its ini); 修改 shows the current one as stored, and the
    // list returns to it; 删除 takes it out of the books with `remove`, which
    // owns its unit of work: the document with all it moved, or nothing.
    template <class W>
    void setEntryWindow(W*& variable, void (*remove)(const QString&))
    {
        newEntry_ = [this, &variable] { runEntryWindow<W>(variable, [](W& w) { w.ini->click(); }, false); };
        storedEntry_ = [this, &variable] {
            const QString key = currentKey();
            runEntryWindow<W>(variable, [&](W& w) { w.openStoredDocument(key); }, true);
        };
        remove_ = remove;
    }
    // Moves the list to the first row whose key begins with SelectedDocNo
    // (case ignored), or its first row, and shows that row's lines.
    void locateSelected();

    const ListLayout& shape() const { return shape_; }
    Query& list() const;

private:
    QPushButton* newButton(const char* name, const char* caption);
    // Opens the list on the band's conditions, and prepares `totals` (when
    // given) on the same conditions.
    void readList(Query* totals);
    // Runs `move` (an open or locate of the list) without the lines
    // following each row it passes.
    void moveList(const std::function<void()>& move);

    ListLayout shape_;
    CounterpartyLookup lookup_;
    std::vector<ListCondition> conditions_;
    std::vector<std::pair<QComboBox*, void (*)(QComboBox*)>> choices_;
    QGroupBox* band_;
    QVBoxLayout* bandRows_;
    FlowLayout* bandRow_;
    QHBoxLayout* bandField_ = nullptr;  // the last label and field, with their ">>>"
    FlowLayout* buttonRow_;
    QLabel* panels_[6] = {};
    std::function<void()> newEntry_, storedEntry_;
    void (*remove_)(const QString&) = nullptr;
    bool movingList_ = false;
};
