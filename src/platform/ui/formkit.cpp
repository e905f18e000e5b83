/*
 * Helpers for form fields: roomier drop-down rows for combo boxes, and labels tied to their fields
 * as buddies so that a field's name can be read back from the label beside it.
 */
#include "platform/ui/formkit.h"

#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QStyledItemDelegate>

namespace {
class RoomyRows : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        // A row is never lower than the font's height plus 8 pixels.
        s.setHeight(qMax(s.height(), option.fontMetrics.height() + 8));
        return s;
    }
};
} // namespace

void roomyDropDown(QComboBox* box)
{
    box->setItemDelegate(new RoomyRows(box));
    // Only a list view takes a spacing; another kind of view is left as it is.
    if (auto* list = qobject_cast<QListView*>(box->view()))
        list->setSpacing(1);
}

QLabel* FieldLabelFor(QWidget* field, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setBuddy(field);
    return label;
}

QString FieldLabel(const QWidget* field)
{
    if (!field)
        return {};
    // The first label in the field's window whose buddy is the field names it.
    for (const QLabel* label : field->window()->findChildren<QLabel*>())
        if (label->buddy() == field) {
            QString text = label->text().trimmed();
            // Both the ASCII colon and the full-width colon are stripped, repeatedly: "Code ："
            // trims, chops and trims again to "Code".
            while (text.endsWith(QLatin1Char(':')) || text.endsWith(QChar(0xff1a)))
                text.chop(1);
            return text.trimmed();
        }
    return {};
}
