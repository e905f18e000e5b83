#pragma once
#include "platform/ui/msg.h"

#include <functional>
#include <memory>

class QWidget;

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

// Creates a window of class T owned by `owner`, lets `prepare` start and
// preset it, shows it modally and frees it. Its global variable holds it
// from its creation on (what `prepare` runs may reach it there) and is
// cleared before it is freed, also when preparing or showing it raised an
// error, which goes on to the caller.
template <class T>
void RunHeld(QWidget* owner, T*& variable, const std::function<void(T&)>& prepare)
{
    std::unique_ptr<T> window(new T(owner));
    struct Clear {
        T*& v;
        ~Clear() { v = nullptr; }
    } clear{variable};
    variable = window.get();
    prepare(*window);
    Msg::exec(*window);
}
