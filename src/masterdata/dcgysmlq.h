#pragma once
#include "masterdata/categorypicker.h"

// The supplier picker (供货商信息) over qkhcx, which its caller fills with
// supplier rows.
class TFormdcgysmlq : public TCategoryPicker {
    Q_OBJECT
public:
    explicit TFormdcgysmlq(QWidget* owner = nullptr);

protected:
    TMasterEditor* createEditor() override;
};

extern TFormdcgysmlq* Formdcgysmlq;
