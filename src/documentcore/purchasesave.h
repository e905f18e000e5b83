#pragma once
#include <QDate>
#include <QString>

// The header of a purchase order or branch request as the entry window
// holds it, read and checked before anything is written. A request names a
// branch (warehouse code and name) where an order names a supplier.
struct PurchaseHeader {
    QString cgdh;   // number shown
    QString djlx;   // "采购单" or "申请单"
    QString ddbh;   // sales order the lines were taken from
    QString khbh, khmc, khdz, lxr, lxdh;
    QString ywy, htbh, bzsm;
    QDate drq;
    double deposit = 0;  // 已付款金额
};

struct PurchaseSaved {
    QString cgdh;             // the number written
    bool renumbered = false;  // the shown number was stored meanwhile
    double qty = 0, amount = 0, tax = 0;  // header totals
};

// Stores the scratch lines of dd_cgmxbls as the purchase document `h` in one
// unit of work: line amounts become quantity × price and their tax follows,
// a stored document of the number is replaced (header and lines; its
// payments stay), header and lines are written, the deposit row the
// document's own saves keep is set to the deposit (recorded when there is
// none and the deposit is not 0), the paid and outstanding amounts are
// recomputed, and the lines' new batches are registered. No stock moves.
// `opened` is the stored document the window opened (empty for a new one):
// only that one may be replaced. Any failure leaves the database as it was.
PurchaseSaved SavePurchase(const PurchaseHeader& h, const QString& opened);

// Takes a purchase document out of the database in one unit of work: its
// attached files, its payments, its lines and its header. Batches it
// registered stay.
void DeletePurchaseDocument(const QString& cgdh);

// The stock-in document that a purchase document became (the newest), or
// empty when none was made from it.
QString StockInOfPurchase(const QString& cgdh);
