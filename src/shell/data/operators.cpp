/*
 * Keeps operator accounts in table userk and the rights each holds in yhqxb, which are linked by
 * userk's dm and yhqxb's loginuser. Reads open a Query on dbhouse->adoconn, and writes go through
 * the qup, qin and qdel runners of dbwrites. Writes of more than one statement share a Transaction
 * that is committed at the end. For that link to hold, a changed or deleted code is carried into
 * yhqxb too. Passwords are kept as Password::hash values and checked with Password::verify.
 */
#include "shell/data/operators.h"
#include "core/dbhouse.h"
#include "core/dbwrites.h"
#include "core/password.h"
#include "platform/db/connection.h"

namespace {

// The column name is set into the statement text, while value and code are bound; the three
// callers below pass fixed column names.
void setColumn(const QString& code, const QString& column, const QString& value)
{
    dbwrites->qup.run(QStringLiteral("update userk set %1= :v where dm= :dm ").arg(column),
                     {{QStringLiteral("v"), value}, {QStringLiteral("dm"), code}});
}

} // namespace

std::optional<Operator> FindOperator(const QString& code)
{
    Query q(QStringLiteral("operator"), &dbhouse->adoconn);
    q.reopen(QStringLiteral("select * from userk where dm=:dm "), {{QStringLiteral("dm"), code}});
    // An unknown code gives no Operator rather than an empty one, so callers can tell a missing
    // row from blank fields.
    if (q.isEmpty())
        return std::nullopt;
    auto text = [&q](const char* c) { return q.field(QLatin1String(c)).asString(); };
    return Operator{text("dm"), text("pd"), text("userid"), text("loginuser"), text("grant1"), text("ckmc")};
}

QStringList OperatorCodes()
{
    Query q(QStringLiteral("operators"), &dbhouse->adoconn);
    q.reopen(QStringLiteral("select dm from userk"));
    QStringList codes;
    for (q.first(); !q.eof(); q.next())
        codes << q.field(0).asString();
    return codes;
}

int OperatorCount()
{
    Query q(QStringLiteral("operators"), &dbhouse->adoconn);
    q.reopen(QStringLiteral("select count(*) from userk"));
    // count(*) always yields one row, so the field is read without an empty check.
    return int(q.field(0).asInteger());
}

bool OperatorIdTaken(const QString& userid)
{
    Query q(QStringLiteral("operators"), &dbhouse->adoconn);
    q.reopen(QStringLiteral("select count(*) from userk where userid=:userid"), {{QStringLiteral("userid"), userid}});
    return q.field(0).asInteger() > 0;
}

void SaveOperator(const OperatorSave& o, const QString& storedCode)
{
    QVariantMap values{{QStringLiteral("dm"), o.dm},
                       {QStringLiteral("loginuser"), o.loginuser},
                       {QStringLiteral("userid"), o.userid},
                       {QStringLiteral("grant1"), o.grant1},
                       {QStringLiteral("ckmc"), o.ckmc}};
    // pd is written only when a new hash is given, so editing other data leaves the stored
    // password as it was.
    if (o.passwordHash)
        values.insert(QStringLiteral("pd"), *o.passwordHash);
    Transaction t(dbhouse->adoconn);
    // An empty storedCode marks a new operator and inserts a row; otherwise the row whose dm was
    // storedCode is updated, and dm itself may change.
    if (storedCode.isEmpty()) {
        dbwrites->qin.insertRow(QStringLiteral("userk"), values);
    } else {
        QStringList sets;
        // Builds one assignment per map key, e.g. "ckmc= :ckmc,dm= :dm,grant1= :grant1,…", with pd
        // included only when it was inserted above.
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            sets << QStringLiteral("%1= :%1").arg(it.key());
        // stored is added after the list is built, so it only binds the where clause and is never
        // written as a column.
        values.insert(QStringLiteral("stored"), storedCode);
        dbwrites->qup.run(QStringLiteral("update userk set %1 where dm= :stored ").arg(sets.join(QLatin1Char(','))), values);
        // The rights follow a changed code.
        if (storedCode != o.dm)
            dbwrites->qup.run(QStringLiteral("update yhqxb set loginuser= :dm where loginuser= :olddm "),
                             {{QStringLiteral("dm"), o.dm}, {QStringLiteral("olddm"), storedCode}});
    }
    // Both updates are committed together, so a renamed code cannot leave its rights under the old
    // code.
    t.commit();
}

