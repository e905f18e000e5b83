/*
 * Tests TTreeUtils, which loads a category table into a TreeView under a fixed root caption and
 * adds, renames and deletes categories in both the view and the table. The fixture builds a fresh
 * view and tree utility for one master kind and inserts rows directly with SQL. It then compares
 * the view with a text rendering, and with what a fresh load of the table shows. The cases cover
 * top-level inserts, the eight-level limit, where new ids come from, refusing to delete the root,
 * and leaving everything unchanged when triggers abort statements.
 */
#include "core/dbhouse.h"
#include "masterdata/data/masterkind.h"
#include "masterdata/treeutils.h"
#include "platform/ui/treeview.h"
#include "support/apptest.h"

#include <memory>

namespace {

// The view as text: caption(children,...), depth first.
QString shape(const QTreeWidgetItem* n)
{
    // Recursive: a leaf gives only its caption, with no empty parentheses. For example, the root
    // 所有 with child 华东, which has child 上海, renders as "所有(华东(上海))".
    QString s = n->text(0);
    if (n->childCount() > 0) {
        QStringList kids;
        for (int i = 0; i < n->childCount(); ++i)
            kids << shape(n->child(i));
        s += QLatin1Char('(') + kids.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    return s;
}

class TreeUtilsTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // Every test starts on CustomerMaster, and the later tests read its table directly as
        // jf_qyb.
        open(CustomerMaster);
    }
    void open(const MasterKind& kind)
    {
        kind_ = &kind;
        table_ = kind.treeTable;
        view = std::make_unique<TreeView>();
        view->setObjectName(QStringLiteral("tree1"));
        tree = std::make_unique<TTreeUtils>(view.get(), kind, QStringLiteral("所有"));
    }
    void row(int id, int pid, const QString& caption)
    {
        // The caption goes into both Caption2 and kmm, and kmh is the id as text, so a later
        // rename can be checked to change Caption2 only.
        sqlExec(QStringLiteral("insert into %1(ID,PID,Caption2,kmh,kmm) values(:id,:pid,:c,:k,:c)").arg(table_),
                {{"id", id}, {"pid", pid}, {"c", caption}, {"k", QString::number(id)}});
    }
    QString viewShape() const { return shape(view->firstNode()); }
    // What a fresh load of the table shows.
    QString tableShape()
    {
        TreeView fresh;
        // A second utility over a throwaway view reads the table anew, so the result reflects the
        // stored rows and not the fixture's in-memory view.
        TTreeUtils t(&fresh, *kind_, "所有");
        t.LoadTree();
        return shape(fresh.firstNode());
    }
    QTreeWidgetItem* find(const QString& caption) const
    {
        // Searches every level for an exact caption and returns the first match, or null when none
        // matches; the captions in these tests are unique.
        const auto found = view->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    // A small tree: 华东(上海(浦东(陆家嘴)),江苏), 华北
    void sample()
    {
        row(1, 0, "华东");
        row(2, 1, "上海");
        row(3, 2, "浦东");
        row(4, 3, "陆家嘴");
        row(5, 1, "江苏");
        row(6, 0, "华北");
        tree->LoadTree();
    }

    const MasterKind* kind_ = nullptr;
    QString table_;
    std::unique_ptr<TreeView> view;
    std::unique_ptr<TTreeUtils> tree;
};

} // namespace

TEST_F(TreeUtilsTest, EachTableLoadsUnderTheRootAndCollapsesIt)
{
    for (const MasterKind* t : {&CustomerMaster, &SupplierMaster, &GoodsMaster}) {
        SCOPED_TRACE(t->treeTable.toStdString());
        open(*t);
        row(1, 0, "华东");
        row(2, 1, "上海");
        row(3, 0, "华北");
        // With PID 77 missing, this row stays out of the view, and MaxNodeID is 3 rather than 9
        // because it counts only what was loaded.
        row(9, 77, "孤儿");  // its parent does not exist: never shown
        ASSERT_TRUE(tree->LoadTree());
        EXPECT_EQ(viewShape(), "所有(华东(上海),华北)");
        EXPECT_FALSE(view->firstNode()->isExpanded());
        EXPECT_TRUE(find("华东")->isExpanded());
        EXPECT_EQ(tree->MaxNodeID(), 3);
        const TNodeData d = tree->GetNodeData(find("上海"));
        EXPECT_EQ(d.ID, 2);
        EXPECT_EQ(d.Caption, "上海");
    }
}

