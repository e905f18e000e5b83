#pragma once
#include <QChar>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

class QLineEdit;

// Keeps the keys of a number (digits, '-', '.', backspace, escape) and turns
// every other character into the null character.
void NumKeyFilter(QChar& key);

// The keys a number field takes. A figure (a quantity, price, amount, rate)
// takes NumKeyFilter's keys and the exponent mark e (E), so that 1e3 typed
// reads as 1000 rather than losing its e and reading 13; a plain number
// (an operator's id, a password of digits) NumKeyFilter's keys alone.
enum class NumberKeys { Figure, Plain };

// The keys a number field reads from typed text: full-width digits, signs,
// points and exponent marks (１２．５, －５, １ｅ３, as a Chinese input
// method types them) and the ideographic full stop 。 typed for a point,
// as their ASCII keys; nothing when a character is no key of the field.
std::optional<QString> TypedNumberKeys(const QString& text, NumberKeys keys = NumberKeys::Figure);
// What a paste of `text` brings into a number field: the number the text
// holds as a whole (NumberText::read), as typing would write it ("1,234.50"
// as 1234.50, "1e3" as 1000); empty when the text is no number ("7x5").
QString PastedNumberText(const QString& text);
// Makes the edit a number field: the characters typed into it pass
// NumKeyFilter (with e for a figure), full-width ones read as
// TypedNumberKeys gives them, by key or committed by an input method (input
// methods are switched off for it); Enter and Tab still reach the dialog,
// Ctrl+A and the other editing shortcuts still work. Every paste follows
// the paste rule with PastedNumberText, and the first click selects the
// whole text (SelectWholeOnClick).
void InstallNumKeyFilter(QLineEdit* edit, NumberKeys keys = NumberKeys::Figure);
// Why the figure field `edit`, called `what`, holds no figure the clerk
// meant: it shows nothing, yet keys were typed into it that it could not
// take (RefusedKeys): "单价“nan”不是有效的数字", as the text is refused
// where it reaches a figure by paste or a grid's cell. Empty when it holds
// what was typed.
QString RefusedFigure(const QLineEdit* edit, const QString& what);
// Whether each of `figures` (a field and what the clerk calls it) holds
// what was typed; the first that does not (RefusedFigure) is said in a
// warning and takes the focus. A line's editors and the line dialogs ask
// this before they read their figures.
bool FiguresHoldWhatWasTyped(const QList<std::pair<QLineEdit*, QString>>& figures);
// The field of `figures` a refusal of the figures names (it begins with
// what the clerk calls the field: "单价“1e300”超出了…"); `otherwise` when it
// names none of them.
QLineEdit* FieldNamedBy(const QString& refusal, const QList<std::pair<QLineEdit*, QString>>& figures, QLineEdit* otherwise);
