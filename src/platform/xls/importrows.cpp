/*
 * Turns the selected sheet of an XlsReader into import rows and words the message an import shows
 * afterwards. ReadImportRows walks rows 1 to lastUsedRow and takes each row's first `columns`
 * texts. It throws XlsError at the first cell that holds an error value. ImportOutcome joins the
 * counts and 0-based row lists an import gathered into one Chinese sentence, with rows shown from
 * 1.
 */
#include "platform/xls/importrows.h"
#include "platform/text/plaintext.h"
#include "platform/xls/xlsreader.h"

#include <functional>

namespace {

// A column's letters as spreadsheet programs show them: A, B ... Z, AA.
QString columnLetters(int col)
{
    QString letters;
    // The 0-based column becomes a 1-based count, whose base-26 digits, with no zero digit, are
    // taken from the right: col 0 gives c=1, so "A"; col 25 gives c=26, so "Z"; col 26 gives c=27,
    // first 'A', then c=1, another 'A', so "AA".
    for (int c = col + 1; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(QLatin1Char('A').unicode() + (c - 1) % 26));
    return letters;
}

} // namespace

std::vector<ImportRow> ReadImportRows(const XlsReader& xls, int columns)
{
    std::vector<ImportRow> rows;
    const int last = xls.lastUsedRow();
    // Row 0 is the heading row, so reading starts at 1; the error message shows r + 1 because rows
    // are shown counting from 1.
    for (int r = 1; r <= last; ++r) {
        ImportRow row{r, {}};
        bool empty = true;
        for (int c = 0; c < columns; ++c) {
            const XlsCell cell = xls.cell(r, c);
            if (cell.kind == XlsCell::Error) {
                const QString heading = xls.text(0, c).trimmed();
                throw XlsError(QStringLiteral("第%1行导入失败：%2列%3是错误值“%4”（公式出错或输入了错误值），请在表格中改正后再导入。")
                                   .arg(r + 1)
                                   .arg(columnLetters(c), heading.isEmpty() ? QString() : QStringLiteral("（%1）").arg(heading),
                                        cell.text));
            }
            row.cells << WithoutControlCharacters(xls.text(r, c)).trimmed();
            // A row is empty only when every taken cell is empty after trimming; such rows are
            // dropped without being reported.
            empty = empty && row.cells.back().isEmpty();
        }
        if (!empty)
            rows.push_back(std::move(row));
    }
    return rows;
}

QString ImportOutcome(int written, const std::vector<int>& left, const QString& why, const std::vector<ReplacedRow>& replaced)
{
    if (left.empty() && replaced.empty())
        return QStringLiteral("导入成功");
    // A long list names its first rows; the count says how many there are.
    constexpr size_t kNamed = 30;
    const auto named = [](size_t count, const std::function<QString(size_t)>& row) {
        QStringList rows;
        for (size_t i = 0; i < count && i < kNamed; ++i)
            rows << row(i);
        // Example: 35 rows give the first 30 joined by 、 followed by 等, while 30 or fewer are all
        // named and nothing follows.
        return rows.join(QStringLiteral("、")) + (count > kNamed ? QStringLiteral("等") : QString());
    };
    QStringList parts{QStringLiteral("导入了%1行").arg(written)};
    if (!left.empty())
        parts << QStringLiteral("有%1行没有导入：第%2行%3")
                     .arg(left.size())
                     .arg(named(left.size(), [&](size_t i) { return QString::number(left[i] + 1); }), why);
    if (!replaced.empty())
        parts << QStringLiteral("有%1行的编号与前面的行相同，替换了前面那一行：%2")
                     .arg(replaced.size())
                     .arg(named(replaced.size(), [&](size_t i) {
                         return QStringLiteral("第%1行替换了第%2行").arg(replaced[i].row + 1).arg(replaced[i].earlier + 1);
                     }));
    return parts.join(QStringLiteral("；")) + QStringLiteral("。");
}
