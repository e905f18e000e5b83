#pragma once
#include <QWidget>

class QScrollArea;
class ReportDesignCanvas;

// A ruler in millimetres beside the design view: across, from the left
// margin; down, from the top of each section. It follows the scrolling and
// marks where the mouse is.
class ReportRuler : public QWidget {
    Q_OBJECT
public:
    static constexpr int thickness = 22;
    ReportRuler(Qt::Orientation o, ReportDesignCanvas* canvas, QScrollArea* scroll, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void paintScale(class QPainter& p, double from, double to, double originPx, double z, double offset);
    Qt::Orientation o_;
    ReportDesignCanvas* canvas_;
    QScrollArea* scroll_;
};
