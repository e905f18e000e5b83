/*
 * Reads typed and pasted text as the keys of a number field and wires both readers into a
 * QLineEdit. The keys the typed-keys filter refused are read back afterwards, so a figure left
 * blank after refused keys is warned about and focused rather than read as empty.
 */
#include "windowkit/numkeyfilter.h"
#include "windowkit/pasterule.h"
#include "windowkit/typedkeys.h"

#include "platform/db/dberror.h"
#include "platform/text/numbertext.h"
#include "platform/ui/focusbutton.h"
#include "platform/ui/msg.h"

#include <QLineEdit>
#include <QLocale>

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
    // c is a copy, so NumKeyFilter only tests each character. The converted text is returned
    // whole, and an empty text gives an empty string rather than nothing.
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
    // Reached by text the keys refuse. It is read with Plain, so e counts as refused: "1e3" gives
    // 1000 and "+5" gives 5.
    return QString::number(*v, 'f', QLocale::FloatingPointShortest);
}

void InstallNumKeyFilter(QLineEdit* edit, NumberKeys keys)
{
    InstallTypedKeys(edit, [keys](const QString& text) { return TypedNumberKeys(text, keys); });
    // This filter is installed after the typed-keys filter, and Qt calls the last installed filter
    // first, so Ctrl+V or Shift+Insert is pasted by the rule before the key reader sees it.
    InstallPasteRule(edit, {PastedNumberText, QStringLiteral("粘贴的“%1”不是数字，没有粘贴。")});
    SelectWholeOnClick(edit);
}

QString RefusedFigure(const QLineEdit* edit, const QString& what)
{
    const QString refused = RefusedKeys(edit);
    // Refused keys alone are not enough: a field that shows any text counts as holding what was
    // typed.
    if (refused.isEmpty() || !edit->text().trimmed().isEmpty())
        return QString();
    return ConversionError::notANumber(what, refused);
}

bool FiguresHoldWhatWasTyped(const QList<std::pair<QLineEdit*, QString>>& figures)
{
    for (const auto& [field, what] : figures)
        if (const QString refusal = RefusedFigure(field, what); !refusal.isEmpty()) {
            Msg::warning(refusal);
            FocusField(field);
            return false;
        }
    return true;
}

QLineEdit* FieldNamedBy(const QString& refusal, const QList<std::pair<QLineEdit*, QString>>& figures, QLineEdit* otherwise)
{
    for (const auto& [field, what] : figures)
        if (refusal.startsWith(what + QStringLiteral("“")))
            return field;
    return otherwise;
}
