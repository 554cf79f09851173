// The rows a list control holds, as a Qt table model. A browse list keeps
// only the page it shows in its control, so this model never holds more
// than that page: scrolling further asks the browse (through the window's
// scroll events) for the next page instead of reading the file here. Cells
// carry the fonts and colours of their display styles and rows.
#pragma once

#include <QAbstractTableModel>
#include <QStyledItemDelegate>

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
    // A cell's font or colour role from its display style and row colours.
    QVariant look(const QModelIndex& index, int role) const;
    classlib::Window& window_;
    int control_;
    int rows_ = 0;
    int columns_ = 0;
};

// Roles beside Qt's: a cell's colours while its row is selected.
inline constexpr int kSelectedTextRole = Qt::UserRole + 1;
inline constexpr int kSelectedBackRole = Qt::UserRole + 2;

// Draws a list's cells in their display styles: a selected cell takes its
// own selected colours where it has them, Qt's highlight where not.
class ListStyleDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

// Qt alignment of a list-format justification letter.
Qt::Alignment alignmentOf(char justify);

}  // namespace qthost
