#pragma once
#include "shell/coretest.h"
#include "masterdata/masterdata.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/treeview.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QWheelEvent>

// The main window with the master data installed and admin logged in.
// Where an import of master data is made and what it fills: its menu item,
// its list window, the import dialog and that dialog's caption, the table
// and its code column.
struct MasterImportPlace {
    const char* label;
    const char* menuItem;
    const char* window;
    const char* dialog;
    const char* caption;
    const char* table;
    const char* code;
};
inline constexpr MasterImportPlace kGoodsImportPlace{"goods", "s_spsz", "Formspgl", "Formdrsp", "商品导入", "dd_spmcb", "spbh"};
inline constexpr MasterImportPlace kCustomerImportPlace{"customers", "s_khgl", "Formkhgl", "Formdrkh", "导入客户", "dd_khmcb", "khbh"};
inline constexpr MasterImportPlace kSupplierImportPlace{"suppliers", "s_gysgl", "Formgysgl", "Formdrgys", "导入供货商", "dd_gysmcb",
                                                        "gysbh"};

class MasterDataTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        InstallMasterDataWindows();
        ASSERT_TRUE(login("admin", "1"));
    }

    // A category row of a tree table.
    void category(const QString& table, int id, int pid, const QString& caption)
    {
        sqlExec(QStringLiteral("insert into %1(ID,PID,Caption2,kmh,kmm) values(:id,:pid,:c,:k,:c)").arg(table),
                {{"id", id}, {"pid", pid}, {"c", caption}, {"k", QString::number(id)}});
    }

    static QTreeWidgetItem* node(QWidget* window, const QString& caption)
    {
        auto* tree = window->findChild<TreeView*>(QStringLiteral("tree1"));
        const auto found = tree->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    // Clicks a category as a person would (its parents opened first).
    static void clickNode(QWidget* window, const QString& caption)
    {
        auto* tree = window->findChild<TreeView*>(QStringLiteral("tree1"));
        QTreeWidgetItem* n = node(window, caption);
        ASSERT_NE(n, nullptr) << caption.toStdString();
        for (QTreeWidgetItem* p = n->parent(); p; p = p->parent())
            p->setExpanded(true);
        tree->scrollToItem(n);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(n).center());
    }
    // The codes the grid shows, in its order.
    static QStringList gridCodes(QWidget* window, const QString& codeField)
    {
        auto* grid = window->findChild<DbGrid*>(QStringLiteral("dbgrid3"));
        Query* q = grid->query();
        QStringList out;
        if (!q->active())
            return out;
        const int col = q->fieldIndex(codeField);
        for (int r = 0; r < q->recordCount(); ++r)
            out << q->text(r, col);
        return out;
    }
    // Clicks the grid row with a code.
    static void clickRow(QWidget* window, const QString& codeField, const QString& code)
    {
        auto* grid = window->findChild<DbGrid*>(QStringLiteral("dbgrid3"));
        const int r = gridCodes(window, codeField).indexOf(code);
        ASSERT_GE(r, 0) << code.toStdString();
        const int col = grid->columnByField(codeField);
        grid->scrollTo(grid->model()->index(r, col));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(r, col)).center());
    }
    static void trigger(QWidget* window, const char* action)
    {
        auto* a = window->findChild<QAction*>(QLatin1String(action));
        ASSERT_NE(a, nullptr) << action;
        a->trigger();
    }
    // 导入 (BitBtn5) of a category window: the import dialog it opens (its
    // name and caption checked, then `checks`), the file chosen in it, and
    // `after` once the import button was clicked.
    void importThrough(QWidget* window, const QString& dialog, const QString& caption, const QString& file,
                       const std::function<void(QDialog*)>& after = {}, const std::function<void(QDialog*)>& checks = {})
    {
        onDialog([=, this](QDialog* d) {
            EXPECT_EQ(d->objectName(), dialog);
            EXPECT_EQ(d->windowTitle(), caption);
            if (checks)
                checks(d);
            msgs.answerText(file);
            clickButton(d, "BitBtn1");
            if (after)
                after(d);
            if (d->isVisible())
                d->reject();
        });
        clickButton(window, "BitBtn5");
    }
    // The category name dialog answered with a name.
    void answerCategoryName(const QString& name)
    {
        onDialog([name](QDialog* d) {
            EXPECT_EQ(d->objectName(), "Formxzqy");
            typeText(child<QLineEdit>(d, "Edit1"), name);
            clickButton(d, "BitBtn1");
        });
    }
    // Adds a category below (or beside) the clicked node.
    void addCategory(QWidget* window, const QString& at, const QString& name, bool child = true)
    {
        clickNode(window, at);
        answerCategoryName(name);
        trigger(window, child ? "N5" : "N4");
    }

    // The editor's fields in screen order: code, name, contact, address,
    // telephone, fax, bank, account, tax number.
    static void fillEditor(QDialog* d, const QStringList& values, const QString& note = QString())
    {
        static const char* edits[] = {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "Edit7", "Edit8", "Edit9"};
        for (int i = 0; i < values.size() && i < 9; ++i)
            if (!values[i].isNull())
                typeText(child<QLineEdit>(d, edits[i]), values[i]);
        if (!note.isNull())
            child<QPlainTextEdit>(d, "Memo1")->setPlainText(note);
    }

    // One notch of the wheel over a widget.
    static void wheel(QWidget* w, int notches)
    {
        const QPointF at = QPointF(w->rect().center());
        QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(w, &e);
    }
};