TEST_F(TreeUtilsTest, EmptyTableFirstCategory)
{
    ASSERT_TRUE(tree->LoadTree());
    EXPECT_EQ(viewShape(), "所有");
    EXPECT_EQ(tree->MaxNodeID(), 0);
    // With nothing selected, the selected id is -1 and the caption empty, while
    // GetNodeData(nullptr) stands for the root with ID 0.
    EXPECT_EQ(tree->GetSelectedID(), -1);
    EXPECT_EQ(tree->GetSelectedCaption(), "");
    const TNodeData root = tree->GetNodeData(nullptr);
    EXPECT_EQ(root.ID, 0);
    EXPECT_EQ(root.Caption, "所有");

    // Nothing selected: the root is the reference; a sibling of the root is a top-level category.
    EXPECT_TRUE(tree->AddSibling("华东"));
    EXPECT_TRUE(tree->AddChild("华北"));
    EXPECT_EQ(viewShape(), "所有(华东,华北)");
    EXPECT_EQ(sqlValue("select PID from jf_qyb where ID=1").toInt(), 0);
    EXPECT_EQ(sqlValue("select kmh from jf_qyb where ID=1").toString(), "1");
    EXPECT_EQ(sqlValue("select PID from jf_qyb where ID=2").toInt(), 0);
    EXPECT_EQ(tree->lastMessage(), "执行成功！");
}

TEST_F(TreeUtilsTest, EightLevelsInsertRenameDeleteReadBack)
{
    ASSERT_TRUE(tree->LoadTree());
    QTreeWidgetItem* node = view->firstNode();
    // Each new child is appended last and becomes the next parent; the root counts as level 0, so
    // eight adds reach level 8.
    for (int level = 1; level <= 8; ++level) {  // a child of a level-7 category is accepted
        ASSERT_TRUE(tree->AddChild(QStringLiteral("L%1").arg(level), node)) << level;
        node = node->child(node->childCount() - 1);
    }
    EXPECT_EQ(TreeView::level(node), 8);
    EXPECT_TRUE(msgs.shown.empty());

    // Refusals at level 8: no child, and no sibling either.
    EXPECT_FALSE(tree->AddChild("L9", node));
    EXPECT_FALSE(tree->AddSibling("L8b", node));
    EXPECT_EQ(msgs.texts(), QStringList({"最多只能创建8级目录", "最多只能创建8级目录"}));
    EXPECT_EQ(sqlCount("jf_qyb"), 8);

    // A sibling next to a level-7 category, by selecting it.
    view->setCurrentItem(find("L7"));
    EXPECT_EQ(tree->GetSelectedID(), 7);
    EXPECT_EQ(tree->GetSelectedCaption(), "L7");
    EXPECT_TRUE(tree->AddSibling("L7b"));
    // The new id is 9, one past the highest id shown (8), and its PID is 6, which is L7's own
    // parent.
    EXPECT_EQ(sqlValue("select PID from jf_qyb where ID=9").toInt(), 6);

    // A caption with a quote is stored as typed.
    EXPECT_TRUE(tree->RenameNode("O'Brien 批发", find("L3")));
    EXPECT_EQ(sqlValue("select Caption2 from jf_qyb where ID=3").toString(), "O'Brien 批发");
    EXPECT_EQ(sqlValue("select kmm from jf_qyb where ID=3").toString(), "L3");  // the name at insert stays
    EXPECT_EQ(tree->GetNodeData(find("O'Brien 批发")).Caption, "O'Brien 批发");

    const QString full = "所有(L1(L2(O'Brien 批发(L4(L5(L6(L7(L8),L7b)))))))";
    EXPECT_EQ(viewShape(), full);
    EXPECT_EQ(tableShape(), full);
    for (int id = 1; id <= 8; ++id)
        EXPECT_EQ(sqlValue("select PID from jf_qyb where ID=:id", {{"id", id}}).toInt(), id - 1);

    // Deleting level 5 takes the three levels below it (and L7b) along.
    EXPECT_TRUE(tree->DeleteNode(find("L5")));
    EXPECT_EQ(viewShape(), "所有(L1(L2(O'Brien 批发(L4))))");
    EXPECT_EQ(tableShape(), viewShape());
    // L5, L6, L7, L8 and L7b go: 9 rows minus 5 leaves 4.
    EXPECT_EQ(sqlCount("jf_qyb"), 4);
}

