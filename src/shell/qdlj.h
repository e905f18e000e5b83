#pragma once
#include "shell/folderchooser.h"

// The folder chooser of a manual backup ("确定路径").
class Tqdljfm : public FolderChooser {
    Q_OBJECT
public:
    explicit Tqdljfm(QWidget* parent = nullptr);
};
