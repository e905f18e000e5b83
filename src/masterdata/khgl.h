/*
 * A TCategoryWindow for customers that adds only the factories for its editor and import dialogs.
 */
#pragma once
#include "masterdata/categorywindow.h"

// The customers window (客户管理).
class TFormkhgl : public TCategoryWindow {
    Q_OBJECT
public:
    explicit TFormkhgl(QWidget* parent = nullptr);
    ~TFormkhgl() override;

protected:
    TMasterEditor* createEditor() override;
    TMasterImport* createImport() override;
};

extern TFormkhgl* Formkhgl;
