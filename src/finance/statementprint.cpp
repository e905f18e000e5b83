#include "finance/statementprint.h"
#include "core/rounding.h"
#include "core/figures.h"
#include "windowkit/numkeyfilter.h"
#include "core/dbhouse.h"
#include "core/printbuffer.h"
#include "core/sharedglobals.h"
#include "finance/periodstatement.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "documentcore/entrycore.h"

namespace {

// A number as the statement prints it in a text column: general format (a
// quantity with the decimals it holds), empty when the line has none.
QVariant general(const Field& f) { return f.isNull() ? QVariant(QString()) : QVariant(formatFloatGeneral(f.asFloat())); }
QVariant quantity(const Field& f) { return f.isNull() ? QVariant(QString()) : QVariant(ShownQuantity(f.asFloat())); }

QVariant rounded(const Field& f) { return f.isNull() ? QVariant() : QVariant(RoundDec(f.asFloat(), 2)); }

} // namespace

QString NumberStatementPageGroup(const StatementPrintSource& s)
{
    const QString numberGroup = QStringLiteral("update %1 set zdjh= :zdjh where %2").arg(s.table, s.where);
    Query up(QStringLiteral("qprint"), &dbhouse->adoconn);
    QVariantMap p = s.params;
    p.insert(QStringLiteral("zdjh"), QString());
    up.run(numberGroup, p);
    Query first(QStringLiteral("qprint"), &dbhouse->adoconn);
    QVariantMap fp = s.params;
    fp.insert(QStringLiteral("t0"), QString());
    first.reopen(QStringLiteral("select * from %1 where djh<> :t0 and %2 order by %3 ").arg(s.table, s.where, s.groupOrder),
           fp);
    const QString group = (first.isEmpty() ? QString() : first.field(QStringLiteral("djh")).asString()) +
                          QStringLiteral("_1");
    p.insert(QStringLiteral("zdjh"), group);
    up.run(numberGroup, p);
    return group;
}

int FillStatementPrintBuffer(const StatementPrintSource& s)
{
    Transaction unit(dbhouse->adoconn);
    Statement(&dbhouse->adoconn, QStringLiteral("delete from tb_khb ")).exec();
    Statement(&dbhouse->adoconn, QStringLiteral("delete from tb_mxb ")).exec();

    Query lines(QStringLiteral("qprint"), &dbhouse->adoconn);
    lines.reopen(QStringLiteral("select * from %1 where %2 order by iid ").arg(s.table, s.where), s.params);
    const QDate today = QDate::currentDate();
    Statement ins(&dbhouse->adoconn,
                  QStringLiteral("insert into tb_mxb(strdrq,ddbh,khbh,khmc,spmc,xhgg,dw,ddsl,dj,ddje,drq,bzsm,zdjh,ixh,"
                                 "yfkje,qkje,ye) values(?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,?12,?13,?14,?15,?16,?17)"));
    int ixh = 0;
    QString firstNo, firstCode, firstName;
    QStringList groups;
    for (lines.first(); !lines.eof(); lines.next()) {
        auto f = [&](const char* name) { return lines.field(QLatin1String(name)); };
        if (ixh == 0) {
            firstNo = f("djh").asString();
            firstCode = f("khbh").asString();
            firstName = f("khmc").asString();
        }
        const QString group = f("zdjh").asString();
        if (!groups.contains(group))
            groups << group;
        QVariant ye;
        const double credit = f("ye").asFloat();
        if (!f("ye").isNull() && credit != 0)
            ye = RoundDec(credit, 2);
        else if (f("strdrq").asString() == TotalText)
            ye = 0.0;
        ins.bind(1, f("strdrq").asString()).bind(2, f("djh").asString()).bind(3, f("khbh").asString());
        ins.bind(4, f("khmc").asString()).bind(5, f("spmc").asString()).bind(6, f("xhgg").asString());
        ins.bind(7, f("dw").asString()).bind(8, quantity(f("sl"))).bind(9, general(f("dj"))).bind(10, general(f("je")));
        ins.bind(11, today).bind(12, f("bzsm").asString()).bind(13, group).bind(14, ++ixh);
        ins.bind(15, rounded(f("yfkje"))).bind(16, rounded(f("qkje"))).bind(17, ye);
        ins.exec();
    }

    const OwnCompany company = ReadOwnCompany();
    Statement head(&dbhouse->adoconn,
                   QStringLiteral("insert into tb_khb(ddbh,khbh,khmc,khdz,pyzjh,lxr,lxdh,ywy,ddsl,ddje,drq,czy,bzsm,htbh,"
                                  "ddzt,zdjh,jedx,gsmc,gsdh,gsdz) values(?1,?2,?3,'','',?4,?5,'','0','0',?6,?7,?8,'','',?9,"
                                  "'',?10,?11,?12)"));
    for (const QString& group : groups) {
        head.bind(1, firstNo).bind(2, s.code.isEmpty() ? firstCode : s.code).bind(3, s.code.isEmpty() ? firstName : s.name);
        head.bind(4, s.lxr).bind(5, s.lxdh).bind(6, today).bind(7, CurrentUserName);
        head.bind(8, QStringLiteral("账期：") + s.period).bind(9, group);
        head.bind(10, company.name).bind(11, company.phone).bind(12, company.address);
        head.exec();
    }
    unit.commit();
    dbhouse->qkhdz.close();
    dbhouse->qdddz.close();
    return ixh;
}
