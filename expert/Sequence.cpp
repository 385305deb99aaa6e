/*
 * Keeps a single sequence editor in a function-local QPointer, which turns null when the dialog is
 * destroyed along with its parent window. showFor creates the editor, or moves it under the window
 * that asks, then records the owner, loads the owner's sequence text and shows the dialog. OK
 * commits the cells, checks them and hands the text and the row numbers back through
 * ISequenceOwner, then hides the editor.
 */
#include "expert/Sequence.h"

#include "expert/CellRowGrid.h"
#include "expert/HexText.h"
#include "core/Messages.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace tarrow::expert {

namespace {
QPointer<TfrmSequenceEditor> &theEditor()
{
    // A QPointer, so that existing() returns null once a parent window has deleted the editor.
    static QPointer<TfrmSequenceEditor> e;
    return e;
}
}  // namespace

TfrmSequenceEditor *TfrmSequenceEditor::existing() { return theEditor(); }

TfrmSequenceEditor *TfrmSequenceEditor::showFor(QWidget *window, ISequenceOwner *owner)
{
    TfrmSequenceEditor *e = theEditor();
    if (!e) {
        e = new TfrmSequenceEditor(window);
        theEditor() = e;
    } else if (e->parentWidget() != window) {
        const bool wasVisible = e->isVisible();
        // Passing the current flags keeps the editor a separate dialog window under its new
        // parent; show() below makes it visible again.
        e->setParent(window, e->windowFlags());
        if (wasVisible)
            e->hide();
    }
    e->ownerWindow_ = window;
    e->owner_ = owner;
    e->FormShow();
    e->show();
    e->raise();
    e->activateWindow();
    return e;
}

TfrmSequenceEditor::TfrmSequenceEditor(QWidget *window) : QDialog(window)
{
    setObjectName(QStringLiteral("frmSequenceEditor"));
    setWindowTitle(QStringLiteral("Sequence Editor"));
    setModal(false);

    grbSequencer = new QGroupBox(QStringLiteral("Sequencer"), this);
    grbSequencer->setObjectName(QStringLiteral("grbSequencer"));
    grdSequencer = new CellRowGrid(CellRowGrid::Accept::DecimalDigits, 2, grbSequencer);
    grdSequencer->setObjectName(QStringLiteral("grdSequencer"));
    grdSequencer->setCells(kCells);
    grdSequencer->setCellSize(24, 24);
    auto *gl = new QVBoxLayout(grbSequencer);
    gl->addWidget(grdSequencer);

    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnOK->setAutoDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &TfrmSequenceEditor::btnOKClick);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grbSequencer);
    layout->addLayout(buttons);
    resize(640, sizeHint().height());
}

void TfrmSequenceEditor::FormShow()
{
    if (!owner_ || !ownerWindow_)
        return;
    const QString seq = owner_->sequenceText();
    if (seq.isEmpty())
        return;  // the grid keeps what it held
    grdSequencer->clearCells();
    // Each entry takes three characters ("01,"), and the last has no comma, so "01,03,02" (8
    // characters) gives (8 + 1) / 3 = 3 entries, capped at 64; cell k takes the two characters at
    // 3k.
    const qsizetype n = std::min<qsizetype>((seq.size() + 1) / 3, kCells);
    for (qsizetype k = 0; k < n; ++k)
        grdSequencer->setCellText(static_cast<int>(k), seq.mid(3 * k, 2));
}

void TfrmSequenceEditor::btnOKClick()
{
    grdSequencer->commitOpenEditor();
    std::vector<uint32_t> entries;
    for (int k = 0; k < kCells; ++k) {
        const QString cell = grdSequencer->cellText(k).trimmed();
        // The wide ceiling lets numbers above 64 parse, so they are refused with the message
        // below.
        const auto value = parseDecimal(cell, 999999);
        if (!value || *value == 0)
            continue;
        if (*value > kCells) {
            ui::showMessage(this, QStringLiteral("The maximum Msg #\nis 64 in the Sequencer"));
            return;
        }
        entries.push_back(static_cast<uint32_t>(*value));
    }
    // The owner window may have closed since showFor; the result is then dropped and the editor
    // only hides.
    if (owner_ && ownerWindow_)
        owner_->setSequence(sequenceText(entries), entries);
    hide();
}

}  // namespace tarrow::expert
