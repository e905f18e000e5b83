/*
 * Builds the editor that customers and suppliers share: eight line edits and a note box, each
 * bound with addField to its column. They are laid out as label-and-field pairs in a grid, beside
 * the code field that addCodeField places in row 0, and the grid is handed over with layOut.
 */
#include "masterdata/counterpartyeditor.h"
#include "platform/ui/formkit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TCounterpartyEditor::TCounterpartyEditor(const MasterEditorTable& shape, const CounterpartyTexts& texts, QWidget* parent)
    : TMasterEditor(shape, parent)
{
    setObjectName(QLatin1String(texts.objectName));
    setWindowTitle(texts.caption);
    auto edit = [this](const char* name) {
        auto* e = named(new QLineEdit(this), name);
        e->setMinimumWidth(220);
        return e;
    };
    Edit2 = edit("Edit2");
    Edit3 = edit("Edit3");
    Edit4 = edit("Edit4");
    Edit5 = edit("Edit5");
    Edit6 = edit("Edit6");
    Edit7 = edit("Edit7");
    Edit8 = edit("Edit8");
    Edit9 = edit("Edit9");
    Memo1 = named(new QPlainTextEdit(this), "Memo1");
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setFixedHeight(72);
    // Cuts the note back to NoteLength: a paste of 300 characters keeps the first 252 and puts the
    // cursor at the end. setPlainText fires this handler once more, and that second call finds the
    // text short enough.
    connect(Memo1, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = Memo1->toPlainText();
        if (t.size() > NoteLength) {
            Memo1->setPlainText(t.left(NoteLength));
            Memo1->moveCursor(QTextCursor::End);
        }
    });

    // The name and address columns come from the kind and the texts; the other columns are the
    // same in both tables.
    addField(Edit2, shape.kind->nameField);
    addField(Edit3, QStringLiteral("lxr"));
    addField(Edit4, texts.addressColumn);
    addField(Edit5, QStringLiteral("lxdh"));
    addField(Edit6, QStringLiteral("czhm"));
    addField(Edit7, QStringLiteral("khyh"));
    addField(Edit8, QStringLiteral("gszh"));
    addField(Edit9, QStringLiteral("gssh"));
    addField(Memo1, QStringLiteral("bzsm"));

    form_ = new QGridLayout;
    form_->setHorizontalSpacing(10);
    // Pair c takes grid columns 2c and 2c+1, so row(0, 1, ...) puts its label in column 2 and its
    // field in column 3.
    auto row = [this](int r, int c, const QString& caption, QWidget* w) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(w);  // a refusal of what the field holds names it
        form_->addWidget(label, r, c * 2, Qt::AlignRight | Qt::AlignVCenter);
        form_->addWidget(w, r, c * 2 + 1);
    };
    addCodeField(form_, 0, texts.codeLabel);
    row(0, 1, texts.nameLabel, Edit2);
    row(1, 0, QStringLiteral("联系人"), Edit3);
    row(1, 1, texts.addressLabel, Edit4);
    row(2, 0, QStringLiteral("联系电话"), Edit5);
    row(2, 1, QStringLiteral("传真号"), Edit6);
    row(3, 0, QStringLiteral("开户银行"), Edit7);
    row(3, 1, QStringLiteral("公司账号"), Edit8);
    row(4, 0, QStringLiteral("税号"), Edit9);
    form_->addWidget(new QLabel(QStringLiteral("备注说明"), this), 5, 0, Qt::AlignRight | Qt::AlignTop);
    // The note spans columns 1 to 3, under both pairs.
    form_->addWidget(Memo1, 5, 1, 1, 3);
    layOut(form_);
}
