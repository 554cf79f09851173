// The rows a list control holds, as a Qt table model. A browse list keeps
// only the page it shows in its control, so this model never holds more
// than that page: scrolling further asks the browse (through the window's
// scroll events) for the next page instead of reading the file here.
#pragma once

#include <QAbstractTableModel>

#include "platform/classlib/Window.h"

namespace qthost {

class ListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    ListModel(classlib::Window& window, int control, QObject* parent = nullptr);

    // Takes the control's rows and format again.
    void refresh();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const classlib::Control* control() const;
    classlib::Window& window_;
    int control_;
    int rows_ = 0;
    int columns_ = 0;
};

// Qt alignment of a list-format justification letter.
Qt::Alignment alignmentOf(char justify);

}  // namespace qthost
