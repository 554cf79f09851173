// A list control as a Qt table model (see ListModel.h).
#include "platform/qt/ListModel.h"

#include <QBrush>
#include <QGuiApplication>

#include "platform/qt/QtLook.h"
#include "platform/qt/QtText.h"

namespace qthost {

// Letters other than R, D and C align left, and so does 0.
Qt::Alignment alignmentOf(char justify) {
    switch (justify) {
        case 'R': case 'D': return Qt::AlignRight | Qt::AlignVCenter;
        case 'C': return Qt::AlignCenter;
        default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

ListModel::ListModel(classlib::Window& window, int control, QObject* parent)
    : QAbstractTableModel(parent), window_(window), control_(control) {
    refresh();
}

// Looks the control up on each call instead of keeping a pointer, as the window may lose the
// control while a view still uses the model. Callers have to deal with nullptr.
const classlib::Control* ListModel::control() const {
    return window_.exists(control_) ? &window_[control_] : nullptr;
}

// Compares the control's present size with the counts last given to the views. The same size is
// announced as changed data, another size as a model reset.
void ListModel::refresh() {
    const classlib::Control* c = control();
    const int rows = c ? static_cast<int>(c->rows.size()) : 0;
    int columns = c ? static_cast<int>(c->format.columns.size()) : 0;
    // A list without a format shows its first row field.
    if (c && columns == 0 && !c->rows.empty()) columns = 1;
    // Rows rewritten in place keep the view's indexes: a reset would drop
    // the row the first click of a double click pressed, and the second
    // click would come as a plain press.
    if (rows == rows_ && columns == columns_) {
        // An empty model has no corner cells to name, so nothing is sent for it.
        if (rows_ > 0 && columns_ > 0) emit dataChanged(index(0, 0), index(rows_ - 1, columns_ - 1));
        return;
    }
    // The counts change only between begin and end, as Qt requires; a view must not meet the new
    // size before the reset is announced.
    beginResetModel();
    rows_ = rows;
    columns_ = columns;
    endResetModel();
}

// A valid parent is a cell, and the cells of a table have no children; returning rows_ for it
// would describe a tree.
int ListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int ListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columns_; }

QVariant ListModel::data(const QModelIndex& index, int role) const {
    const classlib::Control* c = control();
    // The control's rows can shrink before refresh() runs again, while rows_ still holds the older
    // count, so the row is tested against the live vector.
    if (!c || !index.isValid() || index.row() >= static_cast<int>(c->rows.size())) return {};
    const bool formatted = !c->format.columns.empty();
    switch (role) {
        case Qt::DisplayRole: {
            // The window counts rows and columns from 1 and Qt from 0: the top left cell is asked
            // for as (1, 1).
            if (formatted) return toQt(window_.cellText(control_, index.row() + 1, index.column() + 1));
            const auto& fields = c->rows[static_cast<std::size_t>(index.row())].fields;
            return fields.empty() ? QString() : toQt(fields.front());
        }
        case Qt::DecorationRole: {
            if (!formatted) return {};
            const int icon = window_.cellIcon(control_, index.row() + 1, index.column() + 1);
            // Icon numbers count from 1. With three entries in iconTable, 1 to 3 are valid and 3
            // reads element 2; 0 or 4 shows no icon.
            if (icon < 1 || icon > static_cast<int>(c->iconTable.size())) return {};
            const QIcon image = iconFor(c->iconTable[static_cast<std::size_t>(icon - 1)]);
            return image.isNull() ? QVariant() : QVariant(image);
        }
        case Qt::FontRole:
        case Qt::ForegroundRole:
        case Qt::BackgroundRole:
        case kSelectedTextRole:
        case kSelectedBackRole:
            return formatted ? look(index, role) : QVariant();
        case Qt::TextAlignmentRole:
            if (formatted && index.column() < static_cast<int>(c->format.columns.size()))
                return QVariant::fromValue(alignmentOf(c->format.columns[static_cast<std::size_t>(index.column())].justify));
            return {};
        default: return {};
    }
}

QVariant ListModel::look(const QModelIndex& index, int role) const {
    const classlib::CellLook cell = window_.cellLook(control_, index.row() + 1, index.column() + 1);
    // A negative colour means none is set. The invalid QVariant then leaves the choice to the
    // view, while 0 is passed on as a colour.
    const auto colour = [](long value) { return value >= 0 ? QVariant(QBrush(toQColor(value))) : QVariant(); };
    switch (role) {
        case Qt::FontRole:  // only a styled cell differs from the list's own font
            return cell.style ? QVariant(toQFont(cell.font, QGuiApplication::font())) : QVariant();
        case Qt::ForegroundRole: return colour(cell.textColour);
        case Qt::BackgroundRole: return colour(cell.backColour);
        case kSelectedTextRole: return colour(cell.selectedTextColour);
        default: return colour(cell.selectedBackColour);
    }
}

void ListStyleDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    const QVariant text = index.data(kSelectedTextRole), back = index.data(kSelectedBackRole);
    // Both groups are set so a selected row keeps its colours when its window is not the active
    // one.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        if (text.isValid()) option->palette.setBrush(group, QPalette::HighlightedText, text.value<QBrush>());
        if (back.isValid()) option->palette.setBrush(group, QPalette::Highlight, back.value<QBrush>());
    }
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    const classlib::Control* c = control();
    // A list without a format has a column in the model but none in format.columns, so its header
    // gets no text.
    if (!c || orientation != Qt::Horizontal || section >= static_cast<int>(c->format.columns.size())) return {};
    const classlib::ListColumn& column = c->format.columns[static_cast<std::size_t>(section)];
    if (role == Qt::DisplayRole) return toQt(column.heading);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(alignmentOf(column.headingJustify ? column.headingJustify : column.justify));
    return {};
}

}  // namespace qthost
