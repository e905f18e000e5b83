#pragma once
#include "masterdata/counterpartyeditor.h"

class QLabel;

// The customer editor. Its hidden points field Edit10 is written as 0 when
// empty, which it always is.
class TFormxzddkh : public TCounterpartyEditor {
    Q_OBJECT
public:
    // Saves refresh `refresh` (the customers window's or picker's qkhcx).
    explicit TFormxzddkh(QWidget* parent = nullptr, Query* refresh = nullptr);
    int execModal() override;  // held in its variable
    QLabel* Label11;
    QLineEdit* Edit10;

protected:
    void beforeSave() override;
};

extern TFormxzddkh* Formxzddkh;
