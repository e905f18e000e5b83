/*
 * Extends the exit-backup folder chooser with a red bold hint line placed in grid row 2 across
 * three columns.
 */
#include "shell/qdlj2.h"

#include "platform/ui/formkit.h"

#include <QGridLayout>
#include <QLabel>

TFormqdlj2::TFormqdlj2(QWidget* parent)
    : FolderChooser(parent, QStringLiteral("自动备份路径选择"))
{
    setObjectName(QStringLiteral("Formqdlj2"));
    Label1 = named(new QLabel(QStringLiteral("提示：双击左上边的列表可以选择备份路径！"), this), "Label1");
    Label1->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    // The hint is laid out only when the base class built a grid layout.
    if (auto* g = qobject_cast<QGridLayout*>(layout()))
        g->addWidget(Label1, 2, 0, 1, 3);
}