TEST_F(TreeUtilsTest, TheRootCannotBeDeleted)
{
    sample();
    // Deleting the root throws instead of returning false, and nothing is removed from the table
    // or the view.
    try {
        tree->DeleteNode(view->firstNode());
        ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "禁止删除根节点！");
    }
    EXPECT_EQ(sqlCount("jf_qyb"), 6);
    EXPECT_EQ(viewShape(), "所有(华东(上海(浦东(陆家嘴)),江苏),华北)");
}

TEST_F(TreeUtilsTest, NewIdsFollowTheViewAndSkipHiddenRows)
{
    sample();
    row(50, 99, "孤儿");  // not in the view
    // The view's highest id is 6, so the next id would be 7; since a hidden row holds 7, the
    // insert takes 8 and row 7 stays untouched.
    row(7, 98, "孤儿二");  // holds the id the view would give next
    ASSERT_TRUE(tree->LoadTree());
    EXPECT_EQ(tree->MaxNodeID(), 6);
    EXPECT_TRUE(tree->AddChild("江西", find("华东")));
    EXPECT_EQ(sqlValue("select ID from jf_qyb where Caption2='江西'").toInt(), 8);
    EXPECT_EQ(sqlCount("jf_qyb", "ID=7"), 1);
}

TEST_F(TreeUtilsTest, FailedStatementsAreReportedAndChangeNothing)
{
    sample();
    const QString before = viewShape();
    sqlExec("create trigger keep_upd before update on jf_qyb begin select raise(abort,'locked'); end");
    // Only the delete of ID 2 (上海) aborts, so the deletes of 浦东 and 陆家嘴 would succeed on their
    // own; they stay only because the subtree is deleted as one unit.
    sqlExec("create trigger keep_del before delete on jf_qyb when old.ID=2 begin select raise(abort,'locked'); end");
    sqlExec("create trigger keep_ins before insert on jf_qyb begin select raise(abort,'locked'); end");

    EXPECT_FALSE(tree->AddChild("江西", find("华东")));
    EXPECT_EQ(msgs.last(), "新增类别失败：locked");

    QTreeWidgetItem* sh = find("上海");
    sh->setText(0, "沪");  // the category window shows the new name first
    EXPECT_FALSE(tree->RenameNode("沪", sh));
    EXPECT_EQ(msgs.last(), "修改类别失败：locked");
    // A failed rename puts back the caption the node showed before the window changed it.
    EXPECT_EQ(sh->text(0), "上海");

    // The subtree's deletes run together: 上海 itself refuses last, so 陆家嘴 and 浦东 stay too.
    EXPECT_FALSE(tree->DeleteNode(find("上海")));
    EXPECT_EQ(msgs.last(), "删除类别失败：locked");
    EXPECT_EQ(viewShape(), before);
    EXPECT_EQ(tableShape(), before);
    EXPECT_EQ(sqlCount("jf_qyb"), 6);
}
