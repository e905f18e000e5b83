/*
 * Test helpers that run pdftotext and pdfinfo on a PDF and read their standard output, waiting at
 * most 30 seconds each.
 */
#pragma once
#include <QProcess>
#include <QString>
#include <QStringList>

// The text of a printed PDF, of one page or (0) of all.
inline QString pdfText(const QString& pdf, int page = 0)
{
    QStringList args;
    if (page > 0)
        args << "-f" << QString::number(page) << "-l" << QString::number(page);
    // The "-" target sends the extracted text to standard output.
    args << pdf << "-";
    QProcess p;
    p.start("pdftotext", args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline int pdfPages(const QString& pdf)
{
    QProcess p;
    p.start("pdfinfo", {pdf});
    p.waitForFinished(30000);
    for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split('\n'))
        if (l.startsWith("Pages:"))
            return l.mid(6).trimmed().toInt();
    // -1 when no Pages: line was printed.
    return -1;
}
