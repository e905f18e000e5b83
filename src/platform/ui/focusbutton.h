#pragma once

class QPushButton;
class QWidget;

// A ">>>" button beside a field: hidden, shown while the field has the
// focus, and hidden again when the field loses it to anything but the
// button itself (which may take the focus when clicked).
void ShowWhileFocused(QWidget* field, QPushButton* button);
