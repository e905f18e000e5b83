/*
 * Defines the shared values the header declares and gives them their start values during static
 * initialization, through a static object in an unnamed namespace that calls ResetSharedGlobals
 * after every value above it in this file is constructed. The rights a login takes live in two
 * private values: HoldFunctions replaces both, and HoldsFunction reads them, so a check made
 * before any HoldFunctions call, or after a reset, finds nothing held.
 */
#include "core/sharedglobals.h"

bool LoginSucceeded;
QString CurrentUserCode;
QString CurrentUserPassword;
QString CurrentUserId;
QString CurrentUserName;
QString OperatorName;
QString CurrentUserScope;
QString MainWarehouse;
int PrintKind;
QString PrintDocNo;
QString SelectedDocNo;
QString SelectedCategory;
QString SelectedCode;
QString PurchaseDocKind;
bool LoanSlipEdit;
int SelectedLineId;
QString LoginCode;
QString SelectedUserCode;
QString OldPasswordInput;
QString NewPasswordInput;
QString NewUserPassword;
QString PictureSourceFile;
QString PictureTempFile;
bool PictureEdited;
QString OperatorRights;
int ChildFormTop;
int ChildFormLeft;

namespace {
// Set true only by HoldFunctions for an administrator code; HoldsFunction then answers true for
// any name without reading the list.
bool g_holdsEveryFunction = false;
QStringList g_heldFunctions;
} // namespace

void ResetSharedGlobals()
{
    LoginSucceeded = false;
    // Before login the code reads as the administrator's, but HoldsFunction never reads it: rights
    // come only from HoldFunctions.
    CurrentUserCode = QStringLiteral("admin");
    CurrentUserPassword.clear();
    CurrentUserId = QStringLiteral("001");
    CurrentUserName.clear();
    OperatorName.clear();
    CurrentUserScope.clear();
    MainWarehouse.clear();
    PrintKind = 1;
    PrintDocNo.clear();
    SelectedDocNo.clear();
    SelectedCategory.clear();
    SelectedCode.clear();
    PurchaseDocKind = QStringLiteral("采购单");
    LoanSlipEdit = false;
    SelectedLineId = 0;
    LoginCode.clear();
    SelectedUserCode.clear();
    OldPasswordInput.clear();
    NewPasswordInput.clear();
    NewUserPassword.clear();
    PictureSourceFile.clear();
    PictureTempFile.clear();
    PictureEdited = false;
    OperatorRights.clear();
    ChildFormTop = 0;
    ChildFormLeft = 0;
    g_holdsEveryFunction = false;
    g_heldFunctions.clear();
}

namespace {
struct InitShared {
    InitShared() { ResetSharedGlobals(); }
} initShared;
} // namespace

// " Admin " and "ADMIN" both count; "adm in" does not.
bool IsAdministrator(const QString& code) { return code.trimmed().compare(QStringLiteral("admin"), Qt::CaseInsensitive) == 0; }

QString RightsOfOperator(const QString& code, const QString& scope)
{
    // || binds tighter than ?:, so either test gives the rights: code "u1" with scope "所有" gets
    // "新增修改", and so does "admin" with an empty scope. The scope is compared exactly.
    return IsAdministrator(code) || scope == QStringLiteral("所有") ? QStringLiteral("新增修改") : QString();
}

void HoldFunctions(const QString& code, const QStringList& rights)
{
    // For the administrator the list is stored as well, but it is never consulted.
    g_holdsEveryFunction = IsAdministrator(code);
    g_heldFunctions = rights;
}

// QStringList::contains compares with letter case by default.
bool HoldsFunction(const QString& function) { return g_holdsEveryFunction || g_heldFunctions.contains(function); }
