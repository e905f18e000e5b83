#pragma once
#include "platform/ui/msg.h"

#include <QString>

class DbGrid;
class Query;
class QWidget;

// Getting a grid out of the program: to an .xls file through our own
// writer, to a workbook the operator goes on with, and to the printer.

// Every file written is announced with its full path (Msg::showPath), its
// folder opened only at the clerk's 打开文件夹. The name typed in the save
// box is completed before anything is asked, and a file already under the
// completed name is replaced only after 是 (确定) to the question about it
// (Msg::saveFile); a failure says why, with the file, and leaves the file
// that was there as it was.

// The visible columns of the grid and every record of dataSet to an .xls
// file chosen in a save dialog (".xls" added to a name without an
// extension; an existing file replaced after "该文件已经存在，要覆盖吗？");
// nothing when dataSet is closed or empty.
void ExportGridEhXls(Query* dataSet, DbGrid* grid);
// The same for the one plain grid that is exported.
void ExportGridXls(Query* dataSet, DbGrid* grid);

// The grid's visible columns and records (at most 65,535, after a question)
// to a workbook that is then opened for the operator (where nothing opens
// it, a box names it); true when saved.
bool ExportGridOle(DbGrid* grid);

// The five-format export of a grid with rows: a save dialog offers .xls,
// .txt, .csv, .htm and .rtf; a name without the chosen extension gets it;
// an existing file is replaced only after OK to "文件名已存在，是否覆盖   ".
// A written file is announced by doneText with its path (an empty caption
// is the program's title); a cancelled dialog writes nothing; a failure
// shows its message in a box titled "错误".
void ExportGridFormats(DbGrid* grid, const QString& doneText, const QString& caption = QString(),
                       Msg::Icon icon = Msg::NoIcon);
// The five-format export of a window's grid: "没有可导出的数据" when the grid
// shows no rows, "数据导出成功！" once a file is written.
void ExportGridEhDialog(DbGrid* grid);

// Previews the grid for printing under a centred heading (宋体 12 bold;
// line breaks in title give separate lines; lineType 0 draws no line under
// it). Orientation "s" prints portrait, anything else landscape. Nothing
// for an empty grid.
void PrintGridEh(DbGrid* grid, QWidget* owner, const QString& title, int lineType, const QString& orientation);
