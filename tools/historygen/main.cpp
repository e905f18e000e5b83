// historygen OUT [DOCUMENTS] [KEY]: writes a shop's ten-year history into the
// database OUT, a fresh copy of the schema (scripts/makedb makes one).
#include "historygen.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"

#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <sqlite3.h>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: historygen OUT.mdb [DOCUMENTS=100000] [KEY]\n");
        return 2;
    }
    HistorySize size;
    if (argc > 2)
        size.documents = std::atoi(argv[2]);
    const char* key = argc > 3 ? argv[3] : "q8w3e6r1t5y2";
    // Opened as the program opens its database: 4 KB pages as makedb writes
    // them, or the 1 KB pages of databases made before.
    sqlite3* h = nullptr;
    try {
        h = Connection::openStandalone(QFile::decodeName(argv[1]), QString::fromUtf8(key), true);
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s: %s\n", argv[1], e.what());
        return 1;
    }
    QElapsedTimer t;
    t.start();
    try {
        const HistoryCounts c = GenerateHistory(h, size);
        std::printf("%lld documents, %lld lines, %lld payments in %.1f s\n", c.documents, c.lines, c.payments,
                    t.elapsed() / 1000.0);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        sqlite3_close(h);
        return 1;
    }
    sqlite3_close(h);
    return 0;
}
