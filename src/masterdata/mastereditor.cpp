/*
 * Implements the shared master-row editor. The constructor builds the common controls, and a
 * subclass binds its own with addField and arranges them with addCodeField and layOut. Callers run
 * prepareNew or prepareModify, optionally loadRow, then execModal. BitBtn1Click checks the code
 * and the name and lets the subclass fill defaults. It then updates the row if the code exists and
 * the user confirms, or inserts it into the chosen category. Both paths collect values from the
 * bindings, add pinyin initials unless pyzjh is bound, and reopen the refresh query.
 */
#include "masterdata/mastereditor.h"
#include "core/dbhouse.h"
#include "core/pinyin.h"
#include "windowkit/numkeyfilter.h"
#include "masterdata/data/masterrows.h"
#include "platform/db/dberror.h"
#include "platform/text/numbertext.h"
#include "platform/ui/enterkey.h"
#include "platform/ui/focusbutton.h"
#include "platform/ui/formkit.h"
#include "platform/ui/msg.h"
#include "platform/ui/taborder.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TMasterEditor::TMasterEditor(const MasterEditorTable& shape, QWidget* parent) : QDialog(parent), shape_(shape)
{
    Edit1 = named(new QLineEdit(this), "Edit1");
    SpeedButton1 = named(new QPushButton(QStringLiteral("自动生成编号"), this), "SpeedButton1");
    Label15 = named(new QLabel(QStringLiteral("类别名称："), this), "Label15");
    labels.create(this, QStringLiteral("请选择"));
    labels.nodeIndex->hide();
    labels.parentIndex->hide();
    labels.parentCaption->hide();
    ezdbh = named(new QLineEdit(this), "ezdbh");
    ezdbh->setReadOnly(true);
    ezdbh->hide();
    ini = named(new QPushButton(QStringLiteral("ini"), this), "ini");
    ini->hide();
    BitBtn1 = named(new QPushButton(QStringLiteral("保存"), this), "BitBtn1");
    BitBtn2 = named(new QPushButton(QStringLiteral("返回"), this), "BitBtn2");
    for (QPushButton* b : {SpeedButton1, ini, BitBtn1, BitBtn2})
        b->setAutoDefault(false);

    // ezdbh is bound first, to the kind's auto-code column, so a generated code is saved with the
    // row and ini clears it along with the other bindings.
    addField(ezdbh, shape_.kind->autoCodeField);
    connect(ini, &QPushButton::clicked, this, &TMasterEditor::iniClick);
    connect(SpeedButton1, &QPushButton::clicked, this, &TMasterEditor::SpeedButton1Click);
    // Exceptions from the save are caught and shown here, including the DbError that value()
    // throws for a non-numeric entry; accept() is then never reached, so the dialog stays open.
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        try {
            BitBtn1Click();
        } catch (const std::exception& e) {
            Msg::showException(e);
        }
    });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    TabInReadingOrder(this);
    EnterMovesOn(this, BitBtn1);
}

int TMasterEditor::execModal() { return Msg::exec(*this); }

void TMasterEditor::addCodeField(QGridLayout* form, int row, const QString& label)
{
    auto* code = new QHBoxLayout;
    code->setSpacing(4);  // the grid's uneven spacings give a nested row none
    code->addWidget(Edit1, 1);
    code->addWidget(SpeedButton1);
    form->addWidget(new QLabel(label, this), row, 0, Qt::AlignRight | Qt::AlignVCenter);
    form->addLayout(code, row, 1);
}

void TMasterEditor::layOut(QLayout* body)
{
    auto* v = new QVBoxLayout(this);
    v->setSizeConstraint(QLayout::SetFixedSize);
    v->setContentsMargins(20, 16, 20, 12);
    auto* category = new QHBoxLayout;
    category->addWidget(Label15);
    category->addWidget(labels.nodeCaption, 1);
    v->addLayout(category);
    v->addLayout(body);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    buttons->addStretch(1);
    v->addLayout(buttons);
}

TMasterEditor::Binding& TMasterEditor::addField(QWidget* control, const QString& column, bool number, bool loaded)
{
    fields_.push_back({control, column, number, loaded});
    // Only line edits bound as numbers get the key filter; a number bound to another control type
    // is checked only when saved.
    if (auto* edit = qobject_cast<QLineEdit*>(control); edit && number)
        InstallNumKeyFilter(edit);
    // The control bound to the name column is the one tested for emptiness and fed to
    // PinyinInitials; a later binding to the same column replaces it.
    if (column == shape_.kind->nameField)
        nameControl_ = control;
    return fields_.back();
}

QString TMasterEditor::text(const QWidget* control) const
{
    if (auto* e = qobject_cast<const QLineEdit*>(control))
        return e->text();
    if (auto* m = qobject_cast<const QPlainTextEdit*>(control))
        return m->toPlainText();
    if (auto* c = qobject_cast<const QComboBox*>(control))
        return c->currentText();
    return QString();
}

