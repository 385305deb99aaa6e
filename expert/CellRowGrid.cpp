/*
 * Holds the key filter, the two validators and the one-row cell grid used by the expert editors. A
 * key reaches a cell through two checks: keyPressEvent drops a refused character before it can
 * open an editor, and once an editor is open, the same CharKeyFilter and the editor's validator
 * screen what it receives. The Delegate installs both on each editor it creates. It also remembers
 * that editor, so openEditor() and commitOpenEditor() can reach it, and passes the edited text
 * through commitRule on its way into the item. currentChanged applies leaveRule to the cell left
 * behind, after the base class has committed it.
 */
#include "expert/CellRowGrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace tarrow::expert {

// ---------------------------------------------------------------------------------------------

CharKeyFilter::CharKeyFilter(QString allowed, QObject *parent) : QObject(parent), allowed_(std::move(allowed)) {}

// Empty text counts as accepted. Besides the set, the characters that Backspace, Tab and Return
// type are let through.
bool CharKeyFilter::accepts(const QString &text) const
{
    for (QChar c : text)
        if (!allowed_.contains(c) && c != QLatin1Char('\b') && c != QLatin1Char('\t') && c != QLatin1Char('\r'))
            return false;
    return true;
}

// Returning true eats the key press; every other kind of event goes on to the default handling.
bool CharKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    return discards(static_cast<QKeyEvent *>(event));
}

// Keys in the list below are never discarded. Any other key is dropped only when it types
// something outside the set: a key with no text, such as Shift, passes, and with the hex set 'g'
// is dropped while 'f' passes.
bool CharKeyFilter::discards(const QKeyEvent *key) const
{
    switch (key->key()) {
    case Qt::Key_Backspace: case Qt::Key_Tab: case Qt::Key_Backtab: case Qt::Key_Return: case Qt::Key_Enter:
    case Qt::Key_Delete: case Qt::Key_Escape: case Qt::Key_Left: case Qt::Key_Right: case Qt::Key_Up:
    case Qt::Key_Down: case Qt::Key_Home: case Qt::Key_End: case Qt::Key_PageUp: case Qt::Key_PageDown:
        return false;
    default:
        break;
    }
    return !key->text().isEmpty() && !accepts(key->text());
}

// Upper-cases the text in place before checking, so typed or pasted 'a3' becomes 'A3'. There is no
// Intermediate result: any character outside the hex set makes the whole input Invalid, and empty
// input is Acceptable.
QValidator::State UpperHexValidator::validate(QString &input, int &) const
{
    input = input.toUpper();
    for (QChar c : input)
        if (!kHexChars.contains(c))
            return Invalid;
    return Acceptable;
}

// Same check against the decimal digits, without changing the text; empty input is Acceptable.
QValidator::State DigitsValidator::validate(QString &input, int &) const
{
    for (QChar c : input)
        if (!kDecimalChars.contains(c))
            return Invalid;
    return Acceptable;
}

// ---------------------------------------------------------------------------------------------

class CellRowGrid::Delegate : public QStyledItemDelegate {
public:
    Delegate(CellRowGrid *grid, int maxChars) : QStyledItemDelegate(grid), grid_(grid), maxChars_(maxChars) {}

    // Each edit gets a fresh line edit limited to maxChars_, with the validator chosen by the
    // grid's Accept kind and the grid's shared key filter, so pasted text and typed keys are both
    // screened.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *e = new QLineEdit(parent);
        e->setMaxLength(maxChars_);
        e->setFrame(false);
        e->setAlignment(Qt::AlignCenter);
        if (grid_->accept_ == Accept::HexDigits)
            e->setValidator(new UpperHexValidator(e));
        else
            e->setValidator(new DigitsValidator(e));
        e->installEventFilter(grid_->filter_);
        // Kept in a QPointer (mutable, since createEditor is const) so that it turns null once the
        // view destroys the editor.
        editor_ = e;
        return e;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        static_cast<QLineEdit *>(editor)->setText(index.data().toString());
    }
    // The commit rule, when set, rewrites the text before it reaches the item, for example an
    // emptied cell becoming FF.
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        QString text = static_cast<QLineEdit *>(editor)->text();
        if (grid_->commitRule)
            text = grid_->commitRule(text);
        model->setData(index, text);
    }
    QLineEdit *editor() const { return editor_; }

private:
    CellRowGrid *grid_;
    int maxChars_;
    mutable QPointer<QLineEdit> editor_;
};

