#include "masterdata/masterimport.h"
#include "core/dbhouse.h"
#include "core/pinyin.h"
#include "masterdata/categoryfiling.h"
#include "platform/apppaths.h"
#include "platform/db/dberror.h"
#include "platform/ui/formkit.h"
#include "platform/ui/msg.h"
#include "platform/xls/xlsreader.h"

#include <QDesktopServices>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>
#include <optional>

int TMasterImport::execModal() { return Msg::exec(*this); }

TMasterImport::TMasterImport(const MasterImportMap& shape, QWidget* parent) : QDialog(parent), shape_(shape)
{
    setObjectName(QLatin1String(shape.objectName));
    setWindowTitle(shape.caption);
    Label15 = named(new QLabel(QStringLiteral("类别名称："), this), "Label15");
    labels.create(this);
    for (QLabel* l : {labels.nodeIndex, labels.parentIndex, labels.parentCaption})
        l->hide();
    Label2 = named(new QLabel(shape.linkCaption, this), "Label2");
    Label2->setCursor(Qt::PointingHandCursor);
    Label2->setStyleSheet(QStringLiteral("color: #0645ad; text-decoration: underline;"));
    Label2->installEventFilter(this);
    BitBtn1 = named(new QPushButton(shape.buttonCaption, this), "BitBtn1");
    BitBtn1->setAutoDefault(false);
    BitBtn1->setMinimumWidth(160);
    pg1 = named(new QProgressBar(this), "pg1");
    pg1->setRange(0, 1);
    pg1->setValue(0);
    pg1->setTextVisible(false);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(24, 18, 24, 8);
    auto* category = new QHBoxLayout;
    category->addWidget(Label15);
    category->addWidget(labels.nodeCaption, 1);
    v->addLayout(category);
    v->addSpacing(8);
    auto* row = new QHBoxLayout;
    row->addWidget(Label2);
    row->addStretch(1);
    row->addWidget(BitBtn1);
    v->addLayout(row);
    v->addSpacing(8);
    v->addWidget(pg1);
    setMinimumWidth(420);
    setFixedHeight(sizeHint().height());

    connect(BitBtn1, &QPushButton::clicked, this, &TMasterImport::BitBtn1Click);
}

QString TMasterImport::examplesFolder() { return AppPaths::programDir() + QStringLiteral("导入模板"); }

bool TMasterImport::eventFilter(QObject* o, QEvent* e)
{
    if (o == Label2 && e->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        Label2Click();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

void TMasterImport::Label2Click()
{
    if (!Msg::testMode())
        QDesktopServices::openUrl(QUrl::fromLocalFile(examplesFolder()));
}

void TMasterImport::BitBtn1Click()
{
    const QString file = Msg::openFileName(QStringLiteral("打开"), AppPaths::programDir(),
                                           QStringLiteral("Excel文件(*.xls);;所有文件(*.*)"));
    if (file.isEmpty())
        return;
    XlsReader xls;
    try {
        xls.open(file);
    } catch (const XlsError& e) {
        Msg::error(e.message() + QStringLiteral("\n没有导入任何数据。"));
        return;
    }
    if (!importFile(xls))
        return;
    if (shape_.refresh)
        ReopenQuiet(*shape_.refresh);
    Msg::show(QStringLiteral("导入成功"));
    pg1->setValue(0);
    accept();
}

bool TMasterImport::importFile(XlsReader& xls)
{
    const int last = xls.lastUsedRow();
    pg1->setRange(0, qMax(1, last));
    pg1->setValue(0);
    int sheetRow = 0;
    filing_.reset();
    try {
        Transaction t(dbhouse->adoconn);
        for (int r = 1; r <= last; ++r) {
            sheetRow = r;
            QStringList cells;
            for (int c = 0; c < shape_.columns.size(); ++c)
                cells << xls.text(r, c).trimmed();
            if (cells.value(0).isEmpty() || cells.value(1).isEmpty())
                continue;
            pg1->setValue(pg1->value() + 1);
            writeRow(cells);
        }
        t.commit();
    } catch (const std::exception& e) {
        pg1->setValue(0);
        Msg::error(QStringLiteral("第%1行导入失败：%2\n没有导入任何数据。").arg(sheetRow + 1).arg(QString::fromUtf8(e.what())));
        return false;
    }
    return true;
}

void TMasterImport::writeRow(const QStringList& cells)
{
    const MasterKind& k = *shape_.kind;
    Query& qcx = dbhouse->qcx.reopen(QStringLiteral("select count(*) as expr1001 from %1 where %2= :%2 ").arg(k.table, k.codeField),
                                     {{k.codeField, cells[0]}});
    const bool exists = qcx.field(QStringLiteral("expr1001")).asInteger() != 0;
    qcx.close();

    const QStringList data = shape_.columns.mid(1);  // all but the code
    Query& q = dbhouse->qin;
    if (exists) {
        QStringList sets;
        for (const QString& c : data)
            sets << QStringLiteral("%1= :%1").arg(c);
        sets << QStringLiteral("pyzjh= :pyzjh");
        q.setStatement(QStringLiteral("update %1 set %2 where %3= :%3").arg(k.table, sets.join(QLatin1Char(',')), k.codeField));
    } else {
        q.setStatement(QStringLiteral("insert into %1(%2,pyzjh,%3) values(:%4,:pyzjh,%5)")
                           .arg(k.table, shape_.columns.join(QLatin1Char(',')), CategoryFiling::columns(),
                                shape_.columns.join(QStringLiteral(",:")), CategoryFiling::parameters()));
        // Read once per import: every new row goes into the same category.
        if (!filing_)
            filing_ = CategoryFiling::of(labels, k.treeTable);
        filing_->bind(q);
    }
    for (int c = 0; c < shape_.columns.size(); ++c)
        q.param(shape_.columns[c]) = cellValue(c, cells.value(c));
    q.param(QStringLiteral("pyzjh")) = PinyinInitials(cells.value(1));
    q.execSQL();
}
