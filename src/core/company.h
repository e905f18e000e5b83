#pragma once
#include <QHash>
#include <QString>
#include <QStringList>

// The own company's details in dd_yfgsmcb: the one row the database ships
// with, kept by the settings window's 公司信息设置; the printed forms name
// the company from it (ReadOwnCompany, core/printbuffer.h).

// The columns, in the order the settings window shows them: gsmc, gsdz,
// gsdh, gscz, gslxr, gskhyh, gszh, gssh.
const QStringList& CompanyColumns();

// The row's texts by column; every column empty without a row.
QHash<QString, QString> ReadCompanyDetails();

// Writes every column (a column the map lacks becomes empty) into the row.
// False, and nothing written, when the table has no row.
bool SaveCompanyDetails(const QHash<QString, QString>& details);
