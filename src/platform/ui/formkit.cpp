#include "platform/ui/formkit.h"

#include <QComboBox>
#include <QListView>
#include <QStyledItemDelegate>

namespace {
class RoomyRows : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        s.setHeight(qMax(s.height(), option.fontMetrics.height() + 8));
        return s;
    }
};
} // namespace

void roomyDropDown(QComboBox* box)
{
    box->setItemDelegate(new RoomyRows(box));
    if (auto* list = qobject_cast<QListView*>(box->view()))
        list->setSpacing(1);
}
