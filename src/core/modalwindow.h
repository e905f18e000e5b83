#pragma once
#include "core/mainform.h"
#include "core/mdiform.h"
#include "platform/ui/msg.h"

// The menu pattern of the modal dialogs: close the other windows, then show
// the dialog (owned by the main window, held in its variable) and free it.
template <class T>
void ShowModalWindow(T*& variable)
{
    CloseOtherForms();
    T dlg(Formmain);
    variable = &dlg;
    struct Clear {
        T*& v;
        ~Clear() { v = nullptr; }
    } clear{variable};
    Msg::exec(dlg);
}
