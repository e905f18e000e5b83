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

void ResetSharedGlobals()
{
    LoginSucceeded = false;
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
}

namespace {
struct InitShared {
    InitShared() { ResetSharedGlobals(); }
} initShared;
} // namespace

QString RightsOfOperator(const QString& code, const QString& scope)
{
    const bool admin = code.trimmed().compare(QStringLiteral("admin"), Qt::CaseInsensitive) == 0;
    return admin || scope == QStringLiteral("所有") ? QStringLiteral("新增修改") : QString();
}
