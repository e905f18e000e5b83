#pragma once

class QLineEdit;

// A date field of a document: it selects its text as it gets the focus
// from the keys or a window coming back to the front, so that a date typed
// replaces the one shown (a click selects it through SelectWholeOnClick); and it
// takes only what a date is written with, digits, '-' and '/'. Backspace,
// Escape, Enter, Tab and the editing shortcuts work as in any field; a
// paste goes in when it holds nothing else.
void InstallDateKeys(QLineEdit* edit);
