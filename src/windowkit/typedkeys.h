#pragma once
#include <QString>
#include <functional>
#include <optional>

class QLineEdit;

// What a field reads from typed text: the keys it takes, as they go in
// (full-width ones as their ASCII ones), or nothing when a character is
// none of them.
using KeyReader = std::function<std::optional<QString>(const QString&)>;

// The characters typed into the edit, by key or committed by an input
// method, go in as `read` gives them, or not at all; input methods are
// switched off for it. Keys that write nothing (arrows, Delete), the
// control keys (Enter, Tab, Backspace, Escape) and the editing shortcuts
// (Ctrl+A, Ctrl+Z ...) do what they always do.
void InstallTypedKeys(QLineEdit* edit, KeyReader read);
// What was typed into such an edit and not taken (a key of no number in a
// figure: letters, nan, inf, digits of another script), since its text
// last changed or a key deleted in it; empty when nothing was.
QString RefusedKeys(const QLineEdit* edit);
