/*
 * Enters the stock-out windows in the window table under their codes. Also opens the stock-out
 * entry window, after the right check, on a document that another one builds.
 */
#include "stockout/stockout.h"
#include "windowkit/windows.h"
#include "stockout/ckddgl.h"
#include "stockout/ckgl.h"
#include "stockout/ckkhhzcx.h"
#include "stockout/ckdztcx.h"
#include "stockout/ckmxcx.h"
#include "stockout/ckqkcx.h"
#include "stockout/ckqkmxcx.h"
#include "stockout/ckthgl.h"
#include "stockout/ckthmxcx.h"
#include "stockout/khsphz.h"
#include "stockout/skfstj.h"
#include "stockout/sphzcx.h"
#include "stockout/xzck.h"
#include "stockout/ywytj.h"

void InstallStockOutWindows()
{
    // s_ckdgl is also the right that OpenStockOutEntry requires below, so the list window and
    // entries made from other documents go by one right.
    RegisterWorkWindow(QStringLiteral("s_ckdgl"), Formckgl);
    RegisterWorkWindow(QStringLiteral("s_xsddgl"), Formckddgl);
    RegisterWorkWindow(QStringLiteral("N19"), Formckqkcx);
    RegisterWorkWindow(QStringLiteral("N29"), Formckmxcx);
    RegisterWorkWindow(QStringLiteral("N38"), Formckqkmxcx);
    RegisterWorkWindow(QStringLiteral("N41"), Formckthmxcx);
    RegisterWorkWindow(QStringLiteral("s_khhz"), Formckkhhzcx);
    RegisterWorkWindow(QStringLiteral("s_sphz"), Formsphzcx);
    RegisterWorkWindow(QStringLiteral("s_ywyhz"), Formywytj);
    RegisterWorkWindow(QStringLiteral("s_khjsphz"), Formkhsphz);
    RegisterWorkWindow(QStringLiteral("N99"), Formskfstj);
    RegisterWorkWindow(QStringLiteral("s_ckpl"), Formckdztcx);
    RegisterWorkWindow(QStringLiteral("N17"), Formckthgl);
}

void OpenStockOutEntry(const RightHeld& held, QWidget* owner, const std::function<std::optional<DocumentHeader>()>& make)
{
    // The right is checked before make runs, so make's questions and scratch lines come only after
    // it.
    held.require(QStringLiteral("s_ckdgl"));
    if (const std::optional<DocumentHeader> preset = make())
        OpenEntryOn(owner, Formxzck, *preset);
}
