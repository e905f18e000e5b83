#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

// The operators of userk and the rights they are granted in yhqxb, as the
// login, the operator window and the rights window keep them. An operator's
// code dm is unique without regard to letter case; its password is kept as
// a hash (core/password.h). Rights are rows of (operator code, function
// name, caption), the functions taken from the catalogue fcd (main
// functions) and scd (sub-functions).

// One operator as stored. A value the row holds no text in is empty.
struct Operator {
    QString dm;         // code
    QString pd;         // password hash
    QString userid;     // three characters, unique
    QString loginuser;  // display name
    QString grant1;     // data scope: "所有" or "自已输入的数据"
    QString ckmc;       // branch (a warehouse name)
};

// The operator with this code (letter case ignored), or none.
std::optional<Operator> FindOperator(const QString& code);
// Every operator's code, in the order the table keeps them.
QStringList OperatorCodes();
int OperatorCount();
// Whether an operator holds this id already.
bool OperatorIdTaken(const QString& userid);

// What the operator window's 保存 writes. Values are stored as given (the
// display name and id as the window's edits left them, null included).
struct OperatorSave {
    QString dm;
    QVariant loginuser, userid;
    QString grant1, ckmc;
    std::optional<QString> passwordHash;  // none: the password stays
};
// Adds an operator (storedCode empty) or changes the one stored under
// storedCode; a changed code takes the operator's rights along. One unit:
// a code another operator holds raises DbError and writes nothing.
void SaveOperator(const OperatorSave& o, const QString& storedCode);

// Deletes the operator and its rights together, so that a later operator
// with the same code starts without them.
void DeleteOperator(const QString& code);

// Changes the password when `oldPassword` matches the stored one; false,
// and nothing written, when it does not (or there is no such operator).
bool ChangePassword(const QString& code, const QString& oldPassword, const QString& newPassword);

// The three columns the operator window changes one at a time.
void SetOperatorScope(const QString& code, const QString& grant1);
void SetOperatorBranch(const QString& code, const QString& ckmc);
void RenameOperator(const QString& code, const QString& loginuser);

// The first operator's code loses the blanks around it (the rights window
// does this when it opens).
void TrimFirstOperatorCode();

// ---- rights
// Every grant and revoke is one unit of work: cut off anywhere, the
// operator holds the rights he held before or all that were granted.
// A function of the catalogue and its caption.
struct Right {
    QString function;
    QVariant caption;
};
// Grants the functions (a menu and its sub-functions) in one unit: the
// operator holds each once afterwards.
void GrantRights(const QString& code, const std::vector<Right>& rights);
// Takes one function away.
void RevokeRight(const QString& code, const QString& function);
// The operator ends with exactly one row per catalogue row (main functions
// first), in one unit.
void GrantWholeCatalogue(const QString& code);
// Takes every right of the operator away.
void RevokeAllRights(const QString& code);
// The function names the operator holds, in the order they were granted.
QStringList RightsOf(const QString& code);
