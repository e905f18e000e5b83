/*
 * Builds the goods editor on top of TMasterEditor. goodsEditor() gives the base class the master
 * kind, the query to refresh and its messages, and addField binds each visible and hidden control
 * to a column of the goods row. The base loads and saves through those bindings, while the
 * overrides here set defaults, convert the box count and production date, and decide which
 * shelf-life columns are written. The picture is kept apart from the row in picture_ and
 * pictureJpeg_: loadRow reads it from dd_sptpb, the two picture buttons replace it, and afterWrite
 * stores it. loadRow sets loadedFromRow_ and iniClick clears it, and writes() depends on that
 * flag.
 */
#include "masterdata/xzsp.h"
#include "windowkit/brdateform.h"
#include "core/dbhouse.h"
#include "core/docnumbers.h"
#include "core/lookuplists.h"
#include "masterdata/data/masterrows.h"
#include "core/pinyin.h"
#include "core/sharedglobals.h"
#include "windowkit/heldmodal.h"
#include "masterdata/picturefiles.h"
#include "masterdata/xpp.h"
#include "platform/db/dberror.h"
#include "platform/image/jpeg.h"
#include "platform/text/datetext.h"
#include "platform/ui/formkit.h"
#include "platform/ui/msg.h"

#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

TFormxzsp* Formxzsp = nullptr;

namespace {
const QString Manufacturers = QStringLiteral("生产厂家");
const QString ApprovalNumbers = QStringLiteral("批准文号");

// Gives the base class the goods master, the query refreshed after a save, the messages for an
// empty code or name and for an existing code, and the generator for new goods codes.
MasterEditorTable goodsEditor()
{
    MasterEditorTable s;
    s.kind = &GoodsMaster;
    s.refresh = &dbhouse->qspcx;
    s.codeEmpty = QStringLiteral("商品编号不能为空！");
    s.nameEmpty = QStringLiteral("商品名称不能为空！");
    s.sameCodeQuestion = QStringLiteral("存在相同的商品编号，您确定要更新原来的记录吗？");
    s.newCode = NewGoodsCode;
    return s;
}

// Keys other than these are dropped while typing.
void acceptOnly(QLineEdit* edit, const char* pattern)
{
    // The validator owns the regular expression and is parented to the edit. It limits which
    // characters can appear, not how they are arranged.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QLatin1String(pattern)), edit));
}

void setDefault(QLineEdit* edit, const QString& text)
{
    if (edit->text().trimmed().isEmpty())
        edit->setText(text);
}
} // namespace

