#pragma once

class QLineEdit;
class QPushButton;
class QWidget;

// A ">>>" button beside a field: hidden, shown while the field has the
// focus, and hidden again when the field loses it to anything but the
// button itself (which may take the focus when clicked). Hidden, it keeps
// its place, so that the controls beside it never move.
void ShowWhileFocused(QWidget* field, QPushButton* button);

// Moves the focus into a field as Tab does: the text of an edit (or of an
// editable combo box) is selected, so that what is typed next replaces it.
// The selection is made at once, so it holds also when the field's window
// is given the focus back only later (after a picker closed).
void FocusField(QWidget* field);

// The first click into the field selects its whole text, as Tab and Enter
// do, so that what is typed next replaces it: the first since the field got
// the focus, by that click or otherwise (a window opened on it, a pick that
// filled and selected it), unless the clerk has typed into it meanwhile. A
// further click, or a drag over part of the text, places the cursor or
// selects as usual. The date and number fields have it (windowkit).
void SelectWholeOnClick(QLineEdit* edit);
