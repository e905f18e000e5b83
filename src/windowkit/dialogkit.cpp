/*
 * Small helpers for dialogs and fields: key handling through an event filter parented to the
 * watched widget, an Enter action for line edits, a digits-only password filter, and builders for
 * a 确定/取消 row and a one-combo choice dialog. A handler returning true consumes the key press;
 * false lets the widget handle it as usual.
 */
#include "windowkit/dialogkit.h"
#include "platform/ui/msg.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace {

class KeyFilter : public QObject {
public:
    KeyFilter(QWidget* w, std::function<bool(QKeyEvent*)> h) : QObject(w), h_(std::move(h)) { w->installEventFilter(this); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // Only key presses reach the handler; all other events pass through untouched.
        if (e->type() == QEvent::KeyPress)
            return h_(static_cast<QKeyEvent*>(e));
        return QObject::eventFilter(o, e);
    }

private:
    std::function<bool(QKeyEvent*)> h_;
};

// The character a key types, or a null character for keys that type
// nothing (arrows, Tab, Delete ...), which every filter lets through.
QChar typedChar(const QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QChar();
    default:
        return e->text().isEmpty() ? QChar() : e->text().at(0);
    }
}

// Backspace and Escape type the control characters 8 and 27; letting them through keeps editing
// and closing working in a password field.
bool isBackspaceOrEsc(QChar c) { return c == QChar(8) || c == QChar(27); }

} // namespace

void OnKeyPress(QWidget* w, std::function<bool(QKeyEvent*)> handler) { new KeyFilter(w, std::move(handler)); }

bool IsEnterKey(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

void OnEnter(QLineEdit* edit, std::function<void()> action)
{
    OnKeyPress(edit, [action = std::move(action)](QKeyEvent* e) {
        if (!IsEnterKey(e))
            return false;
        // The Enter is consumed after the action, so neither the edit nor a default button of the
        // dialog also acts on it.
        action();
        return true;
    });
}

void AcceptPasswordDigits(QLineEdit* edit)
{
    OnKeyPress(edit, [](QKeyEvent* e) {
        const QChar c = typedChar(e);
        // For example '5' passes, 'a' is dropped with the message, and an arrow key types nothing
        // and passes.
        if (c.isNull() || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || isBackspaceOrEsc(c))
            return false;
        Msg::show(QStringLiteral("密码为数字，且最长为7位"));
        return true;
    });
}

void NoDefaultButtons(QDialog* dialog)
{
    for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
        // With neither default nor auto default set, Enter in a field presses no button.
        b->setAutoDefault(false);
        b->setDefault(false);
    }
}

void AddOkCancelButtons(QDialog* dialog, int okResult, int cancelResult)
{
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto add = [&](const char* name, const char* text, int result) {
        auto* b = new QPushButton(QString::fromUtf8(text), dialog);
        b->setObjectName(QLatin1String(name));
        // Each button ends the dialog with its own result code, e.g. mrYes and mrNo from
        // BuildChoiceDialog, instead of accept or reject.
        QObject::connect(b, &QPushButton::clicked, dialog, [dialog, result] { dialog->done(result); });
        row->addWidget(b);
    };
    add("BitBtn1", "确定", okResult);
    add("BitBtn2", "取消", cancelResult);
    row->addStretch(1);
    // The row is placed only when the dialog already has a box layout; otherwise the buttons exist
    // but sit in no layout.
    if (auto* box = qobject_cast<QBoxLayout*>(dialog->layout()))
        box->addLayout(row);
    // Runs after the two buttons are added, so they lose the default role as well.
    NoDefaultButtons(dialog);
}

QComboBox* BuildChoiceDialog(QDialog* dialog, const char* name, const char* title, const char* label)
{
    dialog->setObjectName(QLatin1String(name));
    dialog->setWindowTitle(QString::fromUtf8(title));
    auto* v = new QVBoxLayout(dialog);
    v->setContentsMargins(24, 18, 24, 14);
    auto* row = new QHBoxLayout;
    auto* caption = new QLabel(QString::fromUtf8(label), dialog);
    caption->setObjectName(QStringLiteral("Label7"));
    auto* combo = new QComboBox(dialog);
    combo->setObjectName(QStringLiteral("ComboBox1"));
    combo->setMinimumWidth(160);
    row->addWidget(caption);
    row->addWidget(combo, 1);
    v->addLayout(row);
    AddOkCancelButtons(dialog, mrYes, mrNo);
    return combo;
}
