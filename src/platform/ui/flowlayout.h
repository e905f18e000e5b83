#pragma once
#include <QLayout>
#include <QList>

// Lays its items out left to right and starts a new row where the next item
// would pass the right edge, so that a band of filters fits any width. An
// item may be a layout (a label with its field), which then never splits.
class FlowLayout : public QLayout {
public:
    explicit FlowLayout(QWidget* parent = nullptr);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    // A layout kept together on one row.
    void addLayout(QLayout* layout);
    // A widget, or an item this layout holds already (taken out with
    // takeAt), put before the item at `index` (at the end past the last).
    void insertWidget(int index, QWidget* widget);
    void insertItem(int index, QLayoutItem* item);
    int count() const override { return int(items_.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;

    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;  // everything on one row
    void setGeometry(const QRect& rect) override;

private:
    int place(const QRect& rect, bool apply) const;
    int hSpacing() const;
    int vSpacing() const;

    QList<QLayoutItem*> items_;
};
