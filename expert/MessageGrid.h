#pragma once
// The message-list grid of the expert windows: a table whose rows are messages (row 1 is the
// first message; the header row is row 0 and is the table's header), with columns of given
// captions, widths and alignment, of which the first few are fixed: they stay in place when the
// grid scrolls sideways and are painted like the header. Cells are shown, not edited in place
// (the message editors edit them).
//
// It reports clicks, double-clicks and the keys that open an editor (the digits and the letters
// A-F of the main keyboard, and the keypad's 1-6) with the row they happened on.
//
// The fixed columns are a second view over the same model and selection, laid over the left
// edge of this one and scrolled with it.

#include <QList>
#include <QSet>
#include <QString>
#include <QTableWidget>

namespace tarrow::expert {

class MessageGrid : public QTableWidget {
    Q_OBJECT
public:
    struct Column {
        QString header;
        int width = 64;
        bool centred = false;
    };

    explicit MessageGrid(QWidget *parent = nullptr);

    void setColumns(const QList<Column> &columns, int fixedColumns);
    void setRowHeights(int headerHeight, int rowHeight);

    // Rows count from 1.
    int rows() const { return rowCount(); }
    void setRows(int n);
    QString cell(int row, int col) const;
    void setCell(int row, int col, const QString &text);
    // Text colour of one cell (the SPI list shows its MOSI captions in olive).
    void setCellColour(int row, int col, const QColor &colour);
    void clearCells(int row, int fromCol, int toCol);
    bool cellsEmpty(int row, int fromCol, int toCol) const;
    // A new empty row becomes number row (1..rows+1); the rows from there move down.
    void insertRowAt(int row);
    void removeRowAt(int row);

    // The current row, 1..rows (1 when nothing is current).
    int currentRowNumber() const;
    void setCurrentRowNumber(int row);

    // The view that shows the fixed columns.
    QTableView *fixedView() const { return fixed_; }
    int fixedColumns() const { return fixedColumns_; }

signals:
    void rowClicked(int row);
    void rowDoubleClicked(int row);
    void hexKeyPressed(int row);
    void currentRowNumberChanged(int row);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    void updateGeometries() override;

private:
    void updateFixedGeometry();
    QTableWidgetItem *itemFor(int row, int col);

    QTableView *fixed_ = nullptr;
    int fixedColumns_ = 0;
    QSet<int> centred_;
};

}  // namespace tarrow::expert
