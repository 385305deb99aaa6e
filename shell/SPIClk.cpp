/*
 * Keeps at most one SPI clock dialog alive through a guarded global pointer. open() reuses or
 * builds it and preselects the clock last confirmed. The OK handler writes the chosen kSpiClocks
 * entry back to the main window's SCLK, status panel 5 and the board, then drops the pointer and
 * releases the dialog.
 */
#include "shell/SPIClk.h"

#include "board/Report.h"
#include "shell/Main.h"
#include "shell/StatusPanels.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarrow {

namespace {
QPointer<TfrmSPIclk> g_spiClk;
}

TfrmSPIclk *TfrmSPIclk::instance() { return g_spiClk; }

TfrmSPIclk *TfrmSPIclk::open(TfrmMain *main)
{
    if (!g_spiClk)
        g_spiClk = new TfrmSPIclk(main);
    // SCLK is used as a list index only when it lies in 0..5; otherwise the combo keeps its
    // current entry.
    if (main->SCLK >= 0 && main->SCLK < static_cast<int>(kSpiClocks.size()))
        g_spiClk->cmbSPIclk->setCurrentIndex(main->SCLK);
    g_spiClk->bringUp();
    return g_spiClk;
}

TfrmSPIclk::TfrmSPIclk(TfrmMain *main) : TClockDialog(main, QStringLiteral("SPI Clock Frequency"))
{
    setObjectName(QStringLiteral("frmSPIclk"));
    cmbSPIclk = new QComboBox(this);
    cmbSPIclk->setObjectName(QStringLiteral("cmbSPIclk"));
    cmbSPIclk->setEditable(false);
    for (const auto &c : kSpiClocks)
        cmbSPIclk->addItem(QString::fromUtf8(c.item));
    // Entry 1 ("1 MHz", divider 35, so 36 MHz / 36) is the starting choice until an SCLK is
    // applied.
    cmbSPIclk->setCurrentIndex(1);
    cmbSPIclk->setMinimumWidth(130);

    connect(btnOK, &QPushButton::clicked, this, &TfrmSPIclk::btnOKClick);
    btnOK->setMinimumWidth(80);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 12);
    layout->setSpacing(12);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(cmbSPIclk);
    row->addStretch(1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addStretch(1);
    layout->addLayout(row);
    layout->addLayout(buttons);
    setFixedWidth(230);
}

void TfrmSPIclk::btnOKClick()
{
    int index = cmbSPIclk->currentIndex();
    const auto valid = [](int i) { return i >= 0 && i < static_cast<int>(kSpiClocks.size()); };
    // With no valid selection the last confirmed index is kept, or entry 1 when that is out of
    // range too, so kSpiClocks is never indexed outside its six entries.
    if (!valid(index))
        index = valid(main_->SCLK) ? main_->SCLK : 1;
    const SpiClockChoice &choice = kSpiClocks[static_cast<size_t>(index)];
    main_->SCLK = index;
    main_->statusPanels()->setPanelText(5, panelMarkup(QString::fromUtf8(choice.panelText), "clBlue"));
    main_->HID_SPI_SCLK(choice.divider, 0);
    // The pointer is dropped before release(), so instance() and open() stop handing out this
    // dialog.
    if (g_spiClk == this)
        g_spiClk = nullptr;
    release();
}

}  // namespace tarrow
