#pragma once
#include <QFont>
#include <QString>
#include <functional>

class DbGrid;
class QPagedPaintDevice;

// The heading printed above a grid on every page.
struct GridPrintHeading {
    QString title;     // centred; may hold line breaks
    QFont font;
    int lineType = 0;  // 0: no line under the heading
};

// Prints the grid's visible columns with their titles, all rows and the
// footer row (when the grid shows one), the heading and the column titles
// on every page, and "第 N 页 / 共 M 页" at the foot of each. Every text
// prints whole: each column is as wide as its title and its widest text,
// the grid is narrowed to the page width, and where that would make the
// type too small, texts wrap within their columns instead.
// progress, when given, hears how far the print is: the rows read, then the
// pages drawn, as done of total steps.
// The device is a printer, or a PDF writer for a print to a file.
void printGrid(const DbGrid& grid, const GridPrintHeading& heading, QPagedPaintDevice* printer,
               const std::function<void(int done, int total)>& progress = {});

// A font for printing: a face named 宋体 prints in a Song face, others in the
// program's CJK sans-serif face, both of which a PDF embeds.
QFont printFont(const QString& family, double pointSize, bool bold = false);
