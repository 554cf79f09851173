// Graph controls on Qt Charts (see QtGraph.h).
#include "platform/qt/QtGraph.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

#include "platform/qt/QtText.h"

namespace qthost {

GraphView::GraphView(QWidget* parent) : QWidget(parent), view_(new QChartView(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    view_->setRenderHint(QPainter::Antialiasing);
    view_->setMinimumSize(320, 220);
    // This widget signals the request for a context menu. The chart view inside declines such
    // events, which hands them up to its parent here.
    setContextMenuPolicy(Qt::CustomContextMenu);
    view_->setContextMenuPolicy(Qt::NoContextMenu);
    view_->setAttribute(Qt::WA_TransparentForMouseEvents, false);
}

// Builds a complete new chart and swaps it in at the end, so no axis or series of the earlier kind
// stays behind. data_ keeps the caller's order; the Pareto order applies to the local points only.
void GraphView::show(const classlib::GraphData& data) {
    data_ = data;
    auto* chart = new QChart;
    chart->setTitle(toQt(data.title));
    chart->legend()->hide();
    const bool pareto = data.kind == classlib::GraphKind::Pareto;
    const auto points = pareto ? classlib::paretoOrder(data) : data.points;
    QStringList labels;
    double top = 0;
    for (const auto& [label, value] : points) {
        labels << toQt(label);
        top = std::max(top, value);
    }
    auto* categories = new QBarCategoryAxis;
    categories->append(labels);
    auto* values = new QValueAxis;
    values->setTitleText(toQt(data.axisLabel));
    // Leaves a tenth of headroom: a largest value of 50 gives an axis up to 55. With no value
    // above 0 the axis ends at 1, since a range from 0 to 0 would have no height.
    values->setRange(0, top > 0 ? top * 1.1 : 1);
    // A series can be attached only to axes its chart already has, so the axes are added first.
    chart->addAxis(categories, Qt::AlignBottom);
    chart->addAxis(values, Qt::AlignLeft);
    if (data.kind == classlib::GraphKind::Line) {
        auto* line = new QLineSeries;
        for (std::size_t i = 0; i < points.size(); ++i)
            line->append(static_cast<double>(i), points[i].second);
        chart->addSeries(line);
        line->attachAxis(values);
        // The line's x positions are category numbers: an axis of its own, hidden, keeps them under their
        // labels.
        auto* x = new QValueAxis;
        // Half a unit on each side lines the points up with the category cells, which are centred
        // on 0, 1, 2: four points give -0.5 to 3.5. With no points the upper end stays at 0.5.
        x->setRange(-0.5, std::max<double>(0.5, static_cast<double>(points.size()) - 0.5));
        x->setVisible(false);
        chart->addAxis(x, Qt::AlignBottom);
        line->attachAxis(x);
    } else {
        auto* set = new QBarSet(toQt(data.axisLabel));
        for (const auto& point : points) *set << point.second;
        auto* bars = new QBarSeries;
        bars->append(set);
        chart->addSeries(bars);
        bars->attachAxis(categories);
        bars->attachAxis(values);
        if (pareto) {
            auto* share = new QLineSeries;
            const std::vector<double> shares = classlib::paretoShares(data);
            // Share i is drawn at x = i, the centre of bar i.
            for (std::size_t i = 0; i < shares.size(); ++i) share->append(static_cast<double>(i), shares[i]);
            chart->addSeries(share);
            auto* percent = new QValueAxis;
            percent->setRange(0, 100);
            percent->setLabelFormat("%d %%");
            chart->addAxis(percent, Qt::AlignRight);
            share->attachAxis(percent);
            auto* x = new QValueAxis;
            x->setRange(-0.5, std::max<double>(0.5, static_cast<double>(shares.size()) - 0.5));
            x->setVisible(false);
            chart->addAxis(x, Qt::AlignBottom);
            share->attachAxis(x);
        }
    }
    // setChart() takes ownership of the new chart and gives up the old one, which therefore has to
    // be deleted here, after the swap.
    QChart* old = view_->chart();
    view_->setChart(chart);
    delete old;
}

QPixmap GraphView::picture() const {
    // Renders the view at its present size, so printing scales this pixmap instead of drawing the
    // chart again.
    return view_->grab();
}

void drawOnOnePage(QPaintDevice& device, const std::vector<QPixmap>& pictures) {
    // Also keeps the division by the number of pictures below from dividing by zero.
    if (pictures.empty()) return;
    QPainter painter(&device);
    const QRect page = painter.viewport();
    // Whole pixels only: a height of 1000 for three pictures gives 333 each.
    const int share = page.height() / static_cast<int>(pictures.size());
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const QRect band(page.left(), page.top() + static_cast<int>(i) * share, page.width(), share);
        // A 640 x 480 picture in a 1200 x 600 band becomes 800 x 600 and starts 200 from the
        // band's left edge.
        const QSize size = pictures[i].size().scaled(band.size(), Qt::KeepAspectRatio);
        const QPoint corner(band.left() + (band.width() - size.width()) / 2,
                            band.top() + (band.height() - size.height()) / 2);
        painter.drawPixmap(QRect(corner, size), pictures[i]);
    }
}

}  // namespace qthost
