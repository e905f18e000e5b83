#pragma once
#include <exception>
#include <functional>

// Where an error goes that no caller is left to take (a destructor's failed
// save): the desktop application shows it in the error box; a program
// without one writes it to the log.
namespace ErrorReport {

using Sink = std::function<void(const std::exception&)>;

// Installs where errors go; an empty sink sends them to the log again.
void setSink(Sink sink);
void show(const std::exception& e);

}
