#pragma once
#include "shell/folderchooser.h"

class QLabel;

// The folder chooser of the automatic backup at exit ("自动备份路径选择").
class TFormqdlj2 : public FolderChooser {
    Q_OBJECT
public:
    explicit TFormqdlj2(QWidget* parent = nullptr);

private:
    QLabel* Label1;
};
