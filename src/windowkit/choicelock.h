#pragma once
#include <functional>

class QComboBox;
class QString;

// Holds a drop-down box on its entry while `reason` gives a text: whatever
// the clerk does to choose another (a click that opens the list, the mouse
// wheel, the arrow and page keys, Home and End, F4, Space, a typed letter)
// is dropped and the text shown instead. An empty text leaves the box free.
// What the program itself sets in the box is not held.
void LockChoiceWhile(QComboBox* box, std::function<QString()> reason);
