#pragma once
#include <QChar>
#include <QString>

class QWidget;

// Keeps the keys of a number (digits, '-', '.', backspace, escape) and turns
// every other character into the null character.
void NumKeyFilter(QChar& key);
// What typing the text key by key would bring into a number field: its
// characters that NumKeyFilter keeps, full-width digits, points and signs
// as their ASCII characters.
QString TypedNumberText(const QString& text);
// Applies NumKeyFilter to the characters typed into an edit (Enter and Tab
// still reach the dialog, Ctrl+A and the other editing shortcuts still
// work, and Ctrl+V pastes TypedNumberText of the clipboard); input methods
// are switched off for it.
void InstallNumKeyFilter(QWidget* edit);
