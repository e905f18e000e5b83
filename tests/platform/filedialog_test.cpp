// The file dialog of the imports, the exports and the prints to a file.
#include "platform/text/datetext.h"
#include "platform/ui/filedialog.h"
#include "support/apptest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QTreeView>

namespace {

class FileDialogTest : public AppTest {
protected:
    // A folder with a subfolder 月报 and a workbook 商品.xls of 1.5 KB last
    // changed on 2024-12-13 at 16:45:39.
    QString folder()
    {
        const QString dir = programDir() + "pick/";
        QDir().mkpath(dir + QStringLiteral("月报"));
        QFile f(dir + QStringLiteral("商品.xls"));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(1536, 'x'));
        f.flush();
        EXPECT_TRUE(f.setFileTime(QDateTime(QDate(2024, 12, 13), QTime(16, 45, 39)), QFileDevice::FileModificationTime));
        f.close();
        return dir;
    }
    // The texts of the dialog's list, a row per entry, once the folder is read.
    static QList<QStringList> rows(QTreeView* view)
    {
        QList<QStringList> out;
        const QAbstractItemModel* m = view->model();
        for (int r = 0; r < m->rowCount(view->rootIndex()); ++r) {
            QStringList cells;
            for (int c = 0; c < m->columnCount(view->rootIndex()); ++c)
                cells << m->index(r, c, view->rootIndex()).data().toString();
            out << cells;
        }
        return out;
    }
};

bool chinese(const QString& text) { return text.contains(QRegularExpression(QStringLiteral("\\p{Han}"))); }

} // namespace

// Opening, saving and choosing a folder, the dialog reads in Chinese: its
// labels, buttons and their tips, the column titles, the type of a folder
// and of a workbook, sizes, and each entry's whole date and time of change,
// none of it cut short by its column.
TEST_F(FileDialogTest, ListsAFolderInChineseWithWholeDatesThatFitTheirColumns)
{
    const QString dir = folder();
    const QString folderChanged = DateText::dateTime(QFileInfo(dir + QStringLiteral("月报")).lastModified());
    const struct {
        const char* name;
        FileDialog::Purpose purpose;
        const char* acceptButton;
    } cases[] = {
        {"open", FileDialog::OpenFile, "打开(&O)"},
        {"save", FileDialog::SaveFile, "保存(&S)"},
        {"folder", FileDialog::ChooseFolder, "选择(&C)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FileDialog d(c.purpose, nullptr, QStringLiteral("导入"), dir, QStringLiteral("Excel文件(*.xls)"));
        d.show();
        auto* view = d.findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(view, nullptr);
        const int entries = c.purpose == FileDialog::ChooseFolder ? 1 : 2;
        ASSERT_TRUE(waitUntil([&] { return view->model()->rowCount(view->rootIndex()) == entries; }));
        processEvents(100);

        QList<QStringList> shown = rows(view);
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_EQ(shown[0], (QStringList{QStringLiteral("月报"), QString(), QStringLiteral("文件夹"), folderChanged}));
        if (entries == 2) {
            EXPECT_EQ(shown[1][0], QStringLiteral("商品.xls"));
            EXPECT_EQ(shown[1][1], QStringLiteral("1.5 kB"));
            EXPECT_TRUE(chinese(shown[1][2])) << shown[1][2].toStdString();
            EXPECT_EQ(shown[1][3], QStringLiteral("2024-12-13 16:45:39"));
        }
        QStringList titles;
        for (int col = 0; col < 4; ++col)
            titles << view->model()->headerData(col, Qt::Horizontal).toString();
        EXPECT_EQ(titles, (QStringList{"名称", "大小", "类型", "修改日期"}));
        // Size, type and date show whole, and so do their titles.
        const int margins = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
        for (int col = 1; col < 4; ++col) {
            SCOPED_TRACE(titles[col].toStdString());
            for (const QStringList& row : shown)
                EXPECT_LE(view->fontMetrics().horizontalAdvance(row[col]) + margins, view->columnWidth(col)) << row[col].toStdString();
            EXPECT_LE(view->header()->fontMetrics().horizontalAdvance(titles[col]) + margins, view->columnWidth(col));
        }

        QStringList english;
        for (QLabel* label : d.findChildren<QLabel*>())
            if (label->isVisible() && !label->text().isEmpty() && !chinese(label->text()))
                english << label->text();
        for (QAbstractButton* button : d.findChildren<QAbstractButton*>()) {
            if (!button->isVisible())
                continue;
            if (!button->text().isEmpty() && !chinese(button->text()))
                english << button->text();
            if (!button->toolTip().isEmpty() && !chinese(button->toolTip()))
                english << button->toolTip();
        }
        EXPECT_EQ(english, QStringList());
        QStringList buttons;
        for (QPushButton* button : d.findChildren<QPushButton*>())
            if (button->isVisible())
                buttons << button->text();
        EXPECT_TRUE(buttons.contains(QString::fromUtf8(c.acceptButton))) << buttons.join(' ').toStdString();
        EXPECT_TRUE(buttons.contains(QStringLiteral("取消"))) << buttons.join(' ').toStdString();
    }
}
