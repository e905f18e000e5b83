#pragma once

class QWidget;

// Tab walks the window's controls as a person reads them: row by row from
// the top, each row from the left, a box's controls where the box stands
// (a tall box beside a column of fields after the fields it stands
// beside), a tab page's controls after its tab. The order is taken from
// where the controls are once the window is laid out, each time it is
// shown. A note field passes Tab on like every other field.
void TabInReadingOrder(QWidget* window);
