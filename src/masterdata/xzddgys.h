#pragma once
#include "masterdata/counterpartyeditor.h"

// The supplier editor.
class TFormxzddgys : public TCounterpartyEditor {
    Q_OBJECT
public:
    // Saves refresh `refresh` (the suppliers window's qgyscx).
    explicit TFormxzddgys(QWidget* parent = nullptr, Query* refresh = nullptr);
    int execModal() override;  // held in its variable
};

extern TFormxzddgys* Formxzddgys;