TFormxzsp::TFormxzsp(QWidget* parent) : TMasterEditor(goodsEditor(), parent)
{
    setObjectName(QStringLiteral("Formxzsp"));
    setWindowTitle(QStringLiteral("编辑商品"));
    auto edit = [this](const char* name, QWidget* parent) {
        auto* e = named(new QLineEdit(parent), name);
        e->setMinimumWidth(200);
        return e;
    };
    auto combo = [](const char* name, QWidget* parent, bool editable, int rows) {
        auto* c = named(new QComboBox(parent), name);
        c->setEditable(editable);
        c->setMaxVisibleItems(rows);
        if (editable)
            c->setCompleter(nullptr);  // no auto-completion
        return c;
    };
    Edit2 = edit("Edit2", this);
    Edit3 = edit("Edit3", this);
    ComboBox1 = combo("ComboBox1", this, true, 16);
    Edit4 = edit("Edit4", this);
    Edit5 = edit("Edit5", this);
    Memo1 = named(new QPlainTextEdit(this), "Memo1");
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setFixedHeight(72);
    Edit14 = edit("Edit14", this);

    GroupBox1 = named(new QGroupBox(QStringLiteral("图片"), this), "GroupBox1");
    Image1 = named(new QLabel(GroupBox1), "Image1");
    Image1->setFixedSize(220, 190);
    Image1->setScaledContents(true);  // stretched
    Image1->setFrameShape(QFrame::StyledPanel);
    BitBtn8 = named(new QPushButton(QStringLiteral("拍照"), GroupBox1), "BitBtn8");
    BitBtn4 = named(new QPushButton(QStringLiteral("选择照片"), GroupBox1), "BitBtn4");

    // The fields the operator does not see keep their values and defaults.
    auto* hidden = named(new QWidget(this), "Panel1");
    hidden->hide();
    auto* hiddenForm = new QGridLayout(hidden);
    int hiddenRow = 0;
    auto hiddenField = [&](const QString& caption, QWidget* w) {
        auto* label = new QLabel(caption, hidden);
        label->setBuddy(w);  // a refusal of what the field holds names it
        hiddenForm->addWidget(label, hiddenRow, 0);
        hiddenForm->addWidget(w, hiddenRow++, 1);
    };
    Edit6 = edit("Edit6", hidden);
    BitBtn3 = named(new QPushButton(QStringLiteral(">>>"), hidden), "BitBtn3");
    BitBtn3->hide();
    ComboBox2 = combo("ComboBox2", hidden, true, 20);
    ComboBox3 = combo("ComboBox3", hidden, false, 8);
    // This combo cannot be edited, so only these five texts can be chosen, and index -1 leaves
    // none selected.
    ComboBox3->addItems({QStringLiteral("天"), QStringLiteral("月"), QStringLiteral("年"), QStringLiteral("不填"), QString()});
    ComboBox3->setCurrentIndex(-1);
    Edit7 = edit("Edit7", hidden);
    Edit8 = edit("Edit8", hidden);
    Edit9 = edit("Edit9", hidden);
    Edit10 = edit("Edit10", hidden);
    Edit11 = edit("Edit11", hidden);
    cbpzwh = combo("cbpzwh", hidden, true, 16);
    cbcd = combo("cbcd", hidden, true, 16);
    Edit12 = edit("Edit12", hidden);
    Edit13 = edit("Edit13", hidden);
    hiddenField(QStringLiteral("生产日期"), Edit6);
    hiddenForm->addWidget(BitBtn3, 0, 2);
    hiddenField(QStringLiteral("保质期"), ComboBox2);
    hiddenField(QStringLiteral("保质单位"), ComboBox3);
    hiddenField(QStringLiteral("每箱数量"), Edit7);
    hiddenField(QStringLiteral("每箱销售批发价"), Edit8);
    hiddenField(QStringLiteral("每箱进货单价"), Edit9);
    hiddenField(QStringLiteral("单个零售销售价"), Edit10);
    hiddenField(QStringLiteral("每箱零售销售价"), Edit11);
    hiddenField(QStringLiteral("批准文号"), cbpzwh);
    hiddenField(QStringLiteral("生产厂家"), cbcd);
    hiddenField(QStringLiteral("税率"), Edit12);
    hiddenForm->addWidget(new QLabel(QStringLiteral("(%)"), hidden), hiddenRow - 1, 2);
    hiddenField(QStringLiteral("会员单价"), Edit13);

    // Edit7 takes digits only. Edit8 also takes a minus sign and a dot. The shelf-life combo takes
    // only the digits 1 to 9.
    acceptOnly(Edit7, "[0-9]*");
    acceptOnly(Edit8, "[-.0-9]*");
    ComboBox2->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[1-9]*")), ComboBox2));

    // The name comes before the initials, so a loaded row's own initials win.
    addField(Edit2, QStringLiteral("spmc"));
    addField(Edit3, QStringLiteral("xhgg"));
    addField(ComboBox1, QStringLiteral("dw"));
    addField(Edit4, QStringLiteral("jhdj"), true);
    addField(Edit5, QStringLiteral("xsdj"), true);
    addField(Memo1, QStringLiteral("bzsm"));
    addField(Edit7, QStringLiteral("zxs"));
    addField(Edit8, QStringLiteral("zxdj"), true);
    addField(Edit6, QStringLiteral("scrq"), false, false);
    addField(ComboBox2, QStringLiteral("qx"), true);
    addField(ComboBox3, QStringLiteral("qxdw"), false, false);
    addField(Edit9, QStringLiteral("zxjhdj"), true);
    addField(Edit10, QStringLiteral("dglsdj"), true);
    addField(Edit11, QStringLiteral("zxlsdj"), true);
    addField(cbpzwh, QStringLiteral("pzwh"));
    addField(cbcd, QStringLiteral("cd"));
    addField(Edit12, QStringLiteral("slz"), true);
    addField(Edit13, QStringLiteral("fydj"), true);
    addField(Edit14, QStringLiteral("pyzjh"));

    connect(Edit2, &QLineEdit::textChanged, this, &TFormxzsp::Edit2Change);
    connect(BitBtn3, &QPushButton::clicked, this, &TFormxzsp::BitBtn3Click);
    // Wraps a picture handler so that any std::exception it throws is shown with
    // Msg::showException and does not escape the Qt slot.
    auto guarded = [this](void (TFormxzsp::*handler)()) {
        return [this, handler] {
            try {
                (this->*handler)();
            } catch (const std::exception& e) {
                Msg::showException(e);
            }
        };
    };
    connect(BitBtn4, &QPushButton::clicked, this, guarded(&TFormxzsp::BitBtn4Click));
    connect(BitBtn8, &QPushButton::clicked, this, guarded(&TFormxzsp::BitBtn8Click));
    // eventFilter uses this to show and hide the ">>>" button as Edit6 gains and loses the focus.
    Edit6->installEventFilter(this);
    // These buttons are not auto-default, so pressing Enter in a field does not press them.
    for (QPushButton* b : {BitBtn3, BitBtn4, BitBtn8})
        b->setAutoDefault(false);

    // Layout.
    auto* form = new QGridLayout;
    form->setHorizontalSpacing(10);
    int r = 0;
    auto row = [&](const QString& caption, QWidget* w) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(w);  // a refusal of what the field holds names it
        form->addWidget(label, r, 0, Qt::AlignRight | Qt::AlignVCenter);
        form->addWidget(w, r++, 1);
    };
    // The code field from the base class takes the first row, and the counter moves past it.
    addCodeField(form, r++, QStringLiteral("商品编号"));
    row(QStringLiteral("商品名称"), Edit2);
    row(QStringLiteral("型号规格"), Edit3);
    row(QStringLiteral("单位"), ComboBox1);
    row(QStringLiteral("进货价"), Edit4);
    row(QStringLiteral("销售价"), Edit5);
    row(QStringLiteral("拼音助记符"), Edit14);
    form->addWidget(new QLabel(QStringLiteral("备注"), this), r, 0, Qt::AlignRight | Qt::AlignTop);
    form->addWidget(Memo1, r++, 1);

    auto* pictureBox = new QVBoxLayout(GroupBox1);
    pictureBox->addWidget(Image1, 0, Qt::AlignHCenter);
    auto* pictureButtons = new QHBoxLayout;
    pictureButtons->addWidget(BitBtn8);
    pictureButtons->addWidget(BitBtn4);
    pictureBox->addLayout(pictureButtons);

    auto* body = new QHBoxLayout;
    body->setSpacing(16);
    body->addLayout(form);
    body->addWidget(GroupBox1, 0, Qt::AlignTop);
    // layOut comes from the base class and places this body in the editor.
    layOut(body);
}

