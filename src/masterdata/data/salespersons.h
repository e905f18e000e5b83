#pragma once
#include <QString>

// The salespersons of dd_ywyb: a name (xm), a phone, an id card number and
// an address. The editor finds a salesperson by name, so a name is meant
// to be held by one row.
struct Salesperson {
    QString xm, lxdh, sfzh, addr;
};

// Whether a row other than `exceptRow` (its iid; 0: any row) holds the name.
bool SalespersonNameTaken(const QString& xm, qint64 exceptRow = 0);
// A new row.
void AddSalesperson(const Salesperson& s);
// Changes the row of the iid, its name included.
void ChangeSalesperson(qint64 iid, const Salesperson& s);
// Changes the phone, id card and address of the rows holding the name.
void ChangeSalespersonByName(const Salesperson& s);
void DeleteSalesperson(qint64 iid);
