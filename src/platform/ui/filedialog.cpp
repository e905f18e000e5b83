#include "platform/ui/filedialog.h"
#include "platform/text/datetext.h"

#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QTreeView>

namespace {

enum Column { Name, Size, Type, Changed };

// The dialog's list as the clerk reads it: the platform's model says
// "Folder", and writes sizes and dates in the system's (English) words.
class ChineseEntries : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::DisplayRole) {
            const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
            const QModelIndex entry = mapToSource(index);
            if (files && index.column() == Type && files->isDir(entry))
                return QStringLiteral("文件夹");
            if (files && index.column() == Size && !files->isDir(entry))
                return QLocale().formattedDataSize(files->size(entry), 1, QLocale::DataSizeTraditionalFormat);
            if (files && index.column() == Changed)
                return DateText::dateTime(files->lastModified(entry));
        }
        return QIdentityProxyModel::data(index, role);
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section == Size)
            return QStringLiteral("大小");
        return QIdentityProxyModel::headerData(section, orientation, role);
    }
};

} // namespace

FileDialog::FileDialog(Purpose purpose, QWidget* parent, const QString& caption, const QString& dir,
                       const QString& filter)
    : QFileDialog(parent, caption, dir, filter)
{
    setOption(QFileDialog::DontUseNativeDialog);
    if (purpose == OpenFile) {
        setFileMode(QFileDialog::ExistingFile);
    } else if (purpose == SaveFile) {
        setAcceptMode(QFileDialog::AcceptSave);
        // The program asks about the name it will write, once that name is
        // complete (Msg::saveFile); the dialog would ask about the name typed.
        setOption(QFileDialog::DontConfirmOverwrite);
    } else {
        setFileMode(QFileDialog::Directory);
        setOption(QFileDialog::ShowDirsOnly);
    }
    setViewMode(QFileDialog::Detail);
    setProxyModel(new ChineseEntries(this));
    resize(900, 520);
    // The columns take the width of what they show once a folder is read.
    auto* view = findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* files = findChild<QFileSystemModel*>();
    if (!view || !files)
        return;
    connect(files, &QFileSystemModel::directoryLoaded, this, [view] {
        for (int c : {Size, Type, Changed})
            view->resizeColumnToContents(c);
    });
}
