#include "platform/ui/focusbutton.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>

namespace {
class FocusFollower : public QObject {
public:
    FocusFollower(QWidget* field, QPushButton* button) : QObject(button), field_(field), button_(button) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn) {
            button_->show();
        } else if (event->type() == QEvent::FocusOut) {
            // The application's focus widget is already the new one here.
            QWidget* now = QApplication::focusWidget();
            if (now != button_ && now != field_)
                button_->hide();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* field_;
    QPushButton* button_;
};

class ClickSelects : public QObject {
public:
    explicit ClickSelects(QLineEdit* edit) : QObject(edit), edit_(edit) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn:
            clicked_ = static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason;
            break;
        case QEvent::MouseButtonRelease:
            // The press has placed the cursor where it was clicked.
            if (clicked_ && !edit_->hasSelectedText())
                edit_->selectAll();
            clicked_ = false;
            break;
        case QEvent::FocusOut:
            clicked_ = false;
            break;
        default:
            break;
        }
        return false;
    }

private:
    QLineEdit* edit_;
    bool clicked_ = false;  // the focus came with a click not yet released
};
} // namespace

void ShowWhileFocused(QWidget* field, QPushButton* button)
{
    QSizePolicy policy = button->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    button->setSizePolicy(policy);
    button->hide();
    auto* follower = new FocusFollower(field, button);
    field->installEventFilter(follower);
    button->installEventFilter(follower);
}

void FocusField(QWidget* field)
{
    field->setFocus(Qt::TabFocusReason);
    auto* edit = qobject_cast<QLineEdit*>(field);
    if (auto* combo = qobject_cast<QComboBox*>(field))
        edit = combo->lineEdit();
    if (edit)
        edit->selectAll();
}

void SelectWholeOnClick(QLineEdit* edit) { edit->installEventFilter(new ClickSelects(edit)); }
