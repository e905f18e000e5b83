#pragma once
#include "masterdata/listform.h"

// The query windows that list lines in one grid with a sum footer: their
// export offers the five file types of the grid export.
class TOutLineQueryForm : public TListForm {
    Q_OBJECT
protected:
    using TListForm::TListForm;
    void exportList() override;
    void closeEvent(QCloseEvent* e) override;
};
