/*
 * A TCategoryWindow for suppliers that adds only the factories for its editor and import dialogs.
 */
#pragma once
#include "masterdata/categorywindow.h"

// The suppliers window (供应商管理).
class TFormgysgl : public TCategoryWindow {
    Q_OBJECT
public:
    explicit TFormgysgl(QWidget* parent = nullptr);
    ~TFormgysgl() override;

protected:
    TMasterEditor* createEditor() override;
    TMasterImport* createImport() override;
};

extern TFormgysgl* Formgysgl;
