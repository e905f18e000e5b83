/*
 * Supplies the report designer with captions for the print-buffer datasets and their columns.
 * Three families of header datasets and three of line datasets share one column table each, chosen
 * by dataset name in captionsOf. InstallReportDesign fills a ReportCatalog with the dataset list,
 * callbacks for names and captions, and the template mapping, hands it to the report component,
 * and only then installs the designer.
 */
#include "shell/reportdesign.h"
#include "core/dbhouse.h"
#include "core/printbuffer.h"
#include "windowkit/documentprinter.h"
#include "platform/report/reportcatalog.h"
#include "platform/report/reportdesigner.h"

#include <QHash>

namespace {

using Captions = QHash<QString, QString>;

// The print header buffer tb_khb: one row per page group of a document.
const Captions& headerCaptions()
{
    // A function-local static is built once on first call and lives for the program, so the
    // pointer captionsOf returns to it never dangles.
    static const Captions c{
        {"ddbh", "单号"},         {"khbh", "往来单位编号"}, {"khmc", "往来单位名称"}, {"khdz", "往来单位地址"},
        {"pyzjh", "助记码"},      {"lxr", "联系人"},       {"lxdh", "联系电话"},     {"ywy", "业务员"},
        {"ddsl", "整单总数量"},   {"ddje", "整单总金额"},   {"drq", "日期"},          {"czy", "操作员"},
        {"bzsm", "备注"},         {"htbh", "合同号"},       {"ddzt", "状态"},         {"zdjh", "页组号"},
        {"jedx", "金额大写"},     {"gsmc", "本公司名称"},   {"gsdh", "本公司电话"},   {"gsdz", "本公司地址"},
        {"drckmc", "调入仓库"},   {"dcckmc", "调出仓库"},
    };
    return c;
}

// The print line buffer tb_mxb: one row per printed line.
const Captions& lineCaptions()
{
    static const Captions c{
        {"iid", "行标识"},        {"ddbh", "单号"},         {"khbh", "往来单位编号"}, {"khmc", "往来单位名称"},
        {"khdz", "往来单位地址"}, {"khpyzjh", "单位助记码"}, {"lxr", "联系人"},        {"lxdh", "联系电话"},
        {"ywy", "业务员"},        {"spbh", "商品编号"},     {"spmc", "商品名称"},     {"xhgg", "型号规格"},
        {"sppyzjh", "商品助记码"}, {"dw", "单位"},          {"ddsl", "数量"},         {"dj", "单价"},
        {"ddje", "金额"},         {"czy", "操作员"},        {"yjrq", "预计日期"},     {"drq", "日期"},
        {"bzsm", "备注"},         {"yjsl", "已交数量"},     {"wjsl", "未交数量"},     {"ddzt", "状态"},
        {"jhdj", "进货价"},       {"zdjh", "页组号"},       {"ixh", "序号"},          {"scrq", "生产日期"},
        {"qx", "保质期"},         {"qxdw", "保质期单位"},   {"yxrq", "有效期至"},     {"ph", "批号"},
        {"pzwh", "批准文号"},     {"strdrq", "日期（文本）"}, {"yfkje", "已付金额"},  {"qkje", "欠款金额"},
        {"ye", "余额"},
    };
    return c;
}

// The one-row print tables of the vouchers and the loan slips.
const Captions& voucherCaptions()
{
    static const Captions c{
        {"drq", "日期"}, {"dwmc", "单位名称"}, {"skfs", "结算方式"}, {"je", "金额"}, {"jedx", "金额大写"},
        {"zy", "摘要"},  {"czy", "操作员"},    {"cn", "出纳"},       {"djh", "单号"},
        {"gsmc", "本公司名称"}, {"gsdh", "本公司电话"}, {"gsdz", "本公司地址"},
    };
    return c;
}

const Captions& loanSlipCaptions()
{
    static const Captions c{
        {"dwmc", "单位名称"}, {"jbr", "经办人"}, {"jkr", "借款人"}, {"drq", "日期"}, {"jedx", "金额大写"}, {"djh", "单号"},
        {"gsmc", "本公司名称"}, {"gsdh", "本公司电话"}, {"gsdz", "本公司地址"},
    };
    return c;
}

const Captions* captionsOf(const QString& dataset)
{
    // Document, statement and period-statement headers all print from the same header buffer, so
    // they share one caption table.
    if (dataset == QLatin1String("qkhdb_s") || dataset == QLatin1String("qkhdbd_s") || dataset == QLatin1String("qkhdzdb_s"))
        return &headerCaptions();
    if (dataset == QLatin1String("qdddb_s") || dataset == QLatin1String("qddddb_s") || dataset == QLatin1String("qdddzdb_s"))
        return &lineCaptions();
    if (dataset == QLatin1String("qkdst2_s"))
        return &voucherCaptions();
    if (dataset == QLatin1String("qjzd_s"))
        return &loanSlipCaptions();
    // A dataset with no column table, such as qzy_s, gets nullptr here, and its columns get empty
    // captions.
    return nullptr;
}

QString datasetCaption(const QString& dataset)
{
    static const Captions c{
        {"qkhdb_s", "单据表头"},       {"qdddb_s", "单据明细"},       {"qkhdbd_s", "对账单表头"},
        {"qddddb_s", "对账单明细"},    {"qkhdzdb_s", "账期对账表头"}, {"qdddzdb_s", "账期对账明细"},
        {"qkdst2_s", "收付款凭证"},    {"qjzd_s", "借支单"},          {"qzy_s", "摘要"},
    };
    // An unknown dataset name yields an empty caption.
    return c.value(dataset);
}

} // namespace

void InstallReportDesign()
{
    ReportCatalog c;
    c.dataset = ReportDatasets();
    // The names are asked for on each call, so they follow the data module; before dbhouse exists
    // the list is empty.
    c.datasetNames = [] { return dbhouse ? dbhouse->reportDatasetNames() : QStringList(); };
    c.datasetCaption = datasetCaption;
    c.printedFrom = TemplateDatasets;
    // An unknown dataset or column gives an empty string, not an error.
    c.columnCaption = [](const QString& dataset, const QString& column) {
        const Captions* cap = captionsOf(dataset);
        return cap ? cap->value(column) : QString();
    };
    // The catalog is moved into the report component, so c must not be used after this line.
    setReportCatalog(std::move(c));
    installReportDesigner();
}
