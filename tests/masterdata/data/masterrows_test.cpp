// The master tables' rows, category trees, salespersons and warehouses as
// the master data windows write them, without the windows.
#include "masterdata/data/attachmentrows.h"
#include "masterdata/data/categories.h"
#include "masterdata/data/masterkind.h"
#include "masterdata/data/masterrows.h"
#include "masterdata/data/salespersons.h"
#include "masterdata/data/warehouses.h"
#include "core/dbhouse.h"
#include "platform/db/dberror.h"
#include "support/data/dbtest.h"
#include "support/dbreads.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

namespace {

class MasterRowsTest : public DbTest, public DbReads {
protected:
    // The goods categories 1 > 2 > 3 (3 lies two levels down).
    void goodsCategories() { sqlExec("insert into jf_qybsp(ID,PID,Caption2) values(1,0,'药品'),(2,1,'西药'),(3,2,'片剂')"); }
    // Rows of an import, one per code, each with its name.
    static std::function<std::optional<ImportedRow>()> rows(const QStringList& codes, const QString& failAt = QString())
    {
        auto at = std::make_shared<int>(0);
        return [=]() -> std::optional<ImportedRow> {
            if (*at >= codes.size())
                return std::nullopt;
            const QString code = codes[(*at)++];
            if (code == failAt)
                throw std::runtime_error("单价不是数字");
            return ImportedRow{code, {{"spmc", "名" + code}, {"pyzjh", "M"}}};
        };
    }
};

} // namespace

