#pragma once
#include "windowkit/mdiform.h"
#include "documents/querycolumns.h"

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <vector>

class DataSource;
struct DocumentKind;
class DbGrid;
class FlowLayout;
class Query;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;

// A text condition of a summary: the typed text + "%" bound to its
// parameters. One that is `always` there has its fragment in the base text
// and matches every non-null value when empty; another is appended only
// when its edit holds text.
struct SummaryFilter {
    QLineEdit* edit;
    QString fragment;
    QStringList params;
    bool always;
};

// What tells one sales summary from another.
struct SummaryLayout {
    const char* objectName = "";
    QString caption;
    QString baseSql;   // up to the always-present text conditions
    QString groupSql;  // " group by ... order by ... "
    bool runOnOpen = false;
    int periodDays = 30;             // the period opens this many days back
    Query* query = nullptr;          // the result's query: qtjcx unless set
    DataSource* source = nullptr;    // and its data source
};

// What a sales summary adds up: document headers, whose quantities are
// pieces, or document lines, whose whole-box lines count in pieces.
enum class SummaryRows { Headers, Lines };

// A sales summary of the stock-out documents of `kind`, over its headers
// or its lines: per `groups`, the quantity (in pieces) and the amount net
// of returns (expr1001, expr1002) and the profit (expr1003), always the sum
// of the lines' profits (LineMath::profit), each total added in cents, where
// `condition` holds (the always-present text conditions), ordered by
// `order`. A header table reads as h.
SummaryLayout SalesSummary(const char* objectName, const QString& caption, const DocumentKind& kind, SummaryRows rows,
                         const QString& groups, const QString& condition, const QString& order);

// The goods condition of the summaries over the stock-out lines, code, name
// or model from their start, and its always-present filter on `edit`.
QString GoodsCondition();
SummaryFilter GoodsFilter(QLineEdit* edit);

// The sales summaries: the condition group "统计条件" (the summary's own
// filters, then the period with its date pickers), 统计/导出Excel/返回, and
// the grouped result in qtjcx with its quantities and amounts summed in
// the footer under "合计：".
class TSummaryForm : public MdiForm {
    Q_OBJECT
public:
    ~TSummaryForm() override;

    QLineEdit* Edit2;     // 日期从
    QLineEdit* Edit3;     // 到
    QPushButton* BitBtn1; // 统计
    QPushButton* BitBtn2; // 导出Excel
    QPushButton* BitBtn3; // 返回
    QPushButton* BitBtn4; // date picker of Edit2
    QPushButton* BitBtn5; // date picker of Edit3
    DbGrid* dbgrid3;

    void FormShow() override;
    virtual void BitBtn1Click();  // the statistics
    virtual void BitBtn2Click();  // export
    void BitBtn3Click();  // close
    void BitBtn4Click();
    void BitBtn5Click();

protected:
    TSummaryForm(const SummaryLayout& shape, std::initializer_list<QueryColumn> columns, QWidget* parent);
    void closeEvent(QCloseEvent* e) override;

    // The summary's own controls, before the period.
    QLineEdit* addEdit(const char* name, const char* label, int width = 120);
    void addField(QWidget* field, const char* label = nullptr);
    // A button of the summary's own, placed before 返回.
    QPushButton* addButton(const char* name, const char* caption);
    // A further row of the condition group, below the first.
    QHBoxLayout* addBandRow();
    void setFilters(std::vector<SummaryFilter> filters) { filters_ = std::move(filters); }

    // Opening: the text conditions emptied (and lists filled).
    virtual void prepareConditions();
    // The statement up to the grouping: by default the base text, the text
    // conditions and the period.
    virtual void buildStatement(Query& q);
    // " and drq>= :rq0 ", " and drq<= :rq1 " for the dates given; `where`
    // introduces the first of them instead of "and".
    void appendPeriod(Query& q, bool where = false) const;

    const SummaryLayout& shape() const { return shape_; }
    Query& query() const { return *shape_.query; }

private:
    SummaryLayout shape_;
    std::vector<SummaryFilter> filters_;
    QGroupBox* band_;
    FlowLayout* bandRow_;
    int ownFields_ = 0;
};
