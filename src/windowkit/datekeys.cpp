#include "windowkit/datekeys.h"
#include "windowkit/pasterule.h"
#include "windowkit/typedkeys.h"

#include "platform/text/datetext.h"
#include "platform/text/numbertext.h"
#include "platform/ui/focusbutton.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <optional>

namespace {

// The keys a date field reads from typed text; nothing when a character is
// none of them.
std::optional<QString> typedDateKeys(const QString& text)
{
    const QString keys = NumberText::typedKeys(text);
    for (QChar c : keys)
        if (!((c >= u'0' && c <= u'9') || c == u'-' || c == u'/' || c == u'.'))
            return std::nullopt;
    return keys;
}

// The date selected as the field gets the focus from the keys or a window
// coming back to the front (a click selects it through SelectWholeOnClick).
class SelectOnFocus : public QObject {
public:
    explicit SelectOnFocus(QLineEdit* edit) : QObject(edit), edit_(edit) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn && static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason)
            edit_->selectAll();
        return false;
    }

private:
    QLineEdit* edit_;
};

} // namespace

QString PastedDateText(const QString& text)
{
    const QDate d = DateText::parseDate(NumberText::typedKeys(text).trimmed());
    return d.isValid() ? DateText::date(d) : QString();
}

void InstallDateKeys(QLineEdit* edit)
{
    edit->installEventFilter(new SelectOnFocus(edit));
    InstallTypedKeys(edit, typedDateKeys);
    InstallPasteRule(edit, {PastedDateText, QStringLiteral("粘贴的“%1”不是日期，没有粘贴。")});
    SelectWholeOnClick(edit);
}
