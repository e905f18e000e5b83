// Writes the example workbooks shipped in 导入模板/: one for the supplier,
// the customer and the goods import, each a heading row and a few example
// rows in the columns the imports read. Run through the build target
// `exampleworkbooks`; the files are committed.
#include "platform/xls/xlswriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <cstdio>

namespace {

// One workbook to write: its file name inside the folder, the heading row, the example rows as
// text, and the zero-based columns whose numeric text is written as numbers.
struct Example {
    const char* file;
    QStringList headings;
    QList<QStringList> rows;
    QList<int> numberColumns;  // written as numbers, as a spreadsheet keeps prices
};

// Headings go in sheet row 0 and example row r in sheet row r+1. An empty cell is left unwritten,
// so blank optional columns stay blank.
void write(const QString& dir, const Example& e)
{
    XlsWriter x;
    x.create(QDir(dir).filePath(QString::fromUtf8(e.file)), FileWrite::Existing::Replace);
    for (int c = 0; c < e.headings.size(); ++c)
        x.writeLabel(0, c, e.headings[c]);
    for (int r = 0; r < e.rows.size(); ++r)
        for (int c = 0; c < e.rows[r].size(); ++c) {
            const QString& v = e.rows[r][c];
            bool whole = false;
            // Both parses run on every cell. Whether the text is a whole number matters only in
            // column 0; whether it is any number matters only in the listed columns.
            const int n = v.toInt(&whole);
            bool number = false;
            const double d = v.toDouble(&number);
            // Codes typed as whole numbers arrive as numbers, as from a spreadsheet.
            if (c == 0 && whole)
                x.writeNumber(r + 1, c, n);
            else if (number && e.numberColumns.contains(c))
                x.writeNumber(r + 1, c, d);
            else if (!v.isEmpty())
                x.writeLabel(r + 1, c, v);
        }
    x.close();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: importtemplates <folder>\n");
        return 2;
    }
    // The folder argument is decoded in the local 8-bit encoding, so a folder name such as 导入模板
    // survives the command line.
    const QString dir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(dir);
    // These are the seven columns that follow the first three in both the supplier and the
    // customer workbook.
    const QStringList tail{QStringLiteral("联系人"), QStringLiteral("联系电话"), QStringLiteral("传真号"),
                           QStringLiteral("开户银行"), QStringLiteral("银行账号"), QStringLiteral("税号"),
                           QStringLiteral("备注")};
    // No number columns are listed here, so phone and account numbers stay text. Only a
    // whole-number code like "1001" becomes a number.
    const Example suppliers{
        "供货商资料导入格式.xls",
        QStringList{QStringLiteral("供货商编号"), QStringLiteral("供货商名称"), QStringLiteral("地址")} + tail,
        {{"1001", "上海华联商贸有限公司", "上海市浦东新区张杨路500号", "张三", "021-58880001", "021-58880002",
          "工商银行上海分行", "1001-2002-3003", "91310115123456789X", "月结30天"},
         {"G002", "广州白云日用品批发部", "广州市白云区机场路18号", "李四", "13800138000", "", "农业银行白云支行",
          "", "", "现款"}}};
    const Example customers{
        "客户资料导入格式.xls",
        QStringList{QStringLiteral("客户编号"), QStringLiteral("客户名称"), QStringLiteral("客户地址")} + tail,
        {{"2001", "苏州恒通五金商行", "苏州市姑苏区人民路100号", "王五", "0512-66668888", "", "建设银行苏州分行",
          "3201-0000-1111", "91320508MA1XYZ", "老客户"},
         {"K002", "北京联华超市朝阳店", "北京市朝阳区建国路88号", "赵六", "010-85850000", "010-85850001", "", "", "",
          ""}}};
    // Columns 4 to 8 hold the prices and box figures, so "2.3" is written as 2.3 and "24" as 24.
    const Example goods{
        "商品资料导入格式.xls",
        {QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("型号规格"), QStringLiteral("单位"),
         QStringLiteral("进货价"), QStringLiteral("销售价"), QStringLiteral("每箱数量"), QStringLiteral("每箱批发价"),
         QStringLiteral("每箱进货价"), QStringLiteral("生产厂家"), QStringLiteral("批准文号"), QStringLiteral("备注")},
        {{"3001", "康师傅红烧牛肉面", "105g", "包", "2.3", "3.5", "24", "80", "52", "康师傅控股", "", "整箱24包"},
         {"SP002", "黑人牙膏", "120g", "支", "6.5", "9.9", "", "", "", "好来化工", "粤G妆网备字2019001", ""}},
        {4, 5, 6, 7, 8}};
    try {
        // The first failure stops the run with exit code 1. Workbooks written before it remain in
        // the folder.
        write(dir, suppliers);
        write(dir, customers);
        write(dir, goods);
    } catch (const FileWrite::Error& e) {
        std::fprintf(stderr, "%s\n", e.message().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
