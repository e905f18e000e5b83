#pragma once
#include <QStringList>

class QPrinter;

// The printers the program prints to: the machine's, as Qt's print support
// sees them. The tests put a list of their own in their place (an empty one
// for every test program), so that no test sees, depends on or prints to a
// printer of the machine it runs on.
namespace Printers {

QStringList names();
QString defaultName();  // empty: there is none, prints go to a PDF file

// Aims a printer at the default printer, or at a PDF file where there is
// none; a caller that prints to a file then names it.
void aimAtDefault(QPrinter& printer);

// Puts these in place of the machine's printers for the rest of the process.
void standIn(const QStringList& names, const QString& defaultName = QString());

} // namespace Printers