// An import changes rows whose code exists (their category stays) and
// files new ones under the chosen category and its ancestors; a row that
// fails, by its values or by its write, leaves nothing of the whole file.
TEST_F(MasterRowsTest, AnImportIsOneUnit)
{
    goodsCategories();
    sqlExec("insert into dd_spmcb(spbh,spmc,jiid,fid,lb) values('A1','旧名',1,0,'药品')");
    const CategoryChoice tablets{"3", "片剂", "2"};

    ImportMasterRows(GoodsMaster, tablets, rows({"A1", "B1", "b2"}));
    EXPECT_EQ(column("select spbh||':'||spmc||':'||lb||':'||jiid||':'||fid||':'||ifnull(fid2,'')||':'||ifnull(fid3,'') from dd_spmcb order by spbh"),
              QStringList({"A1:名A1:药品:1:0::", "B1:名B1:片剂:3:2:1:0", "b2:名b2:片剂:3:2:1:0"}));

    struct Case {
        const char* what;
        QStringList codes;
        QString failAt;
        const char* trigger;
    };
    const Case cases[] = {
        {"a value that does not convert", {"C1", "C2", "C3"}, "C3", nullptr},
        {"a write the database refuses", {"C1", "A1", "C2"}, QString(),
         "create temp trigger refuse before update on dd_spmcb begin select raise(abort,'已锁定'); end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.trigger)
            sqlExec(c.trigger);
        EXPECT_ANY_THROW(ImportMasterRows(GoodsMaster, tablets, rows(c.codes, c.failAt)));
        EXPECT_EQ(sqlCount("dd_spmcb"), 3);
        EXPECT_EQ(sqlValue("select spmc from dd_spmcb where spbh='A1'").toString(), "名A1");
    }
}

// What names a master row keeps it: each kind by its own tables and
// conditions (a customer's payment, not a supplier's; stock that is not 0).
// Deleting goods takes their pictures and empty stock rows; deleting every
// unused goods item keeps those named.
TEST_F(MasterRowsTest, ReferencesKeepRowsAndDeletesTakeWhatBelongsToThem)
{
    sqlExec("insert into dd_hkb(khbh,bz,hkje) values('K1','应收款',5),('K2','应付款',5)");
    sqlExec("insert into dd_spmcb(spbh,spmc) values('G1','一'),('G2','二'),('G3','三'),('G4','四')");
    sqlExec("insert into dd_kcb(spbh,ckmc,kcsl) values('G1','总仓',0),('G2','总仓',4),('G3','总仓',null)");
    sqlExec("insert into dd_ckmxb(ddbh,spbh,khbh) values('CK1','G4','K9')");
    sqlExec("insert into dd_sptpb(spbh,tp) values('G1',x'ff'),('G3',x'ff'),('G4',x'ff')");
    struct Case {
        const MasterKind* kind;
        const char* code;
        const char* usedBy;  // empty: nothing names it
    };
    const Case cases[] = {
        {&CustomerMaster, "K1", "收款记录"}, {&CustomerMaster, "K2", ""}, {&SupplierMaster, "K2", "付款记录"},
        {&CustomerMaster, "K9", "出库单"},   {&GoodsMaster, "G1", ""},     {&GoodsMaster, "G2", "库存"},
        {&GoodsMaster, "G3", ""},            {&GoodsMaster, "G4", "出库单"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const std::optional<MasterReference> used = ReferenceTo(*c.kind, c.code);
        EXPECT_EQ(used ? used->what : QString(), QString::fromUtf8(c.usedBy));
    }

    DeleteMasterRow(GoodsMaster, "g1");
    EXPECT_EQ(sqlCount("dd_spmcb", "spbh='G1'"), 0);
    EXPECT_EQ(sqlCount("dd_sptpb", "spbh='G1'"), 0);
    EXPECT_EQ(sqlCount("dd_kcb", "spbh='G1'"), 0);

    const GoodsDeleted done = DeleteUnusedGoods();
    EXPECT_EQ(done.deleted, 1);  // G3
    EXPECT_EQ(done.kept, 2);     // G2 by its stock, G4 by its document
    EXPECT_EQ(column("select spbh from dd_spmcb order by spbh"), QStringList({"G2", "G4"}));
    EXPECT_EQ(column("select spbh from dd_sptpb"), QStringList{"G4"});
    EXPECT_EQ(column("select spbh from dd_kcb order by spbh"), QStringList{"G2"});
}

// A category goes with everything below it, a loop in the parents
// included; a delete the database refuses part of the way leaves the
// whole subtree. New ids skip those rows hold.
TEST_F(MasterRowsTest, CategoriesAddRenameAndDeleteWholeSubtrees)
{
    const MasterKind& t = CustomerMaster;  // jf_qyb
    sqlExec("insert into jf_qyb(ID,PID,Caption2) values(1,0,'华东'),(2,1,'上海'),(3,2,'浦东'),(4,0,'华北'),(5,6,'甲'),(6,5,'乙')");
    EXPECT_EQ(FreeCategoryId(t, 4), 7);
    AddCategory(t, 7, 4, "北京");
    EXPECT_EQ(rowText("select * from jf_qyb where ID=7").value("kmh"), "7");
    RenameCategory(t, 7, "京");
    EXPECT_EQ(sqlValue("select Caption2 from jf_qyb where ID=7").toString(), "京");

    sqlExec("create temp trigger refuse before delete on jf_qyb when old.ID=1 begin select raise(abort,'locked'); end");
    EXPECT_THROW(DeleteCategories(t, 1), DbError);
    EXPECT_EQ(sqlCount("jf_qyb"), 7);
    sqlExec("drop trigger refuse");
    DeleteCategories(t, 1);
    DeleteCategories(t, 5);
    EXPECT_EQ(column("select ID from jf_qyb order by ID"), QStringList({"4", "7"}));
}

// The customers' points never stay below 0; the salespersons are found by
// name; one warehouse is the main one.
TEST_F(MasterRowsTest, PointsSalespersonsAndWarehouses)
{
    sqlExec("insert into dd_khmcb(khbh,jf) values('K1',-3),('K2',7),('K3',0)");
    ClearNegativePoints();
    EXPECT_EQ(column("select jf from dd_khmcb order by khbh"), QStringList({"0", "7", "0"}));

    AddSalesperson({"张三", "1", "", ""});
    AddSalesperson({"李四", "2", "", ""});
    const qint64 zhang = sqlValue("select iid from dd_ywyb where xm='张三'").toLongLong();
    EXPECT_TRUE(SalespersonNameTaken("张三"));
    EXPECT_FALSE(SalespersonNameTaken("张三", zhang));
    EXPECT_FALSE(SalespersonNameTaken("王五"));
    ChangeSalespersonByName({"李四", "9", "证", "址"});
    ChangeSalesperson(zhang, {"张三丰", "8", "", ""});
    EXPECT_EQ(column("select xm||':'||lxdh from dd_ywyb order by iid"), QStringList({"张三丰:8", "李四:9"}));
    DeleteSalesperson(zhang);
    EXPECT_EQ(sqlCount("dd_ywyb"), 1);

    EXPECT_FALSE(HasMainWarehouse());
    EXPECT_EQ(MainWarehouseName(), "");
    AddWarehouse("一分店", "02", "否");
    AddWarehouse("总仓", "01", "是");
    EXPECT_TRUE(HasMainWarehouse());
    EXPECT_EQ(MainWarehouseName(), "总仓");
    DeleteWarehouse(sqlValue("select iid from dd_ckmcb where ckmc='总仓'").toLongLong());
    EXPECT_EQ(MainWarehouseName(), "");
}

// Stock rows, documents and operators keep a warehouse by its name: a new
// warehouse whose name or number another keeps (blanks around it and
// letter case aside) is refused naming it, with nothing written; a database
// that holds two of one name already still takes new warehouses.
TEST_F(MasterRowsTest, AWarehouseNameOrNumberAlreadyKeptIsRefused)
{
    AddWarehouse("总仓", "01", "是");
    AddWarehouse(" 城东店 ", "Cd", "否");
    EXPECT_EQ(DbReads::rows("select ckmc,ckbh from dd_ckmcb order by iid"), (QStringList{"总仓/01", "城东店/Cd"}));
    struct Case {
        const char* what;
        const char* ckmc;
        const char* ckbh;
        const char* refusal;  // empty: kept
    };
    const Case cases[] = {
        {"a name kept", "城东店", "03", "仓库名称“城东店”已经有了，不能再保存！"},
        {"a name kept, with blanks", "城东店  ", "04", "仓库名称“城东店”已经有了，不能再保存！"},
        {"a number kept", "城西店", "01", "仓库编号“01”已经是仓库“总仓”的编号，不能再保存！"},
        {"a number kept in other letters", "城西店", " cD", "仓库编号“cD”已经是仓库“城东店”的编号，不能再保存！"},
        {"a name of blanks only", "  ", "05", "分店名称，不能为空"},
        {"a number of blanks only", "城西店", " ", "分店编号，不能为空"},
        {"a new name and number", "城西店", "03", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList before = DbReads::rows("select * from dd_ckmcb order by iid");
        EXPECT_EQ(NewWarehouseRefusal(c.ckmc, c.ckbh), QString::fromUtf8(c.refusal));
        try {
            AddWarehouse(c.ckmc, c.ckbh, "否");
            EXPECT_STREQ(c.refusal, "");
        } catch (const DbError& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.refusal));
            EXPECT_EQ(DbReads::rows("select * from dd_ckmcb order by iid"), before);
        }
    }
    // Two rows of one name an older version left: both stay, and a new
    // warehouse is still kept.
    sqlExec("insert into dd_ckmcb(ckmc,ckbh,sfzck) values('城东店','05','否')");
    AddWarehouse("城北店", "06", "否");
    EXPECT_EQ(sqlCount("dd_ckmcb", "ckmc='城东店'"), 2);
    EXPECT_EQ(sqlCount("dd_ckmcb", "ckmc='城北店'"), 1);
}

// An attachment's row and the file it names in the attachment folder go
// together: the file only once the row's delete is committed, so a delete
// the database refuses keeps both.
TEST_F(MasterRowsTest, AnAttachmentsFileGoesOnlyWithItsRow)
{
    QDir().mkpath(AttachmentFolder());
    for (const bool refused : {true, false}) {
        SCOPED_TRACE(refused ? "the delete refused" : "the delete done");
        const QString file = AttachmentFolder() + QStringLiteral("单据附件.txt");
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.close();
        sqlExec("delete from dd_ckwjb");
        sqlExec("insert into dd_ckwjb(xsdh,wjmc,wjpath) values('CK1','单据附件.txt',:p)", {{"p", file}});
        const qint64 iid = sqlValue("select iid from dd_ckwjb").toLongLong();
        if (refused)
            sqlExec("create trigger keep_files before delete on dd_ckwjb begin select raise(abort, 'kept'); end");
        if (refused)
            EXPECT_THROW(DeleteAttachmentRow(StockOutFiles, iid), DbError);
        else
            DeleteAttachmentRow(StockOutFiles, iid);
        EXPECT_EQ(sqlCount("dd_ckwjb"), refused ? 1 : 0);
        EXPECT_EQ(QFile::exists(file), refused);
        sqlExec("drop trigger if exists keep_files");
    }
}
