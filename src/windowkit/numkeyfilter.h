#pragma once
#include <QChar>
#include <QString>
#include <optional>

class QWidget;

// Keeps the keys of a number (digits, '-', '.', backspace, escape) and turns
// every other character into the null character.
void NumKeyFilter(QChar& key);
// The keys a number field reads from typed text: full-width digits, signs
// and points (１２．５, －５, as a Chinese input method types them) and the
// ideographic full stop 。 typed for a point, as their ASCII keys; nothing
// when a character is no key of a number.
std::optional<QString> TypedNumberKeys(const QString& text);
// What a paste of `text` brings into a number field: the number the text
// holds as a whole (NumberText::read), as typing would write it ("1,234.50"
// as 1234.50, "1e3" as 1000); empty when the text is no number ("7x5").
QString PastedNumberText(const QString& text);
// Applies NumKeyFilter to the characters typed into an edit, full-width
// ones read as TypedNumberKeys gives them (Enter and Tab still reach the
// dialog, Ctrl+A and the other editing shortcuts still work, and Ctrl+V
// pastes PastedNumberText of the clipboard); input methods are switched off
// for it.
void InstallNumKeyFilter(QWidget* edit);
