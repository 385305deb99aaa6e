/*
 * Shows the I2C clock dialog: a spin box in kHz, filled from the link's current clock, and an OK
 * button that passes the value to the main window. A file-level guarded pointer holds the dialog;
 * open() reuses the dialog it points to or creates one. btnOKClick sends the clock, clears the
 * pointer and hands the dialog to release().
 */
#include "shell/Bitrate.h"

#include "shell/Main.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tarrow {

namespace {
QPointer<TfrmBitrate> g_bitrate;
}

TfrmBitrate *TfrmBitrate::instance() { return g_bitrate; }

TfrmBitrate *TfrmBitrate::open(TfrmMain *main)
{
    if (!g_bitrate)
        g_bitrate = new TfrmBitrate(main);
    g_bitrate->bringUp();
    return g_bitrate;
}

TfrmBitrate::TfrmBitrate(TfrmMain *main) : TClockDialog(main, QStringLiteral("I²C Frequency"))
{
    setObjectName(QStringLiteral("frmBitrate"));

    pnlClock = new QFrame(this);
    pnlClock->setObjectName(QStringLiteral("pnlClock"));
    pnlClock->setFrameShape(QFrame::StyledPanel);
    pnlClock->setFrameShadow(QFrame::Sunken);
    pnlClock->setToolTip(QStringLiteral("Click on up/down arrows to increase/decrease frequency"));
    pnlClock->setStatusTip(pnlClock->toolTip());

    spnClock = new QSpinBox(pnlClock);
    spnClock->setObjectName(QStringLiteral("spnClock"));
    // 1 to 1000 kHz, matching the limits in the note below.
    spnClock->setRange(1, 1000);
    spnClock->setAlignment(Qt::AlignRight);
    // Room for five digits plus the arrow buttons.
    spnClock->setMinimumWidth(spnClock->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 40);
    // The link's clock is truncated to whole kHz, so 400000 shows 400. Values that come out below
    // 1 or above 1000 are clamped by the spin box to 1 or 1000.
    spnClock->setValue(static_cast<int>(main->link().I2CClock / 1000));
    auto *unit = new QLabel(QStringLiteral("kHz"), pnlClock);
    unit->setObjectName(QStringLiteral("lblUnit"));
    unit->setBuddy(spnClock);

    auto *note = new QLabel(QStringLiteral("Note: min. I2C clock = 1 kHz                 max. I2C clock = 1 MHz"), pnlClock);
    note->setObjectName(QStringLiteral("lblNote"));
    note->setTextFormat(Qt::PlainText);
    note->setWordWrap(true);

    // The output drive choice exists for the request but is never offered.
    chbDrive = new QCheckBox(QStringLiteral("Use FM+ output drive"), pnlClock);
    chbDrive->setObjectName(QStringLiteral("chbDrive"));
    // Hidden but checked, so the request always carries the drive flag set.
    chbDrive->setChecked(true);
    chbDrive->setVisible(false);

    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(spnClock);
    row->addWidget(unit);
    row->addStretch(1);
    auto *panel = new QVBoxLayout(pnlClock);
    panel->setContentsMargins(12, 12, 12, 10);
    panel->setSpacing(10);
    panel->addLayout(row);
    panel->addWidget(note);

    connect(btnOK, &QPushButton::clicked, this, &TfrmBitrate::btnOKClick);
    btnOK->setMinimumWidth(80);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(pnlClock);
    layout->addLayout(buttons);
    setFixedWidth(230);
    spnClock->setFocus();
}

void TfrmBitrate::btnOKClick()
{
    // Commits text that was typed but not yet accepted, so a value entered without pressing Enter
    // is the one sent.
    spnClock->interpretText();
    const auto clock = static_cast<uint32_t>(spnClock->value());
    const bool drive = chbDrive->isChecked();
    // The value is passed in kHz, straight from the spin box.
    main_->HID_UpdateClock(clock, drive);
    // Cleared before release, so the next open() builds a new dialog that shows the clock just
    // sent.
    if (g_bitrate == this)
        g_bitrate = nullptr;
    release();
}

}  // namespace tarrow
