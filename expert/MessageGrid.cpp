/*
 * Table widget that overlays a second view sharing its model and selection model on its left edge,
 * to show the first fixedColumns_ columns while the main view scrolls sideways. The two vertical
 * scroll bars drive each other. Width changes of fixed columns are copied to the overlay, and
 * updateFixedGeometry resizes it after each resize or geometry update. Public row numbers count
 * from 1 and are shifted to the table's 0-based rows. Items are created on first write by itemFor,
 * with their column's alignment. moveCursor, scrollTo and setCurrentRowNumber keep the current
 * cell out of the fixed columns.
 */
#include "expert/MessageGrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace tarrow::expert {

namespace {
// Fixed cells: header colours, never shown as selected.
class FixedCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The shared selection covers whole rows, so the selected and focus states are removed here to
    // keep fixed cells looking like the header.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        option->backgroundBrush = option->palette.button();
    }
};
}  // namespace

MessageGrid::MessageGrid(QWidget *parent) : QTableWidget(parent)
{
    setEditTriggers(NoEditTriggers);
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerPixel);
    verticalHeader()->hide();
    horizontalHeader()->setDefaultAlignment(Qt::Alignment::fromInt(Qt::AlignCenter | Qt::TextWordWrap));
    horizontalHeader()->setHighlightSections(false);

    fixed_ = new QTableView(this);
    fixed_->setObjectName(QStringLiteral("fixedColumns"));
    fixed_->setModel(model());
    // With one selection model, selecting a row in either view selects it in both.
    fixed_->setSelectionModel(selectionModel());
    // The overlay takes no focus, so keys always reach this view and its keyPressEvent.
    fixed_->setFocusPolicy(Qt::NoFocus);
    fixed_->setEditTriggers(NoEditTriggers);
    fixed_->setSelectionBehavior(SelectRows);
    fixed_->setSelectionMode(SingleSelection);
    fixed_->setVerticalScrollMode(ScrollPerPixel);
    fixed_->verticalHeader()->hide();
    fixed_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    fixed_->horizontalHeader()->setDefaultAlignment(Qt::Alignment::fromInt(Qt::AlignCenter | Qt::TextWordWrap));
    fixed_->horizontalHeader()->setHighlightSections(false);
    fixed_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fixed_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fixed_->setFrameShape(QFrame::NoFrame);
    fixed_->setItemDelegate(new FixedCellDelegate(fixed_));
    QPalette p = fixed_->palette();
    p.setBrush(QPalette::Base, p.button());
    fixed_->setPalette(p);
    // The scrolling viewport is stacked below the overlay so the fixed cells paint on top of it.
    viewport()->stackUnder(fixed_);
    fixed_->hide();

    // QAbstractSlider emits valueChanged only when the value changes, so the two-way link settles
    // instead of looping.
    connect(fixed_->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(), &QAbstractSlider::setValue);
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, fixed_->verticalScrollBar(), &QAbstractSlider::setValue);
    // Only resizes of fixed columns are copied, and the overlay is re-sized to their new total
    // width.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        if (logical < fixedColumns_) {
            fixed_->setColumnWidth(logical, size);
            updateFixedGeometry();
        }
    });

    auto rowOf = [](const QModelIndex &index) { return index.row() + 1; };
    // Clicks in either view are reported with a 1-based row.
    for (QAbstractItemView *view : {static_cast<QAbstractItemView *>(this), static_cast<QAbstractItemView *>(fixed_)}) {
        connect(view, &QAbstractItemView::clicked, this, [this, rowOf](const QModelIndex &i) { emit rowClicked(rowOf(i)); });
        connect(view, &QAbstractItemView::doubleClicked, this,
                [this, rowOf](const QModelIndex &i) { emit rowDoubleClicked(rowOf(i)); });
    }
    // An invalid current index, which has no row, is not reported.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
        if (current.isValid())
            emit currentRowNumberChanged(current.row() + 1);
    });
}

void MessageGrid::setColumns(const QList<Column> &columns, int fixedColumns)
{
    setColumnCount(static_cast<int>(columns.size()));
    centred_.clear();
    QStringList headers;
    for (int c = 0; c < columns.size(); ++c) {
        headers << columns[c].header;
        setColumnWidth(c, columns[c].width);
        if (columns[c].centred)
            centred_.insert(c);
    }
    setHorizontalHeaderLabels(headers);
    // The count is clamped to the number of columns; asking for 3 fixed columns of 2 gives 2.
    fixedColumns_ = std::clamp(fixedColumns, 0, static_cast<int>(columns.size()));
    for (int c = 0; c < columns.size(); ++c) {
        // The overlay hides every non-fixed column, so it shows only the fixed ones.
        fixed_->setColumnHidden(c, c >= fixedColumns_);
        if (c < fixedColumns_)
            fixed_->setColumnWidth(c, columns[c].width);
    }
    fixed_->setVisible(fixedColumns_ > 0);
    // Existing cells take the alignment of their column.
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c)
            if (QTableWidgetItem *i = item(r, c))
                i->setTextAlignment(centred_.contains(c) ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter));
    updateFixedGeometry();
}

