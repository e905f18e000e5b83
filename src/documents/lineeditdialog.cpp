#include "documents/lineeditdialog.h"
#include "windowkit/dialogkit.h"
#include "windowkit/numkeyfilter.h"
#include "platform/db/dberror.h"
#include "platform/ui/enterkey.h"
#include "platform/ui/focusbutton.h"
#include "platform/ui/formkit.h"
#include "platform/ui/msg.h"
#include "platform/ui/taborder.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TLineEditDialog::TLineEditDialog(QWidget* owner, const LineDialogLook& look)
    : QDialog(owner), focusQuantity(look.focusQuantity)
{
    setObjectName(QLatin1String(look.objectName));
    setWindowTitle(QString::fromUtf8(look.title));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFixedSize(look.size);

    GroupBox1 = named(new QGroupBox(QString::fromUtf8(look.groupTitle), this), "GroupBox1");
    // The goods of a line stay as they are: a wrong item is deleted and
    // entered again, so its code, name and model are shown, not edited.
    auto readOnly = [this](const char* name) {
        auto* e = named(new QLineEdit(GroupBox1), name);
        e->setReadOnly(true);
        e->setFrame(false);
        return e;
    };
    Edit6 = readOnly("Edit6");
    Edit7 = readOnly("Edit7");
    Edit8 = readOnly("Edit8");
    ComboBox1 = named(new QComboBox(GroupBox1), "ComboBox1");
    ComboBox1->setEditable(true);
    ComboBox1->setMaxVisibleItems(20);
    ComboBox1->setMinimumWidth(100);
    Edit12 = named(new QLineEdit(GroupBox1), "Edit12");
    for (const auto& field : look.rowFields) {
        rowFields.append(named(new QLineEdit(GroupBox1), field.second));
        rowNames_.append(QString::fromUtf8(field.first));
    }
    InstallNumKeyFilter(Edit12);
    for (QLineEdit* e : rowFields)
        InstallNumKeyFilter(e);
    // The fields that carry the rest of the line through unchanged.
    Edit15 = named(new QLineEdit(GroupBox1), "Edit15");
    Edit2 = named(new QLineEdit(GroupBox1), "Edit2");
    eyxrq = named(new QLineEdit(GroupBox1), "eyxrq");
    eph = named(new QLineEdit(GroupBox1), "eph");
    Edit1 = named(new QLineEdit(GroupBox1), "Edit1");
    BitBtn14 = named(new QPushButton(QStringLiteral(">>>"), GroupBox1), "BitBtn14");
    BitBtn3 = named(new QPushButton(QStringLiteral(">>>"), GroupBox1), "BitBtn3");
    for (QWidget* w : std::initializer_list<QWidget*>{Edit15, Edit2, eyxrq, eph, Edit1, BitBtn14, BitBtn3})
        w->hide();

    auto* g = new QGridLayout(GroupBox1);
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(14);
    auto label = [this](const char* text) { return new QLabel(QString::fromUtf8(text), GroupBox1); };
    g->addWidget(label("商品编号"), 0, 0);
    g->addWidget(Edit6, 0, 1);
    g->addWidget(label("商品名称"), 0, 2);
    g->addWidget(Edit7, 0, 3);
    g->addWidget(label("型号规格"), 0, 4);
    g->addWidget(Edit8, 0, 5);
    g->addWidget(label("单位"), 0, 6);
    g->addWidget(ComboBox1, 0, 7);
    g->addWidget(label("数量"), 1, 0);
    g->addWidget(Edit12, 1, 1);
    for (int i = 0; i < rowFields.size(); ++i) {
        g->addWidget(label(look.rowFields[i].first), 1, 2 + 2 * i);
        g->addWidget(rowFields[i], 1, 3 + 2 * i);
    }
    g->setColumnStretch(1, 2);
    g->setColumnStretch(3, 3);
    g->setColumnStretch(5, 2);
    g->setColumnStretch(7, 1);

    BitBtn1 = named(new QPushButton(QStringLiteral("确定"), this), "BitBtn1");
    BitBtn2 = named(new QPushButton(QStringLiteral("取消"), this), "BitBtn2");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addSpacing(40);
    buttons->addWidget(BitBtn2);
    buttons->addStretch();
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(16, 16, 16, 16);
    v->addWidget(GroupBox1);
    v->addStretch();
    v->addLayout(buttons);
    v->addStretch();
    NoDefaultButtons(this);

    connect(BitBtn2, &QPushButton::clicked, this, [this] { done(7); });
    TabInReadingOrder(this);
    // Enter goes on from field to field; in the last it is 确定.
    EnterMovesOn(this, BitBtn1);
}

void TLineEditDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (focusQuantity)
        FocusField(Edit12);  // what a clerk opens the dialog to change
}

void TLineEditDialog::closeIfRead(const std::function<void()>& read)
{
    // Keys a figure could not take leave it empty: said as a text that is
    // no number, not read as nothing.
    QList<std::pair<QLineEdit*, QString>> figures{{Edit12, QStringLiteral("数量")}};
    for (int i = 0; i < rowFields.size(); ++i)
        figures.append({rowFields[i], rowNames_.value(i)});
    if (!FiguresHoldWhatWasTyped(figures))
        return;
    try {
        read();
    } catch (const DbError& e) {
        Msg::warning(e.message());
        // Back in the quantity or price the refusal names (an amount may be
        // the one the dialog worked out), else in the quantity.
        QList<std::pair<QLineEdit*, QString>> typed;
        for (const auto& figure : std::as_const(figures))
            if (figure.second != QStringLiteral("金额"))
                typed.append(figure);
        if (QLineEdit* named = FieldNamedBy(e.message(), typed, focusQuantity ? Edit12 : nullptr))
            FocusField(named);
        return;
    }
    done(6);
}
