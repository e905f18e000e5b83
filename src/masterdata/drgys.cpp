/*
 * Defines the supplier import: TMasterImport takes the ten field names in order as sheet columns A
 * to J and writes the rows through qgyscx. execModal runs it through ExecHeld with Formdrgys.
 */
#include "masterdata/drgys.h"
#include "core/dbhouse.h"
#include "windowkit/heldmodal.h"

TFormdrgys* Formdrgys = nullptr;

TFormdrgys::TFormdrgys(QWidget* parent)
    : TMasterImport({"Formdrgys", QStringLiteral("导入供货商"), QStringLiteral("供货商资料导入格式"),
                     QStringLiteral("导入供货商资料"), &SupplierMaster,
                     {QStringLiteral("gysbh"), QStringLiteral("gysmc"), QStringLiteral("gysdz"), QStringLiteral("lxr"),
                      QStringLiteral("lxdh"), QStringLiteral("czhm"), QStringLiteral("khyh"), QStringLiteral("gszh"),
                      QStringLiteral("gssh"), QStringLiteral("bzsm")},
                     &dbhouse->qgyscx},
                    parent)
{
}

// ExecHeld gets Formdrgys so that the running dialog can be reached through that variable.
int TFormdrgys::execModal() { return ExecHeld(Formdrgys, *this); }
