#pragma once
#include <QChar>

class QWidget;

// Keeps the keys of a number (digits, '-', '.', backspace, escape) and turns
// every other character into the null character.
void NumKeyFilter(QChar& key);
// Applies NumKeyFilter to the characters typed into an edit (Enter and Tab
// still reach the dialog, Ctrl+A and the other editing shortcuts but paste
// still work); input methods are switched off for it.
void InstallNumKeyFilter(QWidget* edit);
