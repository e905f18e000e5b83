#pragma once
#include "masterdata/data/masterrows.h"
#include "masterdata/categorylabels.h"
#include "masterdata/data/masterkind.h"

#include <QDialog>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;
class Query;
struct ImportRow;

// What an import reads and where it writes.
struct MasterImportMap {
    const char* objectName;
    QString caption;       // "导入供货商"
    QString linkCaption;   // "供货商资料导入格式"
    QString buttonCaption; // "导入供货商资料"
    const MasterKind* kind = nullptr;
    // The sheet's columns from A on: the column each is written to. The
    // first two are the code and the name; a row without either is left
    // out, and the import says which.
    QStringList columns;
    Query* refresh = nullptr;  // the grid query reopened afterwards
};

// Imports master rows from the first sheet of an .xls workbook: a heading
// row, then one row per record up to the last used row. A code that exists
// updates that row (its category stays); any other is inserted into the
// chosen category. The whole file goes in as one transaction: a file that
// cannot be read, a cell holding an error value or a row that fails changes
// nothing, and the message names the row. Rows without a code or a name
// are left out, and the import says how many and which.
class TMasterImport : public QDialog {
    Q_OBJECT
public:
    TMasterImport(const MasterImportMap& shape, QWidget* parent = nullptr);

    QLabel* Label15;
    CategoryLabels labels;
    QLabel* Label2;  // names the example workbook, whose folder opens at 打开文件夹
    QPushButton* BitBtn1;
    QProgressBar* pg1;

    void Label2Click();
    void BitBtn1Click();

    // Shows the dialog modally; a dialog that the program keeps in a
    // variable of its own is held there meanwhile.
    virtual int execModal();

    // The folder of example workbooks beside the program.
    static QString examplesFolder();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    // What one sheet row writes; the cells are read as trimmed text.
    ImportedRow rowOf(const QStringList& cells) const;
    // The value a cell is written with (its text; a window may convert
    // numbers, raising an error that names the cell).
    virtual QVariant cellValue(int column, const QString& cell) const { return cell; }

private:
    // Writes the rows in one unit: what the import says, or nothing when a
    // row failed (said, and nothing written).
    std::optional<QString> importRows(const std::vector<ImportRow>& rows);

    MasterImportMap shape_;
};
