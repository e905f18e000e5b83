/*
 * Sets up the manual-backup folder chooser's title, object name and dialog window buttons.
 */
#include "shell/qdlj.h"

Tqdljfm::Tqdljfm(QWidget* parent)
    : FolderChooser(parent, QStringLiteral("确定路径"))
{
    setObjectName(QStringLiteral("qdljfm"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
}
