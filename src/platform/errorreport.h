#pragma once
#include <QString>
#include <exception>
#include <functional>
#include <vector>

// Where an error goes that no caller is left to take (a destructor's failed
// save): the desktop application shows it in the error box; a program
// without one writes it to the log.
namespace ErrorReport {

using Sink = std::function<void(const std::exception&)>;

// Installs where errors go; an empty sink sends them to the log again.
void setSink(Sink sink);
void show(const std::exception& e);

// While one lives, errors shown wait instead, in order: for work done
// before there is a window to show a box over, such as the start before the
// main window is drawn. What still waits when it ends goes where errors go.
class Held {
public:
    Held();
    ~Held();
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    // Ends the hold and hands over what waits, for the caller to show
    // (showWaiting) once there is a window for it.
    std::vector<std::exception_ptr> take();

private:
    Sink before_;
    std::vector<std::exception_ptr> waiting_;
    bool holding_ = true;
};
// Shows errors that waited, in order, where errors go.
void showWaiting(const std::vector<std::exception_ptr>& waiting);

// What an error says to the clerk, in Chinese: the program's own errors as
// they are worded (a database error's message, a file's reason); an error
// of the system or the library, worded in English for a programmer
// (std::bad_alloc ...), says what happened in Chinese, its own words kept
// beneath for whoever looks into the fault.
QString textOf(const std::exception& e);

}
