#pragma once
#include "masterdata/data/categoryfiling.h"

#include <QString>

class QLabel;
class QWidget;
class TTreeUtils;

// The chosen category as the category windows, pickers, editors and imports
// hand it on: four labels lblNodeCaption, lblNodeIndex, lblParentCaption and
// lblParentIndex (the selected node's caption and id, its parent's caption
// and id). An empty node caption means that no category is chosen.
class CategoryLabels {
public:
    // Creates the four labels in parent, showing designText.
    void create(QWidget* parent, const QString& designText = QString());

    QLabel* nodeCaption = nullptr;
    QLabel* nodeIndex = nullptr;
    QLabel* parentCaption = nullptr;
    QLabel* parentIndex = nullptr;

    void clear();
    void copyFrom(const CategoryLabels& other);
    void setVisible(bool visible);
    // The tree's selected node and its parent (the root's own values for the root).
    void takeSelection(const TTreeUtils& tree);

    bool chosen() const;
    // The four labels' texts, as a new row is filed by them.
    CategoryChoice choice() const;
};
