#pragma once
#include "masterdata/masterimport.h"

// The supplier import: code, name, address, contact, telephone, fax, bank,
// account, tax number and note in columns A to J.
class TFormdrgys : public TMasterImport {
    Q_OBJECT
public:
    explicit TFormdrgys(QWidget* parent = nullptr);
    int execModal() override;  // held in its variable
};

extern TFormdrgys* Formdrgys;
