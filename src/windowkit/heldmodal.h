#pragma once
#include "platform/ui/msg.h"

// Shows a modal dialog while its global variable holds it (callers and
// the dialog's own handlers may reach it there); the variable is cleared
// afterwards, also when the dialog's handlers raised an error.
template <class T>
int ExecHeld(T*& variable, T& dialog)
{
    struct Clear {
        T*& v;
        ~Clear() { v = nullptr; }
    } clear{variable};
    variable = &dialog;
    return Msg::exec(dialog);
}
