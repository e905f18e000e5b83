#include "platform/ui/focusbutton.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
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
    explicit ClickSelects(QLineEdit* edit) : QObject(edit), edit_(edit)
    {
        // What the clerk types or selects is his: a click then places the
        // cursor. A whole text selected by the program (the field filled
        // and selected after a pick) is typed over like one just entered.
        connect(edit, &QLineEdit::textEdited, this, [this] { firstClick_ = false; });
        connect(edit, &QLineEdit::selectionChanged, this, [this] {
            if (!selecting_)
                selectedByClick_ = false;
        });
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn:
            firstClick_ = true;
            selectedByClick_ = false;
            break;
        case QEvent::MouseButtonPress: {
            const auto* m = static_cast<QMouseEvent*>(event);
            // Decided before the press places the cursor and drops the selection.
            clicked_ = m->button() == Qt::LeftButton && !(m->modifiers() & Qt::ShiftModifier)
                && (firstClick_ || (wholeSelected() && !selectedByClick_));
            firstClick_ = false;
            break;
        }
        case QEvent::MouseButtonRelease:
            // A drag has selected what it went over; a click selects the whole.
            if (clicked_ && !edit_->hasSelectedText()) {
                selecting_ = true;
                edit_->selectAll();
                selecting_ = false;
                selectedByClick_ = true;
            }
            clicked_ = false;
            break;
        case QEvent::MouseButtonDblClick:
            clicked_ = false;
            break;
        default:
            break;
        }
        return false;
    }

private:
    bool wholeSelected() const { return !edit_->text().isEmpty() && edit_->selectedText() == edit_->text(); }

    QLineEdit* edit_;
    bool firstClick_ = false;       // no click yet since the field got the focus
    bool clicked_ = false;          // a press that selects the whole on its release
    bool selecting_ = false;        // this filter is selecting the whole
    bool selectedByClick_ = false;  // the whole text was selected by a click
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
