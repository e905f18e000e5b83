#include "shell/qdlj.h"

Tqdljfm::Tqdljfm(QWidget* parent)
    : FolderChooser(parent, QStringLiteral("确定路径"), QStringLiteral("朗屿软件提示"))
{
    setObjectName(QStringLiteral("qdljfm"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
}
