#pragma once
#include <functional>

class QAbstractButton;
class QComboBox;
class QDialog;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class QWidget;

// Keys and buttons shared by the small dialogs and the operator windows.

// The results the dialogs end with.
enum ModalResult { mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

// Calls `handler` for every key the widget is about to get; returning true
// eats the key.
void OnKeyPress(QWidget* w, std::function<bool(QKeyEvent*)> handler);
bool IsEnterKey(const QKeyEvent* e);
// Enter in the edit runs `action` (the key is eaten).
void OnEnter(QLineEdit* edit, std::function<void()> action);

// A password edit of digits: digits, backspace and Esc are typed; any
// other character is dropped with "密码为数字，且最长为7位". Enter is no
// character: it is left to OnEnter.
void AcceptPasswordDigits(QLineEdit* edit);

// Buttons of a dialog that Enter must not click by itself.
void NoDefaultButtons(QDialog* dialog);

// The button pair "确定" (BitBtn1) and "取消" (BitBtn2) in a row at the
// bottom of the dialog's layout; each ends the dialog with its result.
void AddOkCancelButtons(QDialog* dialog, int okResult, int cancelResult);

// The shape of the small choice dialogs: the label Label7 with the list
// ComboBox1 beside it, and 确定 (Yes) and 取消 (No) below. Returns the list.
QComboBox* BuildChoiceDialog(QDialog* dialog, const char* name, const char* title, const char* label);
