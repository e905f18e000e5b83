#pragma once
#include "masterdata/masterimport.h"

// The goods import: code, name, model, unit, purchase price, sale price,
// pieces per box, box sale price, box purchase price, manufacturer,
// approval number and note in columns A to L. It gets no category: new
// goods go under the root. Empty prices are 0 and an empty or 0 count of
// pieces per box is 1, as the goods editor stores them.
class TFormdrsp : public TMasterImport {
    Q_OBJECT
public:
    explicit TFormdrsp(QWidget* parent = nullptr);
    int execModal() override;  // held in its variable

    QLabel* Label13;
    QLabel* Label14;
    QLabel* Label16;

protected:
    QVariant cellValue(int column, const QString& cell) const override;
};

extern TFormdrsp* Formdrsp;
