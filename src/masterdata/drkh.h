#pragma once
#include "masterdata/masterimport.h"

// The customer import, laid out as the supplier sheet: code, name, address,
// contact, telephone, fax, bank, account, tax number and note in columns A
// to J.
class TFormdrkh : public TMasterImport {
    Q_OBJECT
public:
    explicit TFormdrkh(QWidget* parent = nullptr);
    int execModal() override;  // held in its variable
};

extern TFormdrkh* Formdrkh;
