#include "documents/rkxg.h"
#include "core/dbhouse.h"
#include "core/lookuplists.h"
#include "core/wholebox.h"
#include "windowkit/dialogkit.h"
#include "windowkit/heldmodal.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/formkit.h"
#include "documentcore/entrycore.h"
#include "documentcore/scratchlines.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

TFormrkxg* Formrkxg = nullptr;

TFormrkxg::TFormrkxg(QWidget* owner)
    : TLineEditDialog(owner, {"Formrkxg", "修改信息", QSize(899, 281), "输入一行记录",
                              {{"单价", "Edit13"}, {"金额", "Edit14"}}, true})
{
    Edit13 = rowFields[0];
    Edit14 = rowFields[1];
    Edit15->setMaxLength(235);

    comje = named(new QPushButton(QStringLiteral("comje"), this), "comje");
    comje->hide();
    NoDefaultButtons(this);

    connect(BitBtn1, &QPushButton::clicked, this, &TFormrkxg::BitBtn1Click);
    connect(comje, &QPushButton::clicked, this, &TFormrkxg::comjeClick);
    connect(Edit12, &QLineEdit::textChanged, comje, &QPushButton::click);
    connect(Edit13, &QLineEdit::textChanged, comje, &QPushButton::click);
}

void TFormrkxg::loadLine(Query& line)
{
    ComboBox1->clear();
    ComboBox1->addItems(LookupEntries(QStringLiteral("商品单位")));

    auto text = [&line](const char* c) {
        const QString f = QLatin1String(c);
        return line.hasField(f) ? line.field(f).asString() : QString();
    };
    // The stored amount stays as it is, not the product of the two fields.
    const QSignalBlocker b1(Edit12), b2(Edit13);
    Edit6->setText(text("spbh"));
    Edit7->setText(text("spmc"));
    Edit8->setText(text("xhgg"));
    // The unit the line reads, as its grid shows it: 箱 on a whole-box line
    // of a window that counts them, whatever the goods' unit it carries.
    ComboBox1->setCurrentText(line.hasField(QLatin1String(WholeBox::kShownUnit)) ? text(WholeBox::kShownUnit) : text("dw"));
    Edit12->setText(text("sl"));
    Edit13->setText(text("dj"));
    Edit14->setText(text("je"));
    Edit15->setText(text("bzsm"));
    Edit2->setText(text("scrq"));
    eyxrq->setText(text("yxrq"));
    eph->setText(text("ph"));
    wholeBox_ = line.hasField(QStringLiteral("sfzx")) && line.field(QStringLiteral("sfzx")).asBoolean();
    slz_ = line.hasField(QStringLiteral("slz")) ? std::optional<double>(line.field(QStringLiteral("slz")).asFloat()) : std::nullopt;
    amountFilled_ = false;
}

void TFormrkxg::checkAs(const DocumentKind* k, const QString& hint)
{
    kind_ = k;
    unitHint_ = hint;
}

LineEditValues TFormrkxg::values() const
{
    LineEditValues v;
    // The line's figures by the line editors' one rule: its own amount,
    // untouched, stays; one filled in from a changed quantity or price
    // follows them; one typed over is the clerk's.
    const Entry::AmountFrom from = Edit14->isModified() ? Entry::AmountFrom::Typed
                                   : amountFilled_     ? Entry::AmountFrom::Filled
                                                       : Entry::AmountFrom::Line;
    const Entry::LineFigures figures = Entry::lineFigures({Edit12->text(), Edit13->text(), Edit14->text(), from});
    v.sl = figures.sl;
    v.dj = figures.dj;
    v.je = figures.je;
    v.dw = ComboBox1->currentText();
    if (kind_) {
        const Entry::CheckedLine checked =
            Entry::checkedLine(*kind_, {Edit6->text(), v.dw, wholeBox_, v.sl, v.dj, v.je, slz_, unitHint_});
        v.se = checked.se;
    }
    v.bzsm = Edit15->text();
    v.scrq = Entry::date(Edit2->text(), QStringLiteral("生产日期"), true);
    v.yxrq = Entry::date(eyxrq->text(), QStringLiteral("有效日期"), true);
    v.ph = eph->text();
    return v;
}

void TFormrkxg::comjeClick()
{
    // An emptied field counts as 0, as 确定 reads it, and stays empty for the
    // clerk to type into (a sign first); text that is no number leaves the
    // amount as it was.
    const auto typed = [](const QLineEdit* e) { return e->text().trimmed().isEmpty() ? QStringLiteral("0") : e->text(); };
    if (const auto je = Entry::amountWhileTyping(typed(Edit12), typed(Edit13))) {
        Edit14->setText(formatFloatGeneral(*je));
        amountFilled_ = true;
    }
}

void TFormrkxg::BitBtn1Click()
{
    // A quantity, price, amount or date that is no number or date is said
    // here, with the dialog still open and nothing lost.
    closeIfRead([this] { values(); });
}

bool EditScratchLine(QWidget* owner, Query& lines, const LineEditCall& call)
{
    if (!lines.active() || lines.isEmpty())
        return false;
    const qint64 iid = lines.field(QStringLiteral("iid")).asInteger();
    TFormrkxg dialog(owner);
    dialog.loadLine(lines);
    dialog.checkAs(call.kind, call.unitHint);
    if (ExecHeld(Formrkxg, dialog) != 6)
        return false;
    const LineEditValues v = dialog.values();
    if (call.accept && !call.accept(v))
        return false;
    QVariantMap columns{{QStringLiteral("sl"), v.sl},
                        {QStringLiteral("dj"), v.dj},
                        {QStringLiteral("je"), v.je},
                        {QStringLiteral("bzsm"), v.bzsm},
                        {QStringLiteral("scrq"), v.scrq},
                        {QStringLiteral("dw"), v.dw},
                        {QStringLiteral("yxrq"), v.yxrq},
                        {QStringLiteral("ph"), v.ph}};
    if (call.extraColumns)
        columns.insert(call.extraColumns(v));
    ChangeScratchLine(*call.kind, iid, columns);
    return true;
}
