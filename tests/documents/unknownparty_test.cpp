// A document is kept under a supplier or customer on file: a code typed by
// hand that no party has is refused by the save, naming the code, and
// nothing is stored; the header and the lines stay for the clerk to correct.
#include "entrycases.h"
#include "support/data/heardchanges.h"

namespace {

class UnknownParty : public EntryWindowsTest {};

} // namespace

TEST_F(UnknownParty, TheSaveRefusesADocumentOfAPartyNotOnFile)
{
    Global->s_kc = QStringLiteral("否");
    for (const EntryCase& c : entryCases()) {
        if (!c.counterparty)
            continue;
        SCOPED_TRACE(c.name);
        open(c);
        const bool customers = w->shape().kind->party == PartyBook::Customers;
        typeText(w->Edit6, QStringLiteral("SP001"));
        typeText(w->Edit7, QStringLiteral("可口可乐"));
        typeText(w->Edit12, QStringLiteral("2"));
        clickButton(w.get(), QStringLiteral("BitBtn1"));
        ASSERT_EQ(scratchLines(), 1) << msgs.texts().join(' ').toStdString();
        const QStringList before = books();
        for (const QString& code : {QStringLiteral("螺丝"), QStringLiteral("\U0001F600")}) {
            SCOPED_TRACE(code.toStdString());
            typeText(w->Edit21, code);
            msgs.clear();
            HeardChanges heard;
            clickButton(w.get(), QStringLiteral("BitBtn6"));
            const QString refusal = customers ? QStringLiteral("客户编号“%1”在客户资料中不存在，请选择客户！").arg(code)
                                              : QStringLiteral("供货商编号“%1”在供货商资料中不存在，请选择供货商！").arg(code);
            EXPECT_TRUE(msgs.last().startsWith(refusal)) << msgs.last().toStdString();
            EXPECT_EQ(books(), before);
            EXPECT_EQ(heard.said, QStringList());
            EXPECT_EQ(scratchLines(), 1);  // nothing typed is lost
            EXPECT_EQ(w->Edit21->text(), code);
            EXPECT_EQ(w->Edit3->text(), QStringLiteral("城东便利店"));
        }
        // The party's code: the document is stored.
        typeText(w->Edit21, QStringLiteral("K001"));
        msgs.clear();
        clickButton(w.get(), QStringLiteral("BitBtn6"));
        EXPECT_EQ(sqlCount(w->shape().kind->header), 1) << msgs.texts().join(' ').toStdString();
        w.reset();
    }
}
