#pragma once
#include "shell/mainform.h"
#include "platform/ui/msg.h"

// The opener of a modal dialog from the menu: shows the dialog (owned by the
// main window, held in its variable while shown) and frees it. The menu
// closes the other windows first.
template <class T>
void ShowModalWindow(T*& variable)
{
    T dlg(Formmain);
    variable = &dlg;
    struct Clear {
        T*& v;
        ~Clear() { v = nullptr; }
    } clear{variable};
    Msg::exec(dlg);
}