void MessageGrid::setRowHeights(int headerHeight, int rowHeight)
{
    for (QTableView *v : {static_cast<QTableView *>(this), fixed_}) {
        v->horizontalHeader()->setFixedHeight(headerHeight);
        // The minimum section size is lowered when rowHeight is below it; otherwise the smaller
        // default height would not apply.
        v->verticalHeader()->setMinimumSectionSize(std::min(rowHeight, v->verticalHeader()->minimumSectionSize()));
        v->verticalHeader()->setDefaultSectionSize(rowHeight);
        v->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    }
    updateFixedGeometry();
}

void MessageGrid::setRows(int n) { setRowCount(std::max(0, n)); }

QString MessageGrid::cell(int row, int col) const
{
    // Row counts from 1; a cell with no item reads as an empty string.
    const QTableWidgetItem *i = item(row - 1, col);
    return i ? i->text() : QString();
}

QTableWidgetItem *MessageGrid::itemFor(int row, int col)
{
    // Out-of-range cells return null, so setCell and setCellColour then do nothing.
    if (row < 1 || row > rowCount() || col < 0 || col >= columnCount())
        return nullptr;
    QTableWidgetItem *i = item(row - 1, col);
    if (!i) {
        i = new QTableWidgetItem;
        // Items are selectable but not editable.
        i->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        i->setTextAlignment(centred_.contains(col) ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter));
        setItem(row - 1, col, i);
    }
    return i;
}

void MessageGrid::setCell(int row, int col, const QString &text)
{
    if (QTableWidgetItem *i = itemFor(row, col))
        i->setText(text);
}

void MessageGrid::setCellColour(int row, int col, const QColor &colour)
{
    if (QTableWidgetItem *i = itemFor(row, col))
        i->setForeground(colour);
}

void MessageGrid::clearCells(int row, int fromCol, int toCol)
{
    // Only cells that have items are cleared, so no items are created here.
    for (int c = fromCol; c <= toCol; ++c)
        if (item(row - 1, c))
            setCell(row, c, QString());
}

bool MessageGrid::cellsEmpty(int row, int fromCol, int toCol) const
{
    for (int c = fromCol; c <= toCol; ++c)
        if (!cell(row, c).isEmpty())
            return false;
    return true;
}

void MessageGrid::insertRowAt(int row)
{
    // Clamped: 0 or less inserts at the top, and anything past the end appends.
    insertRow(std::clamp(row, 1, rowCount() + 1) - 1);
}

void MessageGrid::removeRowAt(int row)
{
    if (row >= 1 && row <= rowCount())
        removeRow(row - 1);
}

int MessageGrid::currentRowNumber() const
{
    const int r = currentRow();
    return r < 0 ? 1 : r + 1;
}

void MessageGrid::setCurrentRowNumber(int row)
{
    if (row < 1 || row > rowCount())
        return;
    // The current column is moved past the fixed ones. With two fixed columns and column 0
    // current, column 2 becomes current, capped at the last column.
    const int col = std::max(currentColumn(), fixedColumns_);
    setCurrentCell(row - 1, std::min(col, columnCount() - 1));
}

void MessageGrid::keyPressEvent(QKeyEvent *event)
{
    const int k = event->key();
    const auto mods = event->modifiers();
    const bool keypad = mods & Qt::KeypadModifier;
    const bool plain = !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    // Accepted: digits on the main keyboard, A-F, and keypad 1-6 (keypad 0 and 7-9 are not). Shift
    // is allowed, but Ctrl, Alt or Meta pass the key on.
    const bool editorKey = plain && ((!keypad && k >= Qt::Key_0 && k <= Qt::Key_9) || (k >= Qt::Key_A && k <= Qt::Key_F) ||
                                     (keypad && k >= Qt::Key_1 && k <= Qt::Key_6));
    if (editorKey) {
        emit hexKeyPressed(currentRowNumber());
        event->accept();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

void MessageGrid::resizeEvent(QResizeEvent *event)
{
    QTableWidget::resizeEvent(event);
    updateFixedGeometry();
}

// The overlay is re-placed whenever the table lays out its headers and scroll bars.
void MessageGrid::updateGeometries()
{
    QTableWidget::updateGeometries();
    updateFixedGeometry();
}

QModelIndex MessageGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    QModelIndex current = QTableWidget::moveCursor(cursorAction, modifiers);
    // A cursor landing in a fixed column goes to the first scrollable column of that row, unless
    // every column is fixed.
    if (current.isValid() && current.column() < fixedColumns_ && fixedColumns_ < columnCount())
        current = model()->index(current.row(), fixedColumns_);
    return current;
}

void MessageGrid::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    // A request for a fixed-column cell scrolls to the first scrollable cell of that row instead.
    if (index.isValid() && index.column() < fixedColumns_ && fixedColumns_ < columnCount())
        QTableWidget::scrollTo(model()->index(index.row(), fixedColumns_), hint);
    else
        QTableWidget::scrollTo(index, hint);
}

void MessageGrid::updateFixedGeometry()
{
    if (!fixed_ || fixedColumns_ == 0)
        return;
    int width = 0;
    for (int c = 0; c < fixedColumns_; ++c)
        width += columnWidth(c);
    // The width is the sum of the fixed column widths (40 and 60 give 100). The overlay starts
    // inside the frame and is tall enough to cover the header and the viewport.
    fixed_->setGeometry(frameWidth(), frameWidth(), width, viewport()->height() + horizontalHeader()->height());
}

}  // namespace tarrow::expert