void DeleteOperator(const QString& code)
{
    Transaction t(dbhouse->adoconn);
    dbwrites->qdel.run(QStringLiteral("delete from yhqxb where loginuser= :dm "), {{QStringLiteral("dm"), code}});
    dbwrites->qdel.run(QStringLiteral("delete from userk where dm= :dm "), {{QStringLiteral("dm"), code}});
    t.commit();
}

bool ChangePassword(const QString& code, const QString& oldPassword, const QString& newPassword)
{
    const std::optional<Operator> o = FindOperator(code);
    // A missing operator or a wrong old password returns false with nothing written.
    if (!o || !Password::verify(o->pd, oldPassword))
        return false;
    dbwrites->qup.run(QStringLiteral("update userk set pd=:pd where dm=:dm"),
                     {{QStringLiteral("pd"), Password::hash(newPassword)}, {QStringLiteral("dm"), code}});
    return true;
}

void SetOperatorScope(const QString& code, const QString& grant1) { setColumn(code, QStringLiteral("grant1"), grant1); }
void SetOperatorBranch(const QString& code, const QString& ckmc) { setColumn(code, QStringLiteral("ckmc"), ckmc); }
void RenameOperator(const QString& code, const QString& loginuser) { setColumn(code, QStringLiteral("loginuser"), loginuser); }

void TrimFirstOperatorCode()
{
    Query q(QStringLiteral("firstoperator"), &dbhouse->adoconn);
    // The row is addressed by rowid because dm is the value being changed; e.g. " 01 " becomes
    // "01", and an already trimmed code is left untouched.
    q.reopen(QStringLiteral("select rowid, dm from userk limit 1"));
    if (q.isEmpty())
        return;
    const QString code = q.field(1).asString();
    if (code.trimmed() != code)
        dbwrites->qup.run(QStringLiteral("update userk set dm= :dm where rowid= :id "),
                         {{QStringLiteral("dm"), code.trimmed()}, {QStringLiteral("id"), q.field(0).asInteger()}});
}

void GrantRights(const QString& code, const std::vector<Right>& rights)
{
    Transaction t(dbhouse->adoconn);
    // Every right is first revoked, then inserted, all inside one transaction.
    for (const Right& r : rights) {
        RevokeRight(code, r.function);  // held once afterwards
        dbwrites->qin.run(QStringLiteral("insert into yhqxb(loginuser,funcename,funccname) values(:t0,:t1,:t2)"),
                         {{QStringLiteral("t0"), code}, {QStringLiteral("t1"), r.function}, {QStringLiteral("t2"), r.caption}});
    }
    t.commit();
}

void RevokeRight(const QString& code, const QString& function)
{
    Transaction t(dbhouse->adoconn);
    dbwrites->qdel.run(QStringLiteral("delete from yhqxb where funcename=:f and loginuser= :user"),
                      {{QStringLiteral("f"), function}, {QStringLiteral("user"), code}});
    t.commit();
}

void GrantWholeCatalogue(const QString& code)
{
    Transaction t(dbhouse->adoconn);
    // Existing rights are cleared first, then every entry of fcd and of scd is copied in, so
    // repeating this gives no duplicates.
    RevokeAllRights(code);
    dbwrites->qin.run(QStringLiteral("insert into yhqxb(loginuser,funcename,funccname) "
                                    "select :t0, ownerename, ownercname from fcd"),
                     {{QStringLiteral("t0"), code}});
    dbwrites->qin.run(QStringLiteral("insert into yhqxb(loginuser,funcename,funccname) "
                                    "select :t0, funcename, funccname from scd"),
                     {{QStringLiteral("t0"), code}});
    t.commit();
}

void RevokeAllRights(const QString& code)
{
    Transaction t(dbhouse->adoconn);
    dbwrites->qdel.run(QStringLiteral("delete from yhqxb where loginuser=:user"), {{QStringLiteral("user"), code}});
    t.commit();
}

QStringList RightsOf(const QString& code)
{
    Query q(QStringLiteral("rights"), &dbhouse->adoconn);
    // Ordering by rowid returns the rights in the order they were inserted.
    q.reopen(QStringLiteral("select funcename from yhqxb where loginuser= :user order by rowid"), {{QStringLiteral("user"), code}});
    QStringList names;
    for (q.first(); !q.eof(); q.next())
        names << q.field(0).asString();
    return names;
}
