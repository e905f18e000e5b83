/*
 * Builds the dialog that attaches a file to a document: a read-only document number, the name the
 * file is stored under, a description box and a hidden edit for the full path. BitBtn1Click fills
 * the hidden path and the name, and the text-changed handler keeps the description within
 * MaxNoteLength. The buttons end the dialog through done(), so exec() returns that code and the
 * caller then reads epath, Edit2 and Memo1.
 */
#include "masterdata/xzddwj.h"
#include "windowkit/dialogkit.h"
#include "platform/ui/formkit.h"
#include "platform/ui/msg.h"
#include "platform/ui/taborder.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

TFormxzddwj* Formxzddwj = nullptr;

// Takes everything from the last dot on: "report.v2.doc" gives ".doc", "README" gives an empty
// string, and ".profile" gives the whole name.
QString FileExtension(const QString& fileName)
{
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : fileName.mid(dot);
}

TFormxzddwj::TFormxzddwj(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("Formxzddwj"));
    setWindowTitle(QStringLiteral("选择文件"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    Label1 = named(new QLabel(QStringLiteral("订单号"), this), "Label1");
    Edit1 = named(new QLineEdit(this), "Edit1");
    Edit1->setReadOnly(true);
    Edit2 = named(new QLineEdit(this), "Edit2");
    BitBtn1 = named(new QPushButton(QStringLiteral("选择文件"), this), "BitBtn1");
    Memo1 = named(new QPlainTextEdit(this), "Memo1");
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    BitBtn2 = named(new QPushButton(QStringLiteral("确定"), this), "BitBtn2");
    BitBtn3 = named(new QPushButton(QStringLiteral("取消"), this), "BitBtn3");
    epath = named(new QLineEdit(this), "epath");
    epath->setReadOnly(true);
    epath->hide();

    auto* g = new QGridLayout;
    g->addWidget(Label1, 0, 0);
    g->addWidget(Edit1, 0, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("文件名"), this), 1, 0);
    g->addWidget(Edit2, 1, 1);
    g->addWidget(BitBtn1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("文件说明"), this), 2, 0, Qt::AlignTop);
    g->addWidget(Memo1, 2, 1, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn2);
    buttons->addSpacing(30);
    buttons->addWidget(BitBtn3);
    buttons->addStretch();
    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addLayout(buttons);
    NoDefaultButtons(this);
    setFixedSize(460, 260);

    connect(BitBtn1, &QPushButton::clicked, this, &TFormxzddwj::BitBtn1Click);
    // done() ends the modal loop, and the code passed here is what exec() returns to the caller.
    connect(BitBtn2, &QPushButton::clicked, this, [this] { done(6); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { done(7); });
    // Cutting the text emits textChanged again, but the second call finds the text at
    // MaxNoteLength and returns, so this does not loop.
    connect(Memo1, &QPlainTextEdit::textChanged, this, [this] {
        // A plain text box has no length limit of its own.
        const QString text = Memo1->toPlainText();
        if (text.size() <= MaxNoteLength)
            return;
        Memo1->setPlainText(text.left(MaxNoteLength));
        // setPlainText puts the cursor back at the start, so it is moved to the end where the
        // operator was typing.
        Memo1->moveCursor(QTextCursor::End);
    });
    TabInReadingOrder(this);
}

void TFormxzddwj::BitBtn1Click()
{
    const QString path = Msg::openFileName(QStringLiteral("请选择需要需要上传的文件"), QString(), QString());
    // An empty path means the file dialog was cancelled, and epath and Edit2 keep what they held.
    if (path.isEmpty())
        return;
    epath->setText(path);
    const QString name = QFileInfo(path).fileName();
    // Only the last extension is cut off: "a.b.txt" has the 4-character extension ".txt", so 7 - 4
    // leaves "a.b".
    Edit2->setText(name.left(name.size() - FileExtension(name).size()));
}
