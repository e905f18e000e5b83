#pragma once
#include <QString>

class QLineEdit;

// The text a paste brings into a date field: the date the text holds as a
// whole (DateText::parseDate, full-width digits and separators read as
// their ASCII ones), written yyyy-MM-dd; empty when the text is no date.
QString PastedDateText(const QString& text);

// Makes the edit a date field: it selects its text as it gets the focus
// from the keys or a window coming back to the front, and on the first
// click (SelectWholeOnClick), so that a date typed replaces the one shown;
// it takes only what a date is written with, digits, '-', '/' and '.',
// full-width ones (２０２６－１１－３０, ／, ．and 。 for a point, as a
// Chinese input method types them) as their ASCII keys, by key or
// committed by an input method. Backspace, Escape, Enter, Tab and the
// editing shortcuts work as in any field; every paste follows the paste
// rule with PastedDateText.
void InstallDateKeys(QLineEdit* edit);
