// A graph control on Qt Charts: one series of (label, value) pairs drawn as
// a line, as bars, or as a Pareto chart (bars largest first with a line of
// their running share on a 0-100 % axis of its own). The model's GraphData
// is the only state: the chart is rebuilt from it whenever it changes.
#pragma once

#include <QWidget>
#include <vector>

#include "platform/classlib/Window.h"

class QChartView;
class QPaintDevice;
class QPixmap;

namespace qthost {

class GraphView : public QWidget {
    Q_OBJECT
  public:
    explicit GraphView(QWidget* parent = nullptr);
    void show(const classlib::GraphData& data);
    // The chart as drawn now.
    QPixmap picture() const;
    QChartView* chartView() const { return view_; }
    // Series drawn now (for tests): the kind shown and the number of points.
    const classlib::GraphData& shown() const { return data_; }

  private:
    QChartView* view_ = nullptr;
    classlib::GraphData data_;
};

// Draws the pictures on one page of `device`, one under another, each in an
// equal share of the page's height, scaled to fit it in proportion and centred.
void drawOnOnePage(QPaintDevice& device, const std::vector<QPixmap>& pictures);

}  // namespace qthost
