/*
 * Defines the customer import: ten field names in order for sheet columns A to J, written through
 * qkhcx. execModal runs the form through ExecHeld with Formdrkh.
 */
#include "masterdata/drkh.h"
#include "core/dbhouse.h"
#include "windowkit/heldmodal.h"

TFormdrkh* Formdrkh = nullptr;

TFormdrkh::TFormdrkh(QWidget* parent)
    : TMasterImport({"Formdrkh", QStringLiteral("导入客户"), QStringLiteral("客户资料导入格式"),
                     QStringLiteral("导入客户资料"), &CustomerMaster,
                     {QStringLiteral("khbh"), QStringLiteral("khmc"), QStringLiteral("khdz"), QStringLiteral("lxr"),
                      QStringLiteral("lxdh"), QStringLiteral("czhm"), QStringLiteral("khyh"), QStringLiteral("gszh"),
                      QStringLiteral("gssh"), QStringLiteral("bzsm")},
                     &dbhouse->qkhcx},
                    parent)
{
}

// Formdrkh is handed to ExecHeld alongside this form.
int TFormdrkh::execModal() { return ExecHeld(Formdrkh, *this); }
