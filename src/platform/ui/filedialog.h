#pragma once
#include <QFileDialog>

// The file dialog of the imports, the exports and the prints to a file:
// Qt's own (the same on every desktop), in Chinese. Its list shows for each
// entry the size, the type (文件夹 for a folder) and the whole date and time
// it was changed ("2026-12-13 8:26:44"), in columns as wide as they need.
// A save dialog asks nothing about a file already there: Msg::saveFile does,
// about the name that will be written.
class FileDialog : public QFileDialog {
    Q_OBJECT
public:
    enum Purpose { OpenFile, SaveFile, ChooseFolder };
    FileDialog(Purpose purpose, QWidget* parent, const QString& caption, const QString& dir,
               const QString& filter = QString());
};
