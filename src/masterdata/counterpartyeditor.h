#pragma once
#include "masterdata/mastereditor.h"

class QLineEdit;
class QPlainTextEdit;

// The texts that tell the customer and the supplier editor apart.
struct CounterpartyTexts {
    const char* objectName;
    QString caption;
    QString codeLabel, nameLabel, addressLabel;
    QString addressColumn;
};

// The editor layout that customers and suppliers share: code, name,
// contact, address, telephone, fax, bank, account, tax number and a note of
// at most 252 characters.
class TCounterpartyEditor : public TMasterEditor {
    Q_OBJECT
public:
    TCounterpartyEditor(const MasterEditorTable& shape, const CounterpartyTexts& texts, QWidget* parent = nullptr);

    static constexpr int NoteLength = 252;

    QLineEdit* Edit2;  // name
    QLineEdit* Edit3;  // contact
    QLineEdit* Edit4;  // address
    QLineEdit* Edit5;  // telephone
    QLineEdit* Edit6;  // fax
    QLineEdit* Edit7;  // bank
    QLineEdit* Edit8;  // account
    QLineEdit* Edit9;  // tax number
    QPlainTextEdit* Memo1;

protected:
    // The form's grid, for a window that adds rows of its own.
    class QGridLayout* form_;
};