// Loads the box's list from the lookup entries of kind, then sets index -1 so no entry is
// preselected.
void TFormxzsp::fillList(QComboBox* box, const QString& kind)
{
    box->clear();
    box->addItems(LookupEntries(kind));
    box->setCurrentIndex(-1);
}

// Resets the editor for a new goods item: the production date becomes today, the four lists are
// reloaded, and the picture is dropped so a save stores none. Clearing loadedFromRow_ makes
// writes() treat the next save as one not loaded from a row.
void TFormxzsp::iniClick()
{
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5, ezdbh, Edit7, Edit8, Edit9, Edit10, Edit11, Edit13, Edit14})
        e->clear();
    Memo1->clear();
    Edit6->setText(DateText::today());
    fillList(ComboBox1, QStringLiteral("商品单位"));
    fillList(ComboBox2, QStringLiteral("保质期"));
    fillList(cbpzwh, ApprovalNumbers);
    fillList(cbcd, Manufacturers);
    clearPicture();
    loadedFromRow_ = false;
}

void TFormxzsp::loadRow(Query& q)
{
    TMasterEditor::loadRow(q);
    // Every field bound as a number, and the box count, shows "0" when the row left it empty; for
    // example, a null jhdj shows as "0".
    for (const Binding& b : fields())
        if ((b.number || b.control == Edit7) && text(b.control).isEmpty())
            setText(b.control, QStringLiteral("0"));
    // A null scrq leaves the date empty; any other value is shown in DateText's date format.
    Edit6->setText(q.field(QStringLiteral("scrq")).isNull() ? QString()
                                                             : DateText::date(q.field(QStringLiteral("scrq")).asDate()));
    // findText returns -1 for a text that is not in the list, and that clears the unit.
    ComboBox3->setCurrentIndex(ComboBox3->findText(q.field(QStringLiteral("qxdw")).asString()));
    loadedFromRow_ = true;

    // The stored picture; one that cannot be read leaves the editor without.
    clearPicture();
    // qtp is a shared query, so it is closed after both a success and a failure.
    Query& tp = dbhouse->qtp;
    try {
        tp.reopen(QStringLiteral("select * from dd_sptpb where spbh= :spbh "), {{QStringLiteral("spbh"), Edit1->text()}});
        if (!tp.isEmpty())
            setPicture(tp.field(QStringLiteral("tp")).asBytes());
    } catch (const std::exception&) {
        clearPicture();
    }
    tp.close();
}

