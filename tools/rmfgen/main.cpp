// Writes the shipped report templates: rmfgen <folder> (normally report/).
#include "shippedtemplates.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // arguments() includes the program name, so exactly one folder is wanted. Exit code 2 means
    // bad usage, 1 means a ReportError while writing, and 0 means success.
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: rmfgen <folder>\n");
        return 2;
    }
    try {
        const QStringList files = writeShippedTemplates(args[1]);
        std::printf("%d templates written to %s\n", int(files.size()), qPrintable(args[1]));
    } catch (const ReportError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
