#pragma once
#include "stockintest.h"
#include "stockin/dcrkxx.h"
#include "documents/rkxg.h"
#include "stockin/xzrkth.h"
#include "documentcore/documentkind.h"
#include "documentcore/scratchlines.h"

#include <QCheckBox>

// Stock-in documents saved through the stock-in window, and the return
// window opened over them as the return list opens it.
class StockInReturnTest : public StockInTest {
protected:
    void TearDown() override
    {
        if (r) {
            r->close();
            r.reset();
        }
        Formxzrkth = nullptr;
        StockInTest::TearDown();
    }

    // A stock-in document of supplier G001 into 总仓, saved through its window.
    QString stockIn(const std::function<void()>& lines)
    {
        openNew();
        supplier(QStringLiteral("G001"), QStringLiteral("华联供货商"));
        typeText(w->Edit19, QStringLiteral("HT-1"));
        lines();
        const QString no = save();
        closeWindow();
        return no;
    }

    void showReturn()
    {
        Formxzrkth = r.get();
        r->show();
        r->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(r.get()));
    }

    void returnSupplier(const QString& code, const QString& name)
    {
        typeText(r->Edit21, code);
        typeText(r->Edit3, name);
    }

    // 新增 of the return list.
    TFormxzrkth* openReturn()
    {
        r = std::make_unique<TFormxzrkth>();
        r->ini->click();
        showReturn();
        return r.get();
    }

    // 修改 of the return list: the stored lines, ini2, the stored header.
    TFormxzrkth* openStoredReturn(const QString& no)
    {
        if (r) {
            r->close();
            r.reset();
        }
        r = std::make_unique<TFormxzrkth>();
        CopyStoredToScratch(StockInReturnKind(), no);
        r->ini2->click();
        const QVariantMap h = row(QStringLiteral("select * from dd_rkhzbth where ddbh= :d"), {{"d", no}});
        r->Edit9->setText(h["cgdh"].toString());
        r->Edit1->setText(h["drq"].toString());
        r->Edit2->setText(no);
        r->Edit21->setText(h["khbh"].toString());
        r->Edit3->setText(h["khmc"].toString());
        r->ComboBox1->setCurrentIndex(r->ComboBox1->findText(h["ckmc"].toString()));
        r->refreshLines();
        showReturn();
        return r.get();
    }

    // 直接选择入库单: the document found by its number, its lines ticked
    // (all, or none when `noLines`), 选择.
    void pickSource(const QString& no, bool noLines = false)
    {
        onDialog([no, noLines](QDialog* d) {
            auto* p = qobject_cast<TFormdcrkxx*>(d);
            ASSERT_NE(p, nullptr);
            typeText(p->Edit6, no);
            clickButton(p, QStringLiteral("BitBtn1"));
            if (noLines)
                p->cb1->click();
            clickButton(p, QStringLiteral("BitBtn4"));
        });
        clickButton(r.get(), QStringLiteral("BitBtn14"));
    }

    // The line at `index` of the grid changed in the line-edit dialog.
    void changeQuantity(int index, const QString& qty)
    {
        Query& lines = dbhouse->qrkbd;
        lines.first();
        for (int i = 0; i < index; ++i)
            lines.next();
        onDialog([qty](QDialog* d) {
            auto* e = qobject_cast<TFormrkxg*>(d);
            ASSERT_NE(e, nullptr);
            typeText(e->Edit12, qty);
            clickButton(e, QStringLiteral("BitBtn1"));
        });
        clickButton(r.get(), QStringLiteral("BitBtn3"));
    }

    void deleteLine(int index)
    {
        Query& lines = dbhouse->qrkbd;
        lines.first();
        for (int i = 0; i < index; ++i)
            lines.next();
        msgs.answer(Msg::Yes);
        clickButton(r.get(), QStringLiteral("BitBtn13"));
    }

    QString saveReturn()
    {
        const QString no = r->Edit2->text();
        clickButton(r.get(), QStringLiteral("BitBtn6"));
        return no;
    }

    // thsl/thje of the source's lines in their stored order, then of its header.
    QStringList returnedOn(const QString& source)
    {
        return rows(QStringLiteral("select thsl,thje from dd_rkmxb where ddbh= :d order by iid"), {{"d", source}})
               + rows(QStringLiteral("select thsl,thje from dd_rkhzb where ddbh= :d"), {{"d", source}});
    }

    static QString returnNo(int seq) { return numberOfToday(QStringLiteral("JT"), seq); }

    std::unique_ptr<TFormxzrkth> r;
};