void TFormxzsp::Edit2Change()
{
    // Every change to the name rewrites the initials, so initials typed by hand last only until
    // the name is edited again.
    Edit14->setText(Edit2->text().isEmpty() ? QString() : PinyinInitials(Edit2->text()));
}

bool TFormxzsp::eventFilter(QObject* o, QEvent* e)
{
    // The ">>>" button shows while the production date has the focus.
    if (o == Edit6 && e->type() == QEvent::FocusIn)
        BitBtn3->show();
    else if (o == Edit6 && e->type() == QEvent::FocusOut && !BitBtn3->hasFocus())
        BitBtn3->hide();
    // The event is not consumed here, and the base class's result is returned.
    return TMasterEditor::eventFilter(o, e);
}

void TFormxzsp::BitBtn3Click()
{
    // The focus moves on to the shelf life only when PickDate reports a date was picked, and the
    // button is hidden either way.
    if (PickDate(this, Edit6))
        ComboBox2->setFocus();
    BitBtn3->hide();
}

// The image is decoded before anything is assigned, so a decode that throws leaves the previous
// picture and its JPEG untouched. The bytes are stored exactly as given.
void TFormxzsp::setPicture(const QByteArray& jpeg)
{
    const QImage image = Jpeg::decode(jpeg);
    picture_ = image;
    pictureJpeg_ = jpeg;
    Image1->setPixmap(QPixmap::fromImage(image));
}

// Emptying pictureJpeg_ makes hasPicture() false, so afterWrite stores nothing.
void TFormxzsp::clearPicture()
{
    picture_ = QImage();
    pictureJpeg_.clear();
    Image1->clear();
}

// Any picture file is converted to JPEG first. When the working file cannot be written, ImageError
// is thrown before setPicture runs, so the picture shown before stays.
void TFormxzsp::loadPictureFile(const QString& path)
{
    const QByteArray jpeg = Jpeg::encode(LoadPictureFile(path));
    // The prepared picture is kept as a working file, as the camera's is.
    PictureTempFile = PictureFiles::prepared();
    try {
        FileWrite::replace(PictureTempFile, jpeg);
    } catch (const FileWrite::Error& e) {
        throw ImageError(QStringLiteral("图片文件没有写成！\n") + e.message());
    }
    setPicture(jpeg);
}

