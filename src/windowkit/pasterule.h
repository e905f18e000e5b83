#pragma once
#include <QString>
#include <functional>

class QLineEdit;

// What a field takes of a pasted text: the text it inserts (written as the
// field's own keys would write it), or an empty one when the field takes
// none of it; and what the clerk is told of a text it refuses, %1 standing
// for the text (its first 40 characters).
struct PasteRule {
    std::function<QString(const QString&)> accepted;
    QString refusal;
};

// Every way text is pasted into the edit follows the rule: Ctrl+V and
// Shift+Insert, 粘贴 of its right-click menu, a middle click (the mouse
// selection, where the system keeps one) and text dropped on it. What the
// rule accepts replaces the selection as any paste does; a text it refuses
// leaves the field as it was, and a paste by keys or by the menu says why
// (a middle click or a drop, easily made by chance, says nothing). A
// read-only field takes nothing.
void InstallPasteRule(QLineEdit* edit, PasteRule rule);
