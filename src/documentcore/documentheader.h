#pragma once
// The header of a document of any kind as the entry window holds it, read
// and checked before anything is written, and what a save wrote. Each kind
// reads the fields it keeps and leaves the others.
#include <QDate>
#include <QString>

struct DocumentHeader {
    QString number;                       // as shown (ddbh, xsdh, cgdh, djh)
    QString source;                       // made from or returned against (cgdh, ddbh, sqdh); empty: none
    QString khbh, khmc, khdz, lxr, lxdh;  // supplier, customer or branch
    QString ywy, htbh, bzsm;
    QString ckmc;                         // warehouse; a transfer's out-warehouse
    QString drckmc;                       // a transfer's in-warehouse
    QString skfs;                         // payment method, where the kind stores one
    QString djlx;                         // purchase: 采购单 or 申请单
    double deposit = 0;                   // purchase: 已付款金额
    QDate drq;
};

struct SavedDocument {
    QString number;              // the number written
    bool renumbered = false;     // the shown number was stored meanwhile
    double qty = 0, amount = 0;  // header totals
    double tax = 0;              // the lines' tax, where they carry one
    // The document is saved but registering its batches failed: the
    // pickers do not offer them (stock-in, stock-out and purchase saves).
    bool batchesNotRegistered = false;
};
