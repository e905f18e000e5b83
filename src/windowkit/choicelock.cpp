#include "windowkit/choicelock.h"
#include "platform/ui/msg.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QString>

namespace {

// Whether the key would choose another entry or open the list.
bool choosingKey(const QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_F4:
    case Qt::Key_Space:
    case Qt::Key_Select:
        return true;
    default:
        break;
    }
    // A letter typed into a closed list chooses the entry it begins.
    const QString text = e->text();
    return !text.isEmpty() && text.at(0).isPrint() && !(e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
}

class ChoiceLock : public QObject {
public:
    ChoiceLock(QComboBox* box, std::function<QString()> reason) : QObject(box), reason_(std::move(reason))
    {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        bool choosing = false;
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            choosing = true;
            break;
        case QEvent::KeyPress:
            choosing = choosingKey(static_cast<QKeyEvent*>(e));
            break;
        default:
            break;
        }
        if (!choosing)
            return QObject::eventFilter(watched, e);
        const QString why = reason_();
        if (why.isEmpty())
            return false;
        // A double click is the second half of a click already answered.
        if (e->type() != QEvent::MouseButtonDblClick)
            Msg::show(why);
        return true;
    }

private:
    std::function<QString()> reason_;
};

} // namespace

void LockChoiceWhile(QComboBox* box, std::function<QString()> reason) { new ChoiceLock(box, std::move(reason)); }
