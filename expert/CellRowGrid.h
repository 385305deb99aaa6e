#pragma once
// Small editing pieces shared by the message editors and the sequence editor.
//
// CharKeyFilter: an event filter that lets through only the characters of a given set (plus
// backspace, tab and return) when they are typed; keys that type nothing (arrows, Delete, Home,
// Escape) pass. Install it on an edit or a grid.
//
// UpperHexValidator / DigitsValidator: what an edit or cell may hold, also when text is pasted;
// the hex one shows letters in upper case.
//
// CellRowGrid: a grid of one edit row whose columns are headed "1", "2", ... and whose cells
// each hold a short text (a hex byte, a row number). Typing starts editing a cell; the typed
// characters pass the key filter. When the current cell moves on to another cell, the cell left
// behind goes through leaveRule (for example "an empty cell becomes 00"); when focus leaves the
// grid, the cell keeps what was typed. commitOpenEditor() ends an edit in progress the same way,
// for a window that closes while a cell is being typed in. A cell whose edit ends (return, moving
// on, focus leaving) first goes through commitRule, when one is set (for example "an emptied
// cell becomes FF"); leaveRule follows when the current cell moves on.

#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>
#include <QValidator>
#include <functional>

namespace tarrow::expert {

class CharKeyFilter : public QObject {
    Q_OBJECT
public:
    CharKeyFilter(QString allowed, QObject *parent);
    bool accepts(const QString &text) const;
    // Whether the filter throws this key press away.
    bool discards(const QKeyEvent *key) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString allowed_;
};

class UpperHexValidator : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override;
};

class DigitsValidator : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override;
};

inline const QString kHexChars = QStringLiteral("0123456789ABCDEFabcdef");
inline const QString kDecimalChars = QStringLiteral("0123456789");

class CellRowGrid : public QTableWidget {
    Q_OBJECT
public:
    enum class Accept { HexDigits, DecimalDigits };

    CellRowGrid(Accept accept, int maxChars, QWidget *parent = nullptr);

    int cells() const { return columnCount(); }
    // n columns headed "1".."n"; cells that stay keep their text, new ones are empty.
    void setCells(int n);
    QString cellText(int k) const;  // k from 0
    void setCellText(int k, const QString &text);
    void clearCells();
    void commitOpenEditor();
    // Cells of the given width; the grid takes the height of its header, its row and its
    // scroll bar.
    void setCellSize(int width, int rowHeight);
    // The line edit of the cell being edited, or null.
    QLineEdit *openEditor() const;

    std::function<QString(const QString &)> leaveRule;
    std::function<QString(const QString &)> commitRule;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    class Delegate;
    Accept accept_;
    Delegate *delegate_ = nullptr;
    CharKeyFilter *filter_ = nullptr;
};

}  // namespace tarrow::expert
