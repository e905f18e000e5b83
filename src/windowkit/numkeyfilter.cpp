#include "windowkit/numkeyfilter.h"
#include "windowkit/pasterule.h"

#include "platform/text/numbertext.h"
#include "platform/ui/focusbutton.h"

#include <QCoreApplication>
#include <QEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QObject>

void NumKeyFilter(QChar& key)
{
    const char16_t c = key.unicode();
    const bool kept = (c >= u'0' && c <= u'9') || c == u'-' || c == u'.' || c == 8 || c == 27;
    if (!kept)
        key = QChar(0);
}

std::optional<QString> TypedNumberKeys(const QString& text, NumberKeys keys)
{
    const QString ascii = NumberText::typedKeys(text);
    for (QChar c : ascii) {
        if (keys == NumberKeys::Figure && (c == u'e' || c == u'E'))
            continue;
        NumKeyFilter(c);
        if (c.isNull())
            return std::nullopt;
    }
    return ascii;
}

QString PastedNumberText(const QString& text)
{
    const QString t = NumberText::typedKeys(text).trimmed();
    const auto v = NumberText::read(t);
    if (!v)
        return QString();
    // Written with the keys of a number, it goes in as written (12.50 stays
    // 12.50, thousands separators left out); a plus sign or an exponent is
    // written out.
    if (const auto keys = TypedNumberKeys(QString(t).remove(QLatin1Char(',')), NumberKeys::Plain))
        return *keys;
    return QString::number(*v, 'f', QLocale::FloatingPointShortest);
}

namespace {

class NumKeyEventFilter : public QObject {
public:
    NumKeyEventFilter(QObject* parent, NumberKeys keys) : QObject(parent), keys_(keys) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::InputMethod)
            return inputMethod(watched, static_cast<QInputMethodEvent*>(event));
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* k = static_cast<QKeyEvent*>(event);
        const QString text = k->text();
        if (text.isEmpty())
            return false;  // arrows, Delete, Home ... are no characters
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Tab
            || k->key() == Qt::Key_Backtab)
            return false;
        // Editing shortcuts (select all, copy, undo ...) type no character;
        // a paste follows the paste rule.
        if (k->modifiers() & Qt::ControlModifier)
            return false;
        const auto keys = TypedNumberKeys(text, keys_);
        if (!keys)
            return true;
        if (*keys == text)
            return false;
        // Full-width keys are typed as their ASCII ones.
        const int key = keys->size() == 1 ? keys->at(0).unicode() : int(Qt::Key_unknown);
        QKeyEvent ascii(QEvent::KeyPress, key, k->modifiers(), *keys, k->isAutoRepeat(), ushort(keys->size()));
        QCoreApplication::sendEvent(watched, &ascii);
        return true;
    }

private:
    // What an input method commits is typed as its keys, or not at all.
    bool inputMethod(QObject* watched, QInputMethodEvent* e)
    {
        const QString committed = e->commitString();
        if (committed.isEmpty())
            return false;
        const auto keys = TypedNumberKeys(committed, keys_);
        if (!keys)
            return true;
        if (*keys == committed)
            return false;
        QInputMethodEvent ascii(e->preeditString(), e->attributes());
        ascii.setCommitString(*keys, e->replacementStart(), e->replacementLength());
        QCoreApplication::sendEvent(watched, &ascii);
        return true;
    }

    NumberKeys keys_;
};

} // namespace

void InstallNumKeyFilter(QLineEdit* edit, NumberKeys keys)
{
    edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    edit->installEventFilter(new NumKeyEventFilter(edit, keys));
    InstallPasteRule(edit, {PastedNumberText, QStringLiteral("粘贴的“%1”不是数字，没有粘贴。")});
    SelectWholeOnClick(edit);
}