// The filter's character set follows the Accept kind, matching the validator the delegate gives
// each editor.
CellRowGrid::CellRowGrid(Accept accept, int maxChars, QWidget *parent) : QTableWidget(parent), accept_(accept)
{
    filter_ = new CharKeyFilter(accept == Accept::HexDigits ? kHexChars : kDecimalChars, this);
    delegate_ = new Delegate(this, maxChars);
    setItemDelegate(delegate_);
    setRowCount(1);
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    setSelectionMode(SingleSelection);
    // AnyKeyPressed lets typing start an edit; keyPressEvent screens those keys first.
    setEditTriggers(AnyKeyPressed | DoubleClicked | SelectedClicked | EditKeyPressed);
    setTabKeyNavigation(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void CellRowGrid::setCellSize(int width, int rowHeight)
{
    // The minimum section size drops to the given size when that is under 8, so cells narrower
    // than the header's default minimum keep their width.
    horizontalHeader()->setMinimumSectionSize(std::min(width, 8));
    horizontalHeader()->setDefaultSectionSize(width);
    for (int c = 0; c < columnCount(); ++c)
        setColumnWidth(c, width);
    verticalHeader()->setMinimumSectionSize(std::min(rowHeight, 8));
    verticalHeader()->setDefaultSectionSize(rowHeight);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    const int headerHeight = fontMetrics().height() + 8;
    horizontalHeader()->setFixedHeight(headerHeight);
    // The scroll bar is always shown, so its height can be counted into the fixed height: with a
    // 13-pixel font, 20-pixel rows, a 17-pixel bar and 1-pixel frames, the grid is 21 + 20 + 17 +
    // 2 = 60 pixels high.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFixedHeight(headerHeight + rowHeight + horizontalScrollBar()->sizeHint().height() + 2 * frameWidth());
}

void CellRowGrid::setCells(int n)
{
    // A negative count becomes 0. Every header is relabelled, but items are created only for
    // columns from the old count on, so shrinking creates nothing and the kept cells keep their
    // text.
    n = std::max(n, 0);
    const int old = columnCount();
    setColumnCount(n);
    QStringList headers;
    for (int c = 0; c < n; ++c)
        headers << QString::number(c + 1);
    setHorizontalHeaderLabels(headers);
    for (int c = old; c < n; ++c) {
        auto *i = new QTableWidgetItem;
        i->setTextAlignment(Qt::AlignCenter);
        setItem(0, c, i);
    }
}

QString CellRowGrid::cellText(int k) const
{
    // An index out of range, or a cell without an item, gives an empty string.
    const QTableWidgetItem *i = item(0, k);
    return i ? i->text() : QString();
}

void CellRowGrid::setCellText(int k, const QString &text)
{
    // Out-of-range indexes are ignored; a missing item is created centred, as setCells does.
    if (k < 0 || k >= columnCount())
        return;
    QTableWidgetItem *i = item(0, k);
    if (!i) {
        i = new QTableWidgetItem;
        i->setTextAlignment(Qt::AlignCenter);
        setItem(0, k, i);
    }
    i->setText(text);
}

void CellRowGrid::clearCells()
{
    for (int c = 0; c < columnCount(); ++c)
        setCellText(c, QString());
}

// Null whenever no edit is in progress, and also when the remembered editor has already been
// destroyed.
QLineEdit *CellRowGrid::openEditor() const { return state() == EditingState ? delegate_->editor() : nullptr; }

void CellRowGrid::commitOpenEditor()
{
    // commitData runs setModelData, so commitRule applies; NoHint leaves the current cell where it
    // is, so leaveRule does not run.
    if (QLineEdit *e = openEditor()) {
        commitData(e);
        closeEditor(e, QAbstractItemDelegate::NoHint);
    }
}

void CellRowGrid::keyPressEvent(QKeyEvent *event)
{
    // A typed character that a cell may not hold must not start an edit either.
    if (state() != EditingState && filter_->discards(event)) {
        event->accept();
        return;
    }
    // While an edit is in progress, the key goes on unchecked here; the editor's own filter and
    // validator handle it.
    QTableWidget::keyPressEvent(event);
}

void CellRowGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableWidget::currentChanged(current, previous);  // commits the cell being edited
    // Runs only after the base call has committed the edit, so leaveRule sees the committed text.
    // The column check covers a previous cell whose column no longer exists, and the cell is
    // rewritten only when the rule changes it, for example empty to 00.
    if (leaveRule && previous.isValid() && previous != current && previous.column() < columnCount()) {
        const QString before = cellText(previous.column());
        const QString after = leaveRule(before);
        if (after != before)
            setCellText(previous.column(), after);
    }
}

}  // namespace tarrow::expert
