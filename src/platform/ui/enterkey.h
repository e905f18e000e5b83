#pragma once
#include <initializer_list>

class QAbstractButton;
class QWidget;

// A code field and the lookup that Enter in it runs.
struct EnterLookup {
    QWidget* field;
    QAbstractButton* lookup;
};

// Enter in a window that has no Enter chain of its own walks it as a clerk
// types a record: in a field it moves the focus on to the next field that
// takes typing, in the order Tab follows (buttons and read-only fields are
// passed over); in a code field with a lookup it clicks the lookup; in the
// last field it clicks `confirm`. A note takes Enter as the other fields
// do, Ctrl+Enter starting a new line in it. A field that answers Enter
// itself keeps it.
void EnterMovesOn(QWidget* window, QAbstractButton* confirm, std::initializer_list<EnterLookup> lookups = {});

// The field after `from` among those of `within` that take typing, in the
// order Tab follows (buttons, read-only, hidden and disabled fields are
// passed over); none after the last.
QWidget* NextTypingField(QWidget* within, QWidget* from);