void TMasterEditor::setText(QWidget* control, const QString& text) const
{
    if (auto* e = qobject_cast<QLineEdit*>(control))
        e->setText(text);
    else if (auto* m = qobject_cast<QPlainTextEdit*>(control))
        m->setPlainText(text);
    else if (auto* c = qobject_cast<QComboBox*>(control))
        c->setCurrentText(text);
}

void TMasterEditor::prepareNew(const CategoryLabels& chosen)
{
    // Clicking ini runs iniClick through the connection, a subclass override included, so both
    // preparations start from empty fields.
    ini->click();
    Edit1->setReadOnly(false);
    SpeedButton1->setEnabled(true);
    labels.copyFrom(chosen);
}

void TMasterEditor::prepareModify()
{
    ini->click();
    Edit1->setReadOnly(true);
    SpeedButton1->setEnabled(false);
    Label15->hide();
    labels.setVisible(false);
}

void TMasterEditor::loadRow(Query& q)
{
    Edit1->setText(q.field(shape_.kind->codeField).asString());
    // Fields bound with loaded false, or whose column the query lacks, keep their current text.
    for (const Binding& b : fields_)
        if (b.loaded && q.hasField(b.column))
            setText(b.control, q.field(b.column).asString());
}

void TMasterEditor::iniClick()
{
    Edit1->clear();
    for (const Binding& b : fields_)
        setText(b.control, QString());
}

void TMasterEditor::SpeedButton1Click()
{
    // Without a newCode function the button empties both Edit1 and ezdbh.
    const QString code = shape_.newCode ? shape_.newCode() : QString();
    Edit1->setText(code);
    ezdbh->setText(code);
}

QVariant TMasterEditor::value(const Binding& b) const
{
    const QString t = text(b.control);
    if (!b.number)
        return t;
    if (const auto v = NumberText::read(t))
        return *v;
    // Named as its label names it ("进货价“1000000000000”超出了…").
    QString caption;
    // The last label whose buddy is the control gives the caption; with no buddy label the caption
    // stays empty.
    for (const QLabel* label : findChildren<QLabel*>())
        if (label->buddy() == b.control)
            caption = label->text().remove(QStringLiteral("：")).trimmed();
    throw DbError(ConversionError::notANumber(caption, t));
}

bool TMasterEditor::computesInitials() const
{
    // A binding to pyzjh means the window edits the initials itself, so values() must not
    // overwrite them.
    for (const Binding& b : fields_)
        if (b.column == QLatin1String("pyzjh"))
            return false;
    return true;
}

QVariantMap TMasterEditor::values(bool inserting) const
{
    QVariantMap v;
    for (const Binding& b : fields_)
        if (writes(b, inserting))
            v.insert(b.column, value(b));
    if (computesInitials())
        v.insert(QStringLiteral("pyzjh"), PinyinInitials(nameControl_ ? text(nameControl_) : QString()));
    return v;
}

void TMasterEditor::BitBtn1Click()
{
    if (Edit1->text().trimmed().isEmpty()) {
        Msg::show(shape_.codeEmpty);
        return;
    }
    if (nameControl_ && text(nameControl_).trimmed().isEmpty()) {
        Msg::show(shape_.nameEmpty);
        return;
    }
    beforeSave();
    // The trimmed code is used both for the check and for the write, so spaces around the code in
    // Edit1 never reach the table.
    if (MasterRowExists(*shape_.kind, Edit1->text().trimmed())) {
        if (!Msg::confirmDestructive(shape_.sameCodeQuestion))
            return;
        update();
    } else {
        insert();
    }
}

void TMasterEditor::update()
{
    // afterWrite(false) runs inside the write through the callback; the refresh, the message and
    // accept() come only if the write does not throw.
    UpdateMasterRow(*shape_.kind, Edit1->text().trimmed(), values(false), [this] { afterWrite(false); });
    if (shape_.refresh)
        ReopenQuiet(*shape_.refresh);
    Msg::show(QStringLiteral("修改成功！"));
    accept();
}

void TMasterEditor::insert()
{
    const MasterKind& k = *shape_.kind;
    const CategoryFiling filing = CategoryFiling::of(labels.choice(), k.treeTable);
    InsertMasterRow(k, Edit1->text().trimmed(), values(true), filing, [this] { afterWrite(true); });
    if (shape_.refresh)
        ReopenQuiet(*shape_.refresh);
    // The reset clears Edit1 and the bound fields but not the category labels, so the next row
    // goes to the same category.
    ini->click();
    FocusField(Edit1);  // the next row of the category starts at its code
    Msg::show(QStringLiteral("新增成功！"));
}
