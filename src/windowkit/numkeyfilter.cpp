#include "windowkit/numkeyfilter.h"

#include "platform/text/numbertext.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QObject>
#include <QWidget>

void NumKeyFilter(QChar& key)
{
    const char16_t c = key.unicode();
    const bool kept = (c >= u'0' && c <= u'9') || c == u'-' || c == u'.' || c == 8 || c == 27;
    if (!kept)
        key = QChar(0);
}

namespace {

// Full-width forms as their ASCII characters, 。 as a point.
QString asciiKeys(const QString& text) { return NumberText::halfWidth(text).replace(QChar(0x3002), QLatin1Char('.')); }

} // namespace

std::optional<QString> TypedNumberKeys(const QString& text)
{
    const QString keys = asciiKeys(text);
    for (QChar c : keys) {
        NumKeyFilter(c);
        if (c.isNull())
            return std::nullopt;
    }
    return keys;
}

QString PastedNumberText(const QString& text)
{
    const QString t = asciiKeys(text).trimmed();
    const auto v = NumberText::read(t);
    if (!v)
        return QString();
    // Written with the keys of a number, it goes in as written (12.50 stays
    // 12.50, thousands separators left out); a plus sign or an exponent is
    // written out.
    if (const auto keys = TypedNumberKeys(QString(t).remove(QLatin1Char(','))))
        return *keys;
    return QString::number(*v, 'f', QLocale::FloatingPointShortest);
}

namespace {

class NumKeyEventFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* k = static_cast<QKeyEvent*>(event);
        // A paste (Ctrl+V, Shift+Insert) brings in the number the
        // clipboard's text holds, or nothing.
        if (k->matches(QKeySequence::Paste)) {
            if (auto* edit = qobject_cast<QLineEdit*>(watched); edit && !edit->isReadOnly())
                edit->insert(PastedNumberText(QGuiApplication::clipboard()->text()));
            return true;
        }
        const QString text = k->text();
        if (text.isEmpty())
            return false;  // arrows, Delete, Home ... are no characters
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Tab
            || k->key() == Qt::Key_Backtab)
            return false;
        // Other editing shortcuts (select all, copy, undo ...) type no character.
        if (k->modifiers() & Qt::ControlModifier)
            return false;
        const auto keys = TypedNumberKeys(text);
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
};

} // namespace

void InstallNumKeyFilter(QWidget* edit)
{
    edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    edit->installEventFilter(new NumKeyEventFilter(edit));
}