void TFormxzsp::BitBtn4Click()
{
    const QString file = Msg::openFileName(
        QStringLiteral("导入照片窗口"), QString(),
        QStringLiteral("所有图片 (*.jpg *.jpeg *.bmp *.png);;JPEG 图片 (*.jpg);;JPEG 图片 (*.jpeg);;"
                       "位图 (*.bmp);;PNG 图片 (*.png)"));
    if (file.isEmpty())
        return;
    // PictureSourceFile is set to the chosen file before it is converted.
    PictureSourceFile = file;
    loadPictureFile(file);
}

void TFormxzsp::BitBtn8Click()
{
    TFormxpp camera(this);
    // Any result other than 6 from the camera dialog leaves the picture as it was.
    if (ExecHeld(Formxpp, camera) != 6)
        return;
    // The camera writes its photo as JPEG: stored as it is.
    QFile photo(PictureFiles::photo());
    // A photo that cannot be opened throws ImageError, and the guarded wrapper shows it.
    if (!photo.open(QIODevice::ReadOnly))
        throw ImageError(QStringLiteral("无法读取文件 %1").arg(photo.fileName()));
    setPicture(photo.readAll());
}

// Fills empty fields before the row is written. Edit10 gets its default before Edit13 copies it,
// so with both empty the two become "0", and with Edit10 at "12.5" and Edit13 empty, Edit13
// becomes "12.5".
void TFormxzsp::beforeSave()
{
    if (ComboBox2->currentText().trimmed().isEmpty())
        ComboBox2->setEditText(QStringLiteral("0"));
    setDefault(Edit8, QStringLiteral("0"));
    setDefault(Edit4, QStringLiteral("0"));
    setDefault(Edit5, QStringLiteral("0"));
    // A box holds at least one piece: stock in pieces is divided by it.
    if (Edit7->text().trimmed().toInt() == 0)
        Edit7->setText(QStringLiteral("1"));
    setDefault(Edit9, QStringLiteral("0"));
    setDefault(Edit10, QStringLiteral("0"));
    setDefault(Edit11, QStringLiteral("0"));
    setDefault(Edit12, QStringLiteral("0"));
    setDefault(Edit13, Edit10->text());
}

// Converts the two fields the base class cannot convert. The box count becomes an int and the
// production date a QDate, and any other binding goes to the base class.
QVariant TFormxzsp::value(const Binding& b) const
{
    if (b.control == Edit7) {
        bool ok = false;
        // Text that is not a whole number stops the save with a DbError that quotes the text.
        const int pieces = Edit7->text().trimmed().toInt(&ok);
        if (!ok)
            throw DbError(QStringLiteral("“%1”不是有效的整数").arg(Edit7->text()));
        return pieces;
    }
    if (b.control == Edit6) {
        const QString t = Edit6->text().trimmed();
        // An empty date is written as a null value, not as an error.
        if (t.isEmpty())
            return QVariant();
        const QDate d = DateText::parseDate(t);
        if (!d.isValid())
            throw DbError(QStringLiteral("“%1”不是有效的日期").arg(t));
        return d;
    }
    return TMasterEditor::value(b);
}

bool TFormxzsp::writes(const Binding& b, bool inserting) const
{
    // New goods have no production date yet. An update writes the
    // production date and shelf life only as they were loaded from the row:
    // a new goods item typed with an existing code keeps the stored ones.
    if (b.control == Edit6)
        return !inserting && loadedFromRow_;
    // An insert always writes the shelf life. An update writes it only after loadRow, so a new
    // item saved under an existing code keeps the stored shelf life.
    if (b.control == ComboBox2 || b.control == ComboBox3)
        return inserting || loadedFromRow_;
    return true;
}

// Runs after both inserts and updates. The picture is stored under the trimmed code, and only when
// there is one.
void TFormxzsp::afterWrite(bool inserted)
{
    if (hasPicture())
        StoreGoodsPicture(Edit1->text().trimmed(), pictureJpeg_);
    // Learned with the goods, inside the same save: a save that stops
    // learns nothing.
    LearnLookupEntry(Manufacturers, cbcd->currentText());
    LearnLookupEntry(ApprovalNumbers, cbpzwh->currentText());
}

int TFormxzsp::execModal() { return ExecHeld(Formxzsp, *this); }
