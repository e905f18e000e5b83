#pragma once
#include <QString>
#include <QStringList>

// Values shared by the windows for the whole run: the logged-in operator,
// the document being printed and a few hand-overs between windows.
extern bool LoginSucceeded;
extern QString CurrentUserCode;      // userk.dm, "admin" before login
extern QString CurrentUserPassword;  // userk.pd as stored
extern QString CurrentUserId;        // userk.userid, "001" before login
extern QString CurrentUserName;      // userk.loginuser
extern QString OperatorName;         // written into saved rows as czy
extern QString CurrentUserScope;     // userk.grant1: "所有" or own documents only
extern QString MainWarehouse;
extern int PrintKind;
extern QString PrintDocNo;
extern QString SelectedDocNo;
extern QString SelectedCategory;
extern QString SelectedCode;
extern QString PurchaseDocKind;      // "采购单" or "申请单"
extern bool LoanSlipEdit;
extern int SelectedLineId;
extern QString LoginCode;
extern QString SelectedUserCode;
extern QString OldPasswordInput;
extern QString NewPasswordInput;
extern QString NewUserPassword;
extern QString PictureSourceFile;
extern QString PictureTempFile;
extern bool PictureEdited;
extern QString OperatorRights;
extern int ChildFormTop;
extern int ChildFormLeft;

// The rights text of an operator, filled at login: "新增修改" (may delete
// what others entered, such as loan slips) for the administrator (code
// "admin", blanks and letter case aside) and for operators who see every
// document (scope "所有"); empty for the others.
QString RightsOfOperator(const QString& code, const QString& scope);

// The administrator: the code "admin", blanks and letter case aside.
bool IsAdministrator(const QString& code);

// The functions (menu item Names, the rights of yhqxb) the logged-in
// operator may use, taken at login: the administrator holds every one,
// another operator those his rights rows name (letter case counts). Before
// a login, and after ResetSharedGlobals, nobody holds any.
void HoldFunctions(const QString& code, const QStringList& rights);
bool HoldsFunction(const QString& function);

// Puts every shared value back to its start value (program start, tests).
void ResetSharedGlobals();
