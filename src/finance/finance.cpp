/*
 * Enters each finance window in the main window's window table, keyed by the menu item or button
 * that opens it. The loan slips' entry takes a third argument, "N55", the key of the income and
 * expense book.
 */
#include "finance/finance.h"
#include "windowkit/windows.h"
#include "finance/cwszgl.h"
#include "finance/gyshkcx.h"
#include "finance/jzddy.h"
#include "finance/khhkmx.h"
#include "finance/khysktj.h"
#include "finance/qgysje.h"
#include "finance/yfkgl.h"
#include "finance/yskgl.h"

void InstallFinanceWindows()
{
    RegisterWorkWindow(QStringLiteral("N55"), Formcwszgl);
    RegisterWorkWindow(QStringLiteral("s_yskgl"), Formyskgl);
    RegisterWorkWindow(QStringLiteral("s_yfkgl"), Formyfkgl);
    RegisterWorkWindow(QStringLiteral("s_khqktj"), Formkhysktj);
    RegisterWorkWindow(QStringLiteral("s_khqkcx"), Formkhhkmx);
    RegisterWorkWindow(QStringLiteral("s_qgystj"), Formqgysje);
    RegisterWorkWindow(QStringLiteral("s_qgyscx"), Formgyshkcx);
    // The loan slips (a hidden button) are money paid out: 财务收支管理's right.
    RegisterWorkWindow(QStringLiteral("spSkinButton1"), Formjzddy, QStringLiteral("N55"));
}
