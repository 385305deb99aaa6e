/*
 * A panel for a real-time clock/calendar at a fixed bus address. It mirrors the chip's sixteen
 * registers in a grid whose Value cells hold each byte as hex text. Each checkbox, combo, digit
 * display and up/down pair owns part of one register. Its handler changes the display, rebuilds
 * that register's byte into its cell and, while Auto Write is ticked, writes the byte. Device
 * reads go the other way: UpdateRegisterN masks the byte, stores it in the cell and sets the
 * controls with their signals blocked, so nothing is written back. A QTimer repeats the time read
 * until it is stopped by the user, by a failed read, by another window becoming active or by
 * closing the panel.
 */
#include "panels/clock_memory/RT0001.h"

#include "panels/common/UpperCaseValidator.h"
#include "panels/clock_memory/RT0001Conversions.h"
#include "panels/common/UpDownButtons.h"
#include "panels/common/ClockDisplay.h"
#include "panels/common/DigitDisplay.h"
#include "core/Messages.h"
#include "core/PanelHost.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTimer>
#include <QValidator>
#include <QVBoxLayout>

namespace tarrow {

using namespace rt0001;

namespace {

// Row names for registers 0x00..0x0F; the index of each name is its register number.
const char *const kRegisterNames[16] = {
    "control/status 1", "control/status 2", "seconds",      "minutes",       "hours",          "day",
    "weekdays",         "month/century",    "years",        "minute alarm",  "hour alarm",     "day alarm",
    "weekday alarm",    "CLKOUT control",   "timer control", "timer"};

// Only the low byte is kept, so 0x1A3 is shown as the text of 0xA3.
QString hex2(int v)
{
    return hexText(v & 0xFF, 2);
}


// The blocker keeps setChecked from emitting while a device read sets the box, so no handler runs
// and no write follows.
void setBox(QCheckBox *box, bool checked, const QString &caption)
{
    const QSignalBlocker block(box);
    box->setChecked(checked);
    box->setText(caption);
}

}  // namespace

TPanelKind &TfrmRT0001::kind()
{
    // A function-local static, so every RT0001 panel shares this one kind object, created on first
    // use.
    static TPanelKind k{kAddress, {}};
    return k;
}

TfrmRT0001::TfrmRT0001(IPanelHost *main) : TDevicePanel(main, QStringLiteral("TfrmRT0001"), kind())
{
    setWindowTitle(QStringLiteral("RT0001 Real time clock/calendar"));
    // The address is fixed; there is no address selector and no panel-wide key filter; writes
    // never switch Auto Write off and its caption stays "Auto Write".
    setAddressSource([]() -> std::optional<uint8_t> { return kAddress; });
    setKeyPreview(false);
    setSwitchOffOnFailure(false);
    // The widgets must exist before connectControls, setHints and seedFromPc, which all use them.
    buildForm();
    connectControls();
    cyclic_ = false;
    setHints();
    // Runs after connectControls, so the grid and displays start from the PC's clock and the
    // caption of the cyclic button is already set.
    seedFromPc();
}

// ---------------------------------------------------------------------------------------------
// Form

void TfrmRT0001::buildForm()
{
    auto *top = new QHBoxLayout(this);
    auto *left = new QGridLayout;
    // Stretch factors 3 and 2 split the width between the control groups and the register grid.
    top->addLayout(left, 3);

    auto group = [this](const char *name, const QString &title) {
        auto *g = new QGroupBox(title, this);
        g->setObjectName(QLatin1String(name));
        return g;
    };
    auto box = [](QWidget *parent, const char *name, const QString &caption) {
        auto *b = new QCheckBox(caption, parent);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    auto button = [](QWidget *parent, const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, parent);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    auto spin = [](QWidget *parent, const char *name) {
        auto *s = new TUpDownButtons(parent);
        s->setObjectName(QLatin1String(name));
        return s;
    };
    auto digits = [](QWidget *parent, const char *name, int count) {
        auto *d = new ui::TDigitDisplay(count, parent);
        d->setObjectName(QLatin1String(name));
        // Two-digit displays are 52 px wide; the four-digit year display is 92 px.
        d->setFixedSize(count == 2 ? 52 : 92, 36);
        return d;
    };
    auto dayName = [](QWidget *parent, const char *name) {
        auto *l = new QLabel(QStringLiteral("SUN"), parent);
        l->setObjectName(QLatin1String(name));
        l->setAlignment(Qt::AlignCenter);
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setFixedSize(52, 26);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        return l;
    };
    // A display with its up/down buttons at its right.
    auto withSpin = [](QWidget *display, QWidget *spinner) {
        auto *h = new QHBoxLayout;
        h->setSpacing(2);
        h->addWidget(display);
        h->addWidget(spinner, 0, Qt::AlignVCenter);
        h->addStretch();
        return h;
    };

    // Control/Status 1
    auto *g1 = group("grbControlStatus1", QStringLiteral("Control/Status 1"));
    auto *l1 = new QVBoxLayout(g1);
    chbTEST1 = box(g1, "chbTEST1", QStringLiteral("TEST"));
    chbSTOP = box(g1, "chbSTOP", QStringLiteral("STOP"));
    chbTESTC = box(g1, "chbTESTC", QStringLiteral("TESTC"));
    // The "tag" property is each box's bit weight in register 0x00 (bits 7, 5 and 3). The weights
    // sum to 0xA8, the mask UpdateRegister0 applies, and chbRegister0Click sets or clears exactly
    // that weight.
    for (auto [b, w] : {std::pair{chbTEST1, 128}, {chbSTOP, 32}, {chbTESTC, 8}}) {
        b->setProperty("tag", w);
        l1->addWidget(b);
    }
    l1->addStretch();

    // Control/Status 2
    auto *g2 = group("grbControlStatus2", QStringLiteral("Control/Status 2"));
    auto *l2 = new QGridLayout(g2);
    chbTI = box(g2, "chbTI", QStringLiteral("TI/TP"));
    chbAF = box(g2, "chbAF", QStringLiteral("AF"));
    chbTF = box(g2, "chbTF", QStringLiteral("TF"));
    chbAIE = box(g2, "chbAIE", QStringLiteral("AIE"));
    chbTIE = box(g2, "chbTIE", QStringLiteral("TIE"));
    int i = 0;
    // The weights are bits 4..0 of register 0x01 and sum to 0x1F, the mask used by
    // chbRegister1Click and UpdateRegister1. With i%3 as the row and i/3 as the column, the five
    // boxes fill three rows of column 0 and two of column 1.
    for (auto [b, w] : {std::pair{chbTI, 16}, {chbAF, 8}, {chbTF, 4}, {chbAIE, 2}, {chbTIE, 1}}) {
        b->setProperty("tag", w);
        l2->addWidget(b, i % 3, i / 3);
        ++i;
    }

    // Clock Time
    auto *g3 = group("grbClockTime", QStringLiteral("Clock Time"));
    auto *l3 = new QGridLayout(g3);
    Clock = new ui::TClockDisplay(true, g3);
    Clock->setObjectName(QStringLiteral("Clock"));
    Clock->setFixedSize(180, 44);
    l3->addWidget(Clock, 0, 0, 1, 2);
    auto *spins = new QHBoxLayout;
    spnHours = spin(g3, "spnHours");
    spnMinutes = spin(g3, "spnMinutes");
    spnSeconds = spin(g3, "spnSeconds");
    spins->addWidget(new QLabel(QStringLiteral("Hour  Min.  Sec"), g3));
    for (auto *s : {spnHours, spnMinutes, spnSeconds})
        spins->addWidget(s);
    spins->addStretch();
    l3->addLayout(spins, 1, 0, 1, 2);
    l3->addWidget(new QLabel(QStringLiteral("Clock integrity"), g3), 2, 0);
    chbVL = box(g3, "chbVL", QStringLiteral("not guaranteed"));
    l3->addWidget(chbVL, 2, 1);
    btnReadTime = button(g3, "btnReadTime", QStringLiteral("Read Time"));
    btnCyclic = button(g3, "btnCyclic", QStringLiteral("Cyclic Read Start"));
    l3->addWidget(btnReadTime, 3, 0);
    l3->addWidget(btnCyclic, 3, 1);

    // Clock Date
    auto *g4 = group("grbClockDate", QStringLiteral("Clock Date"));
    auto *l4 = new QGridLayout(g4);
    LEDday = digits(g4, "LEDday", 2);
    LEDmonth = digits(g4, "LEDmonth", 2);
    LEDyear = digits(g4, "LEDyear", 4);
    LEDyear->setMinimum(1);
    spnDay = spin(g4, "spnDay");
    spnMonth = spin(g4, "spnMonth");
    spnYear = spin(g4, "spnYear");
    l4->addWidget(new QLabel(QStringLiteral("Day"), g4), 0, 0);
    l4->addWidget(new QLabel(QStringLiteral("Month"), g4), 0, 1);
    l4->addWidget(new QLabel(QStringLiteral("Year"), g4), 0, 2);
    l4->addLayout(withSpin(LEDday, spnDay), 1, 0);
    l4->addLayout(withSpin(LEDmonth, spnMonth), 1, 1);
    l4->addLayout(withSpin(LEDyear, spnYear), 1, 2);
    lblWeekday = dayName(g4, "lblWeekday");
    spnWeekday = spin(g4, "spnWeekday");
    l4->addWidget(new QLabel(QStringLiteral("Weekday"), g4), 2, 0);
    l4->addLayout(withSpin(lblWeekday, spnWeekday), 3, 0);
    btnReadDate = button(g4, "btnReadDate", QStringLiteral("Read Date"));
    l4->addWidget(btnReadDate, 3, 2);

    // Set Alarm Time
    auto *g5 = group("grbAlarmTime", QStringLiteral("Set Alarm Time"));
    auto *l5 = new QGridLayout(g5);
    AlarmClock = new ui::TClockDisplay(false, g5);
    AlarmClock->setObjectName(QStringLiteral("AlarmClock"));
    AlarmClock->setFixedSize(120, 44);
    l5->addWidget(AlarmClock, 0, 0);
    auto *aspins = new QHBoxLayout;
    spnAlarmHours = spin(g5, "spnAlarmHours");
    spnAlarmMinutes = spin(g5, "spnAlarmMinutes");
    aspins->addWidget(new QLabel(QStringLiteral("Hour  Min."), g5));
    aspins->addWidget(spnAlarmHours);
    aspins->addWidget(spnAlarmMinutes);
    aspins->addStretch();
    l5->addLayout(aspins, 1, 0);
    chbMinuteAlarm = box(g5, "chbMinuteAlarm", QStringLiteral("Minute Alarm Disabled"));
    chbHourAlarm = box(g5, "chbHourAlarm", QStringLiteral("Hour Alarm Disabled"));
    chbDayAlarm = box(g5, "chbDayAlarm", QStringLiteral("Day Alarm Disabled"));
    chbWeekdayAlarm = box(g5, "chbWeekdayAlarm", QStringLiteral("Weekday Alarm Disabled"));
    i = 0;
    // All four boxes start ticked to match the 0x80 disabled flag that seedFromPc puts in cells
    // 0x09..0x0C.
    for (auto *b : {chbMinuteAlarm, chbHourAlarm, chbDayAlarm, chbWeekdayAlarm}) {
        b->setChecked(true);
        l5->addWidget(b, i++, 1);
    }

    // Alarm Date
    auto *g6 = group("grbAlarmDate", QStringLiteral("Alarm Date"));
    auto *l6 = new QGridLayout(g6);
    LEDalarmday = digits(g6, "LEDalarmday", 2);
    spnAlarmDay = spin(g6, "spnAlarmDay");
    l6->addWidget(new QLabel(QStringLiteral("Day"), g6), 0, 0);
    l6->addLayout(withSpin(LEDalarmday, spnAlarmDay), 1, 0);
    lblAlarmWeekday = dayName(g6, "lblAlarmWeekday");
    spnAlarmWeekday = spin(g6, "spnAlarmWeekday");
    l6->addWidget(new QLabel(QStringLiteral("Weekday"), g6), 0, 1);
    l6->addLayout(withSpin(lblAlarmWeekday, spnAlarmWeekday), 1, 1);
    l6->setRowStretch(2, 1);

    // CLKOUT control
    auto *g7 = group("grbCLKOUT", QStringLiteral("CLKOUT control"));
    auto *l7 = new QGridLayout(g7);
    chbCLKOUT = box(g7, "chbCLKOUT", QStringLiteral("CLKOUT active"));
    // Ticked with index 0 to match the 0x80 seeded into cell 0x0D.
    chbCLKOUT->setChecked(true);
    cmbCLKOUT = new QComboBox(g7);
    cmbCLKOUT->setObjectName(QStringLiteral("cmbCLKOUT"));
    // The item index is the low two bits of register 0x0D in both cmbCLKOUTChange and
    // UpdateRegister13, so the order of the items sets the byte.
    cmbCLKOUT->addItems({QStringLiteral("32.768 kHz"), QStringLiteral("1024 Hz"), QStringLiteral("32 Hz"), QStringLiteral("1 Hz")});
    l7->addWidget(chbCLKOUT, 0, 0, 1, 2);
    l7->addWidget(new QLabel(QStringLiteral("Frequency"), g7), 1, 0);
    l7->addWidget(cmbCLKOUT, 1, 1);

    // Timer Control
    auto *g8 = group("grbTimer", QStringLiteral("Timer Control"));
    auto *l8 = new QGridLayout(g8);
    chbTimerDisable = box(g8, "chbTimerDisable", QStringLiteral("Timer Disabled"));
    cmbTimer = new QComboBox(g8);
    cmbTimer->setObjectName(QStringLiteral("cmbTimer"));
    // The item index is the low two bits of register 0x0E. seedFromPc selects index 3 to match its
    // seeded 0x03.
    cmbTimer->addItems({QStringLiteral("4096 Hz"), QStringLiteral("64 Hz"), QStringLiteral("1Hz"), QStringLiteral("1/60 Hz")});
    // "FF" matches the 0xFF seeded into cell 0x0F. A maximum of two characters keeps the text to
    // one byte.
    edtTimer = new QLineEdit(QStringLiteral("FF"), g8);
    edtTimer->setObjectName(QStringLiteral("edtTimer"));
    edtTimer->setMaxLength(2);
    edtTimer->setValidator(new TUpperCaseValidator(edtTimer));
    edtTimer->setFixedWidth(40);
    edtTimer->setAlignment(Qt::AlignCenter);
    l8->addWidget(chbTimerDisable, 0, 0, 1, 2);
    l8->addWidget(new QLabel(QStringLiteral("Countdown Frequency"), g8), 1, 0);
    l8->addWidget(cmbTimer, 1, 1);
    l8->addWidget(new QLabel(QStringLiteral("Timer (hex)"), g8), 2, 0);
    l8->addWidget(edtTimer, 2, 1, Qt::AlignLeft);

    left->addWidget(g1, 0, 0);
    left->addWidget(g2, 0, 1);
    left->addWidget(g3, 1, 0);
    left->addWidget(g4, 1, 1);
    left->addWidget(g5, 2, 0);
    left->addWidget(g6, 2, 1);
    left->addWidget(g7, 3, 0);
    left->addWidget(g8, 3, 1);
    left->setRowStretch(4, 1);

    // Register grid
    auto *right = new QVBoxLayout;
    top->addLayout(right, 2);
    // One row per register: column 0 holds the number, 1 the name, 2 the value. The value cells
    // are what the write buttons send.
    stgRegisters = new QTableWidget(16, 3, this);
    stgRegisters->setObjectName(QStringLiteral("stgRegisters"));
    stgRegisters->setHorizontalHeaderLabels({QString(), QStringLiteral("Name"), QStringLiteral("Value")});
    stgRegisters->verticalHeader()->hide();
    stgRegisters->verticalHeader()->setDefaultSectionSize(20);
    // Cells are never edited in place; only setCell and setCellText change them.
    stgRegisters->setEditTriggers(QAbstractItemView::NoEditTriggers);
    stgRegisters->setSelectionMode(QAbstractItemView::SingleSelection);
    stgRegisters->setSelectionBehavior(QAbstractItemView::SelectRows);
    stgRegisters->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    stgRegisters->setColumnWidth(0, 44);
    stgRegisters->setColumnWidth(2, 56);
    for (int r = 0; r < 16; ++r) {
        auto *number = new QTableWidgetItem(QStringLiteral("0x") + hex2(r));
        number->setBackground(palette().window());
        stgRegisters->setItem(r, 0, number);
        stgRegisters->setItem(r, 1, new QTableWidgetItem(QString::fromLatin1(kRegisterNames[r])));
        auto *value = new QTableWidgetItem(QStringLiteral("00"));
        value->setTextAlignment(Qt::AlignCenter);
        stgRegisters->setItem(r, 2, value);
    }
    // The minimum height fits all 16 rows at 20 px plus the header, so no register scrolls out of
    // view.
    stgRegisters->setMinimumHeight(20 * 16 + stgRegisters->horizontalHeader()->sizeHint().height() + 4);
    stgRegisters->setMinimumWidth(250);
    right->addWidget(stgRegisters);
    lblActive = new QLabel(QStringLiteral("Active Register = 0x00"), this);
    lblActive->setObjectName(QStringLiteral("lblActive"));
    right->addWidget(lblActive);
    chbAutoWrite = addAutoWrite(QStringLiteral("chbAutoWrite"), false, true);
    chbAutoWrite->setText(QStringLiteral("Auto Write"));
    right->addWidget(chbAutoWrite);
    auto *buttons = new QGridLayout;
    btnReadRegister = button(this, "btnReadRegister", QStringLiteral("Read Register"));
    btnWriteRegister = button(this, "btnWriteRegister", QStringLiteral("Write Register"));
    btnReadAll = button(this, "btnReadAll", QStringLiteral("Read All"));
    btnWriteAll = button(this, "btnWriteAll", QStringLiteral("Write All"));
    btnReset = button(this, "btnReset", QStringLiteral("Reset"));
    buttons->addWidget(btnReadRegister, 0, 0);
    buttons->addWidget(btnWriteRegister, 0, 1);
    buttons->addWidget(btnReadAll, 1, 0);
    buttons->addWidget(btnWriteAll, 1, 1);
    buttons->addWidget(btnReset, 2, 0);
    right->addLayout(buttons);
    right->addStretch();

    // Created stopped; btnCyclicClick starts it and stopCyclic stops it.
    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setInterval(kCyclicIntervalMs);
}

void TfrmRT0001::setHints()
{
    auto hint = [](QWidget *w, const char *one, const char *two) {
        // The tooltip has two lines, saying what a 0 and a 1 in that bit mean.
        w->setToolTip(QString::fromLatin1(one) + QLatin1Char('\n') + QString::fromLatin1(two));
    };
    hint(chbTEST1, "0: normal mode", "1: EXT_CLK test mode");
    hint(chbSTOP, "0: RTC source clock runs", "1: the RTC clock is stopped");
    hint(chbTESTC, "0: normal operation", "1: Power-on reset override may be enabled");
    hint(chbTI, "0 INT is active when TF is active (subject to the status of TIE)", "1 INT pulses active");
    hint(chbAF, "0 alarm flag inactive", "1 alarm flag active");
    hint(chbTF, "0 timer flag inactive", "1 timer flag active");
    hint(chbAIE, "0 alarm interrupt disabled", "1 alarm interrupt enabled");
    hint(chbTIE, "0 timer interrupt disabled", "1 timer interrupt enabled");
    hint(chbVL, "0: clock integrity is guaranteed", "1: integrity of the clock information is no longer guaranteed");
    hint(chbMinuteAlarm, "0: minute alarm is enabled", "1: minute alarm is disabled");
    hint(chbHourAlarm, "0: hour alarm is enabled", "1: hour alarm is disabled");
    hint(chbDayAlarm, "0: day alarm is enabled", "1: day alarm is disabled");
    hint(chbWeekdayAlarm, "0: weekday alarm is enabled", "1: weekday alarm is disabled");
    hint(chbCLKOUT, "0: the CLKOUT output is inhibited", "1: the CLKOUT output is activated");
    hint(chbTimerDisable, "0: timer is disabled", "1: timer is enabled");
    btnReadRegister->setToolTip(QStringLiteral("Read active register"));
    btnWriteRegister->setToolTip(QStringLiteral("Write active register"));
    btnReadAll->setToolTip(QStringLiteral("Read all clock registers"));
    btnWriteAll->setToolTip(QStringLiteral("Write all clock registers"));
    btnReset->setToolTip(QStringLiteral("Reset all the registers to 0x00 (no write to RT0001). No I2C data is transmitted."));
    btnCyclic->setToolTip(QStringLiteral("Do a continuous read of the clock registers"));
}

void TfrmRT0001::seedFromPc()
{
    // A single currentDateTime call, so the date and the time come from the same instant even
    // around midnight.
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    Clock->setTime(t.hour(), t.minute(), t.second());
    LEDday->setValue(d.day());
    LEDalarmday->setValue(d.day());
    LEDmonth->setValue(d.month());
    LEDyear->setValue(d.year());
    weekday_ = weekdayValue(d);
    // The alarm weekday starts equal to today's weekday.
    alarmWeekday_ = weekday_;
    // UpdateRegister6 sets only the cell and the label; it never writes.
    UpdateRegister6(static_cast<uint8_t>(weekday_));
    UpdateAlarmWeekday();  // writes 0x0C once while Auto Write is ticked
    {
        // Blocked so that setting the index does not call cmbCLKOUTChange, which would write
        // register 0x0D while Auto Write is ticked.
        const QSignalBlocker block(cmbCLKOUT);
        cmbCLKOUT->setCurrentIndex(0);
    }
    // Control/status cells start at zero, matching the unticked boxes.
    setCell(0x00, 0x00);
    setCell(0x01, 0x00);
    setCell(0x02, bcdEncode(t.second()));
    setCell(0x03, bcdEncode(t.minute()));
    setCell(0x04, bcdEncode(t.hour()));
    setCell(0x05, bcdEncode(d.day()));
    setCell(0x06, static_cast<uint8_t>(weekday_));
    // The month byte carries bit 7 when centuryBit says the year needs it.
    setCell(0x07, static_cast<uint8_t>(bcdEncode(d.month()) | (centuryBit(d.year()) ? 0x80 : 0)));
    setCellText(0x08, yearCell(d.year()));
    // 0x80 is the alarm-disabled flag with a zero value, matching the ticked Minute and Hour Alarm
    // boxes.
    setCell(0x09, 0x80);
    setCell(0x0A, 0x80);
    // The day alarm holds today's encoded day with the disabled flag 0x80 ORed in.
    setCell(0x0B, static_cast<uint8_t>(bcdEncode(d.day()) | 0x80));
    setCell(0x0C, static_cast<uint8_t>(alarmWeekday_ | 0x80));
    setCell(0x0D, 0x80);
    // 0x03 means the enable flag is clear and the frequency index is 3, matching cmbTimer's index
    // set below.
    setCell(0x0E, 0x03);
    setCell(0x0F, 0xFF);
    {
        const QSignalBlocker block(cmbTimer);
        // Blocked so that the seeded index does not call cmbTimerChange and write register 0x0E.
        cmbTimer->setCurrentIndex(3);
    }
}

void TfrmRT0001::connectControls()
{
    for (QCheckBox *b : {chbTEST1, chbSTOP, chbTESTC})
        connect(b, &QCheckBox::clicked, this, [this, b] { chbRegister0Click(b); });
    for (QCheckBox *b : {chbTI, chbAF, chbTF, chbAIE, chbTIE})
        connect(b, &QCheckBox::clicked, this, [this, b] { chbRegister1Click(b); });
    // stepClock takes field 0 as hours, 1 as minutes and any other value as seconds.
    connect(spnHours, &TUpDownButtons::upClick, this, [this] { stepClock(0, true); });
    connect(spnHours, &TUpDownButtons::downClick, this, [this] { stepClock(0, false); });
    connect(spnMinutes, &TUpDownButtons::upClick, this, [this] { stepClock(1, true); });
    connect(spnMinutes, &TUpDownButtons::downClick, this, [this] { stepClock(1, false); });
    connect(spnSeconds, &TUpDownButtons::upClick, this, [this] { stepClock(2, true); });
    connect(spnSeconds, &TUpDownButtons::downClick, this, [this] { stepClock(2, false); });
    connect(chbVL, &QCheckBox::clicked, this, &TfrmRT0001::chbVLClick);
    connect(spnDay, &TUpDownButtons::upClick, this, [this] { stepDay(true); });
    connect(spnDay, &TUpDownButtons::downClick, this, [this] { stepDay(false); });
    connect(spnWeekday, &TUpDownButtons::upClick, this, [this] { stepWeekday(true); });
    connect(spnWeekday, &TUpDownButtons::downClick, this, [this] { stepWeekday(false); });
    connect(spnMonth, &TUpDownButtons::upClick, this, [this] { stepMonth(true); });
    connect(spnMonth, &TUpDownButtons::downClick, this, [this] { stepMonth(false); });
    connect(spnYear, &TUpDownButtons::upClick, this, [this] { stepYear(true); });
    connect(spnYear, &TUpDownButtons::downClick, this, [this] { stepYear(false); });
    connect(spnAlarmHours, &TUpDownButtons::upClick, this, [this] { stepAlarm(0, true); });
    connect(spnAlarmHours, &TUpDownButtons::downClick, this, [this] { stepAlarm(0, false); });
    connect(spnAlarmMinutes, &TUpDownButtons::upClick, this, [this] { stepAlarm(1, true); });
    connect(spnAlarmMinutes, &TUpDownButtons::downClick, this, [this] { stepAlarm(1, false); });
    connect(spnAlarmDay, &TUpDownButtons::upClick, this, [this] { stepAlarmDay(true); });
    connect(spnAlarmDay, &TUpDownButtons::downClick, this, [this] { stepAlarmDay(false); });
    connect(spnAlarmWeekday, &TUpDownButtons::upClick, this, [this] { stepAlarmWeekday(true); });
    connect(spnAlarmWeekday, &TUpDownButtons::downClick, this, [this] { stepAlarmWeekday(false); });
    // Passes the register number; alarmBoxClick indexes its tables with reg - 0x09, so only
    // 0x09..0x0C are passed.
    connect(chbMinuteAlarm, &QCheckBox::clicked, this, [this] { alarmBoxClick(0x09); });
    connect(chbHourAlarm, &QCheckBox::clicked, this, [this] { alarmBoxClick(0x0A); });
    connect(chbDayAlarm, &QCheckBox::clicked, this, [this] { alarmBoxClick(0x0B); });
    connect(chbWeekdayAlarm, &QCheckBox::clicked, this, [this] { alarmBoxClick(0x0C); });
    // The box and the combo share one handler, which rebuilds the whole 0x0D byte from both.
    connect(chbCLKOUT, &QCheckBox::clicked, this, &TfrmRT0001::cmbCLKOUTChange);
    connect(cmbCLKOUT, &QComboBox::currentIndexChanged, this, &TfrmRT0001::cmbCLKOUTChange);
    // The same sharing applies to register 0x0E: the box and the combo call cmbTimerChange.
    connect(chbTimerDisable, &QCheckBox::clicked, this, &TfrmRT0001::cmbTimerChange);
    connect(cmbTimer, &QComboBox::currentIndexChanged, this, &TfrmRT0001::cmbTimerChange);
    // textChanged also fires on setText from edtTimerExit; UpdateRegister15 blocks it while
    // showing a read value.
    connect(edtTimer, &QLineEdit::textChanged, this, &TfrmRT0001::edtTimerChange);
    // The key filtering and focus-out handling for this edit are done in eventFilter.
    edtTimer->installEventFilter(this);
    connect(stgRegisters, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int, int) { stgRegistersSelectCell(row); });
    connect(btnReadRegister, &QPushButton::clicked, this, &TfrmRT0001::btnReadRegisterClick);
    connect(btnWriteRegister, &QPushButton::clicked, this, &TfrmRT0001::btnWriteRegisterClick);
    connect(btnReadTime, &QPushButton::clicked, this, [this] { ReadTimeClick(); });
    connect(btnReadDate, &QPushButton::clicked, this, &TfrmRT0001::btnReadDateClick);
    connect(btnReadAll, &QPushButton::clicked, this, &TfrmRT0001::btnReadAllClick);
    connect(btnWriteAll, &QPushButton::clicked, this, &TfrmRT0001::btnWriteAllClick);
    connect(btnReset, &QPushButton::clicked, this, &TfrmRT0001::btnResetClick);
    connect(btnCyclic, &QPushButton::clicked, this, &TfrmRT0001::btnCyclicClick);
    connect(Timer, &QTimer::timeout, this, &TfrmRT0001::TimerTimer);
    showCyclicCaption();
    if (main()) {
        // Another window becoming active deactivates this one, which stops the cyclic read.
        connect(main()->mdiArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *w) {
            // A null w (no sub-window active) does not stop the cyclic read; only another panel's
            // window does.
            if (w && w->widget() != this && cyclic_)
                stopCyclic();
        });
    }
}

// ---------------------------------------------------------------------------------------------
// Grid

QString TfrmRT0001::cell(int reg) const
{
    // reg & 0x0F keeps the row within 0..15, so reg 0x12 addresses row 2.
    return stgRegisters->item(reg & 0x0F, 2)->text();
}

void TfrmRT0001::setCell(int reg, uint8_t v)
{
    setCellText(reg, hex2(v));
}

void TfrmRT0001::setCellText(int reg, const QString &text)
{
    stgRegisters->item(reg & 0x0F, 2)->setText(text);
}

bool TfrmRT0001::cellValue(int reg, uint8_t &v) const
{
    bool ok = false;
    // Base-16 parse. Empty or non-hex text fails. A value above 0xFF, such as "1FF" (511), or a
    // signed negative value, is rejected, and v is left unchanged.
    const int value = cell(reg).toInt(&ok, 16);
    if (!ok || value < 0 || value > 0xFF)
        return false;
    v = static_cast<uint8_t>(value);
    return true;
}

void TfrmRT0001::stgRegistersSelectCell(int row)
{
    // currentCellChanged gives -1 when the current cell is cleared. That case is ignored, so
    // selected_ keeps the last valid row.
    if (row < 0 || row > 15)
        return;
    selected_ = row;
    lblActive->setText(QStringLiteral("Active Register = 0x") + hex2(row));
}

// ---------------------------------------------------------------------------------------------
// Writes

bool TfrmRT0001::autoWrite() const
{
    return autoWriteOn();
}

void TfrmRT0001::writeRegister(int reg, uint8_t v)
{
    // Writes of this panel look at no status: the grid keeps what was edited.
    WriteByte(static_cast<uint8_t>(reg), v);
}

// ---------------------------------------------------------------------------------------------
// Controls

void TfrmRT0001::chbRegister0Click(QCheckBox *box)
{
    const int bit = box->property("tag").toInt();
    // With controlStatus1_ at 0x20, ticking TEST gives 0x20 | 0x80 = 0xA0. Unticking STOP then
    // gives 0xA0 & ~0x20 = 0x80.
    controlStatus1_ = static_cast<uint8_t>(box->isChecked() ? controlStatus1_ | bit : controlStatus1_ & ~bit);
    setCell(0x00, controlStatus1_);
    if (autoWrite())
        writeRegister(0x00, controlStatus1_);
}

void TfrmRT0001::chbRegister1Click(QCheckBox *box)
{
    const int bit = box->property("tag").toInt();
    controlStatus2_ = static_cast<uint8_t>(box->isChecked() ? controlStatus2_ | bit : controlStatus2_ & ~bit);
    // Only the five bits owned by boxes survive, so bits 5..7 of register 0x01 are always written
    // as 0.
    controlStatus2_ &= 0x1F;
    setCell(0x01, controlStatus2_);
    if (autoWrite())
        writeRegister(0x01, controlStatus2_);
}

void TfrmRT0001::stepClock(int field, bool up)
{
    switch (field) {
    case 0:
        // Each step changes the display first; the Update routine then derives the register byte
        // from the display, not from the cell.
        Clock->setHours(step(Step::Hours, Clock->hours(), up));
        UpdateClockHours();
        break;
    case 1:
        Clock->setMinutes(step(Step::Sixty, Clock->minutes(), up));
        UpdateClockMinutes();
        break;
    default:
        Clock->setSeconds(step(Step::Sixty, Clock->seconds(), up));
        UpdateClockSeconds();
        break;
    }
}

void TfrmRT0001::UpdateClockSeconds()
{
    // Bit 7 is the integrity flag taken from chbVL, so every seconds write carries it. chbVLClick
    // relies on this to write the flag.
    const uint8_t v = static_cast<uint8_t>(bcdEncode(Clock->seconds()) | (chbVL->isChecked() ? 0x80 : 0));
    setCell(0x02, v);
    if (autoWrite())
        writeRegister(0x02, v);
}

void TfrmRT0001::UpdateClockMinutes()
{
    // Minutes and hours carry no flag bits, only the encoded value.
    const uint8_t v = bcdEncode(Clock->minutes());
    setCell(0x03, v);
    if (autoWrite())
        writeRegister(0x03, v);
}

void TfrmRT0001::UpdateClockHours()
{
    const uint8_t v = bcdEncode(Clock->hours());
    setCell(0x04, v);
    if (autoWrite())
        writeRegister(0x04, v);
}

void TfrmRT0001::chbVLClick()
{
    // The caption is changed first; the byte is then rebuilt from the box's new state.
    chbVL->setText(chbVL->isChecked() ? QStringLiteral("not guaranteed") : QStringLiteral("guaranteed"));
    UpdateClockSeconds();
}

void TfrmRT0001::stepDay(bool up)
{
    LEDday->setValue(step(Step::Day, LEDday->value(), up));
    UpdateClockDay();
}

void TfrmRT0001::UpdateClockDay()
{
    const uint8_t v = bcdEncode(LEDday->value());
    setCell(0x05, v);
    if (autoWrite())
        writeRegister(0x05, v);
}

void TfrmRT0001::stepWeekday(bool up)
{
    weekday_ = step(Step::Weekday, weekday_, up);
    // UpdateRegister6 only shows the value, so the Auto Write is done here.
    UpdateRegister6(static_cast<uint8_t>(weekday_));
    if (autoWrite())
        writeRegister(0x06, static_cast<uint8_t>(weekday_));
}

void TfrmRT0001::stepMonth(bool up)
{
    LEDmonth->setValue(step(Step::Month, LEDmonth->value(), up));
    UpdateClockMonth();
}

void TfrmRT0001::UpdateClockMonth()
{
    // The century bit stays as the cell has it, so that stepping the month does not move the
    // device into the other century.
    uint8_t cell7 = 0;
    // If the cell does not parse, cell7 stays 0 and the century bit is taken as clear.
    cellValue(0x07, cell7);
    // Only the month bits are replaced. For example, 0x85 stepped to month 6 keeps its 0x80 bit.
    const uint8_t v = static_cast<uint8_t>(bcdEncode(LEDmonth->value()) | (cell7 & 0x80));
    setCell(0x07, v);
    if (autoWrite())
        writeRegister(0x07, v);
}

void TfrmRT0001::stepYear(bool up)
{
    LEDyear->setValue(step(Step::Year, LEDyear->value(), up));
    UpdateClockYear();
}

void TfrmRT0001::UpdateClockYear()
{
    const int year = LEDyear->value();
    // The cell gets yearCell's text, while the device gets yearByte; the two are separate
    // conversions.
    setCellText(0x08, yearCell(year));
    uint8_t cell7 = 0;
    cellValue(0x07, cell7);
    // With cell7 = 0x12, a year whose centuryBit is true gives 0x92; otherwise 0x12 stays as it
    // is.
    const uint8_t month = static_cast<uint8_t>(centuryBit(year) ? cell7 | 0x80 : cell7 & 0x7F);
    setCell(0x07, month);
    if (autoWrite()) {
        // The year goes first. Register 0x07 is written only when the century bit actually
        // changed, so most year steps cost one write.
        writeRegister(0x08, yearByte(year));
        // A year that crosses into the other century also needs the device's century bit.
        if (month != cell7)
            writeRegister(0x07, month);
    }
}

void TfrmRT0001::stepAlarm(int field, bool up)
{
    if (field == 0) {
        AlarmClock->setHours(step(Step::Hours, AlarmClock->hours(), up));
        AlarmHourUpdate();
    } else {
        AlarmClock->setMinutes(step(Step::Sixty, AlarmClock->minutes(), up));
        AlarmMinuteUpdate();
    }
}

void TfrmRT0001::AlarmMinuteUpdate()
{
    // Bit 7 is the disabled flag from the box. A ticked box with minute value m gives 0x80 |
    // encoded m.
    const uint8_t v = static_cast<uint8_t>(bcdEncode(AlarmClock->minutes()) | (chbMinuteAlarm->isChecked() ? 0x80 : 0));
    setCell(0x09, v);
    if (autoWrite())
        writeRegister(0x09, v);
}

void TfrmRT0001::AlarmHourUpdate()
{
    // Same layout as the minute alarm, with the hour box supplying bit 7.
    const uint8_t v = static_cast<uint8_t>(bcdEncode(AlarmClock->hours()) | (chbHourAlarm->isChecked() ? 0x80 : 0));
    setCell(0x0A, v);
    if (autoWrite())
        writeRegister(0x0A, v);
}

void TfrmRT0001::stepAlarmDay(bool up)
{
    LEDalarmday->setValue(step(Step::Day, LEDalarmday->value(), up));
    AlarmDayUpdate();
}

void TfrmRT0001::AlarmDayUpdate()
{
    // Same layout again, with the day box supplying bit 7.
    const uint8_t v = static_cast<uint8_t>(bcdEncode(LEDalarmday->value()) | (chbDayAlarm->isChecked() ? 0x80 : 0));
    setCell(0x0B, v);
    if (autoWrite())
        writeRegister(0x0B, v);
}

void TfrmRT0001::stepAlarmWeekday(bool up)
{
    alarmWeekday_ = step(Step::Weekday, alarmWeekday_, up);
    UpdateAlarmWeekday();
}

void TfrmRT0001::UpdateAlarmWeekday()
{
    // Also called from seedFromPc; the label and the cell are kept in step with alarmWeekday_.
    lblAlarmWeekday->setText(weekdayName(alarmWeekday_));
    const uint8_t v = static_cast<uint8_t>(alarmWeekday_ | (chbWeekdayAlarm->isChecked() ? 0x80 : 0));
    setCell(0x0C, v);
    if (autoWrite())
        writeRegister(0x0C, v);
}

void TfrmRT0001::alarmBoxClick(int reg)
{
    static const char *const words[4] = {"Minute Alarm", "Hour Alarm", "Day Alarm", "Weekday Alm"};
    QCheckBox *const boxes[4] = {chbMinuteAlarm, chbHourAlarm, chbDayAlarm, chbWeekdayAlarm};
    // Register 0x09 maps to index 0, and so on up to 0x0C at index 3.
    const int i = reg - 0x09;
    QCheckBox *box = boxes[i];
    // The caption changes before the parse, so it follows the box even when the cell does not
    // parse and nothing is written.
    box->setText(QString::fromLatin1(words[i]) + (box->isChecked() ? QStringLiteral(" Disabled") : QStringLiteral(" Enabled")));
    uint8_t v = 0;
    if (!cellValue(reg, v))
        return;
    // Only bit 7 changes. 0x30 ticked becomes 0xB0, and 0xB0 unticked becomes 0x30.
    v = static_cast<uint8_t>(box->isChecked() ? v | 0x80 : v & 0x7F);
    setCell(reg, v);
    if (autoWrite())
        writeRegister(reg, v);
}

void TfrmRT0001::cmbCLKOUTChange()
{
    // currentIndex is -1 for an empty combo and is clamped to 0. Index 2 with the box ticked gives
    // 0x82.
    const uint8_t v = static_cast<uint8_t>(std::max(cmbCLKOUT->currentIndex(), 0) | (chbCLKOUT->isChecked() ? 0x80 : 0));
    chbCLKOUT->setText(chbCLKOUT->isChecked() ? QStringLiteral("CLKOUT active") : QStringLiteral("CLKOUT inactive"));
    setCell(0x0D, v);
    if (autoWrite())
        writeRegister(0x0D, v);
}

void TfrmRT0001::cmbTimerChange()
{
    // Same layout for register 0x0E: the index in bits 0..1 and bit 7 from chbTimerDisable.
    const uint8_t v = static_cast<uint8_t>(std::max(cmbTimer->currentIndex(), 0) | (chbTimerDisable->isChecked() ? 0x80 : 0));
    chbTimerDisable->setText(chbTimerDisable->isChecked() ? QStringLiteral("Timer Enabled") : QStringLiteral("Timer Disabled"));
    setCell(0x0E, v);
    if (autoWrite())
        writeRegister(0x0E, v);
}

bool TfrmRT0001::timerText(uint8_t &v)
{
    const QString text = edtTimer->text();
    const auto value = parseHex(text);
    // Missing or above 0xFF counts as a conversion error, which is shown. The caller's v is then
    // untouched.
    if (!value || *value > 0xFF) {
        ui::showError(this, hexConversionError(text));
        return false;
    }
    v = static_cast<uint8_t>(*value);
    return true;
}

void TfrmRT0001::edtTimerChange(const QString &text)
{
    uint8_t v = 0;
    // The cell takes only two-digit text, so a single typed digit leaves the grid as it was until
    // the second one arrives.
    if (text.size() == 2 && parseHex(text))  // a pasted non-hexadecimal text never reaches the grid
        setCellText(0x0F, text);
    if (autoWrite() && timerText(v))
        writeRegister(0x0F, v);
}

void TfrmRT0001::edtTimerExit()
{
    uint8_t v = 0;
    if (timerText(v)) {
        const QString normal = hex2(v);
        // Rewriting the text emits textChanged, so edtTimerChange runs again with the normal form
        // and may write it.
        if (edtTimer->text() != normal)
            edtTimer->setText(normal);
    }
}

bool TfrmRT0001::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edtTimer) {
        if (event->type() == QEvent::KeyPress) {
            // The timer edit's own key filter, with the rule of the panel-wide one.
            const auto *key = static_cast<QKeyEvent *>(event);
            const QString text = key->text();
            // Ctrl or Meta shortcuts and Delete pass unfiltered. Any other key with a character
            // TKeyFilter rejects is consumed by returning true, so the edit never sees it.
            if (!(key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) && key->key() != Qt::Key_Delete)
                for (QChar c : text)
                    if (!TKeyFilter::allowed(c))
                        return true;  // dropped
        } else if (event->type() == QEvent::FocusOut) {
            // Leaving for another control; a menu or another window taking the focus is not leaving.
            const auto reason = static_cast<QFocusEvent *>(event)->reason();
            // Any other reason counts as leaving the edit, so the text is checked and put in
            // normal form.
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
                edtTimerExit();
        }
    }
    // Every other event, and every allowed key, still goes through the base panel's filter.
    return TDevicePanel::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Register display updates

void TfrmRT0001::UpdateRegister(int reg, uint8_t v)
{
    // The register number is masked, and the default case takes 0x0F.
    switch (reg & 0x0F) {
    case 0x00: UpdateRegister0(v); break;
    case 0x01: UpdateRegister1(v); break;
    case 0x02: UpdateRegister2(v); break;
    case 0x03: UpdateRegister3(v); break;
    case 0x04: UpdateRegister4(v); break;
    case 0x05: UpdateRegister5(v); break;
    case 0x06: UpdateRegister6(v); break;
    case 0x07: UpdateRegister7(v); break;
    case 0x08: UpdateRegister8(v); break;
    case 0x09: UpdateRegister9(v); break;
    case 0x0A: UpdateRegister10(v); break;
    case 0x0B: UpdateRegister11(v); break;
    case 0x0C: UpdateRegister12(v); break;
    case 0x0D: UpdateRegister13(v); break;
    case 0x0E: UpdateRegister14(v); break;
    default: UpdateRegister15(v); break;
    }
}

void TfrmRT0001::UpdateRegister0(uint8_t v)
{
    // Only bits 7, 5 and 3, the ones with boxes, are kept. A read of 0xFF shows 0xA8 with all
    // three ticked.
    controlStatus1_ = v & 0xA8;
    setCell(0x00, controlStatus1_);
    for (QCheckBox *b : {chbTEST1, chbSTOP, chbTESTC}) {
        const QSignalBlocker block(b);
        // Signals are blocked so the update cannot run chbRegister0Click and write back.
        b->setChecked(controlStatus1_ & b->property("tag").toInt());
    }
}

void TfrmRT0001::UpdateRegister1(uint8_t v)
{
    // Only the five flag bits are kept, as in chbRegister1Click.
    controlStatus2_ = v & 0x1F;
    setCell(0x01, controlStatus2_);
    for (QCheckBox *b : {chbTI, chbAF, chbTF, chbAIE, chbTIE}) {
        const QSignalBlocker block(b);
        b->setChecked(controlStatus2_ & b->property("tag").toInt());
    }
}

void TfrmRT0001::UpdateRegister2(uint8_t v)
{
    setCell(0x02, v);
    // The cell keeps the whole byte, including the integrity flag; bit 7 is stripped before the
    // seconds are decoded.
    Clock->setSeconds(bcdDecode(v & 0x7F));
    const bool vl = v & 0x80;
    setBox(chbVL, vl, vl ? QStringLiteral("not guaranteed") : QStringLiteral("guaranteed"));
}

void TfrmRT0001::UpdateRegister3(uint8_t v)
{
    // The minute cell keeps 7 bits, while hours and day keep 6 (0x3F).
    setCell(0x03, v & 0x7F);
    Clock->setMinutes(bcdDecode(v & 0x7F));
}

void TfrmRT0001::UpdateRegister4(uint8_t v)
{
    setCell(0x04, v & 0x3F);
    Clock->setHours(bcdDecode(v & 0x3F));
}

void TfrmRT0001::UpdateRegister5(uint8_t v)
{
    setCell(0x05, v & 0x3F);
    LEDday->setValue(bcdDecode(v & 0x3F));
}

void TfrmRT0001::UpdateRegister6(uint8_t v)
{
    // The weekday uses the low three bits only.
    setCell(0x06, v & 0x07);
    weekday_ = v & 7;
    lblWeekday->setText(weekdayName(weekday_));
}

void TfrmRT0001::UpdateRegister7(uint8_t v)
{
    // 0x9F keeps the century bit and the five month bits. The display clamps to 12, so a bad byte
    // cannot show a 13th month.
    setCell(0x07, v & 0x9F);
    LEDmonth->setValue(std::min(bcdDecode(v & 0x1F), 12));
}

void TfrmRT0001::UpdateRegister8(uint8_t v)
{
    setCell(0x08, v);
    uint8_t cell7 = 0;
    // The century bit comes from cell 0x07, so register 7 must be updated before this one.
    // btnReadDateClick and btnReadAllClick's 0..15 loop both keep that order.
    cellValue(0x07, cell7);
    LEDyear->setValue(yearFromRegisters(v, cell7 & 0x80));
}

void TfrmRT0001::UpdateRegister9(uint8_t v)
{
    setCell(0x09, v);
    AlarmClock->setMinutes(bcdDecode(v & 0x7F));
    const bool off = v & 0x80;
    setBox(chbMinuteAlarm, off, off ? QStringLiteral("Minute Alarm Disabled") : QStringLiteral("Minute Alarm Enabled"));
}

void TfrmRT0001::UpdateRegister10(uint8_t v)
{
    // Bit 6 is dropped from the cell. The display clamps the hour to 23.
    setCell(0x0A, v & 0xBF);
    AlarmClock->setHours(std::min(bcdDecode(v & 0x3F), 23));
    const bool off = v & 0x80;
    setBox(chbHourAlarm, off, off ? QStringLiteral("Hour Alarm Disabled") : QStringLiteral("Hour Alarm Enabled"));
}

void TfrmRT0001::UpdateRegister11(uint8_t v)
{
    setCell(0x0B, v & 0xBF);
    int day = bcdDecode(v & 0x3F);
    // A day of 0 shows as 1, and anything above 31 shows as 31.
    LEDalarmday->setValue(std::min(day == 0 ? 1 : day, 31));
    const bool off = v & 0x80;
    setBox(chbDayAlarm, off, off ? QStringLiteral("Day Alarm Disabled") : QStringLiteral("Day Alarm Enabled"));
}

void TfrmRT0001::UpdateRegister12(uint8_t v)
{
    // The cell keeps the disabled flag and the three weekday bits.
    setCell(0x0C, v & 0x87);
    const bool off = v & 0x80;
    setBox(chbWeekdayAlarm, off, off ? QStringLiteral("Weekday Alarm Disabled") : QStringLiteral("Weekday Alarm Enabled"));
    alarmWeekday_ = alarmWeekdayFromRegister(v);
    lblAlarmWeekday->setText(weekdayName(alarmWeekday_));
}

void TfrmRT0001::UpdateRegister13(uint8_t v)
{
    // The cell keeps the active flag and the frequency index. 0x82 shows the box ticked with index
    // 2.
    setCell(0x0D, v & 0x83);
    const bool active = v & 0x80;
    setBox(chbCLKOUT, active, active ? QStringLiteral("CLKOUT Active") : QStringLiteral("CLKOUT Inactive"));
    const QSignalBlocker block(cmbCLKOUT);
    // Blocked so that the new index does not call cmbCLKOUTChange and write the byte back.
    cmbCLKOUT->setCurrentIndex(v & 3);
}

void TfrmRT0001::UpdateRegister14(uint8_t v)
{
    setCell(0x0E, v & 0x83);
    const bool enabled = v & 0x80;
    setBox(chbTimerDisable, enabled, enabled ? QStringLiteral("Timer Enabled") : QStringLiteral("Timer Disabled"));
    const QSignalBlocker block(cmbTimer);
    // Blocked so that the new index does not call cmbTimerChange and write the byte back.
    cmbTimer->setCurrentIndex(v & 3);
}

void TfrmRT0001::UpdateRegister15(uint8_t v)
{
    setCell(0x0F, v);
    // Blocked so that edtTimerChange neither touches the cell nor writes the value just read.
    const QSignalBlocker block(edtTimer);
    edtTimer->setText(hex2(v));
}

// ---------------------------------------------------------------------------------------------
// Bus

void TfrmRT0001::btnReadRegisterClick()
{
    // On a failed read the grid and the controls are left as they were.
    if (ReadByte(static_cast<uint8_t>(selected_)) == Status::Success)
        UpdateRegister(selected_, replyData(0));
}

void TfrmRT0001::btnWriteRegisterClick()
{
    uint8_t v = 0;
    // A cell that does not parse is reported and nothing is sent.
    if (!cellValue(selected_, v)) {
        ui::showError(this, hexConversionError(cell(selected_)));
        return;
    }
    writeRegister(selected_, v);
}

bool TfrmRT0001::ReadTimeClick()
{
    // One transfer reads registers 0x02..0x04: seconds, minutes, hours. The result lets the cyclic
    // read stop on failure.
    if (ReadArray(0x02, 3) != Status::Success)
        return false;
    UpdateRegister2(replyData(0));
    UpdateRegister3(replyData(1));
    UpdateRegister4(replyData(2));
    return true;
}

void TfrmRT0001::btnReadDateClick()
{
    // Nine registers (0x05..0x0D) are read, but only the first four, day to year, are shown.
    if (ReadArray(0x05, 9) != Status::Success)
        return;
    // The month byte (with the century bit) is in its cell before the year is worked out.
    UpdateRegister5(replyData(0));
    UpdateRegister6(replyData(1));
    UpdateRegister7(replyData(2));
    UpdateRegister8(replyData(3));
}

void TfrmRT0001::btnReadAllClick()
{
    // One 16-byte read. The updates run in register order, so 0x07 is in its cell before 0x08 uses
    // it. The status bar is repainted whether or not the read succeeded.
    if (ReadArray(0x00, 16) == Status::Success)
        for (int r = 0; r < 16; ++r)
            UpdateRegister(r, replyData(r));
    repaintStatusBar();
}

void TfrmRT0001::btnWriteAllClick()
{
    std::array<uint8_t, 16> data{};
    // Every cell is parsed before anything is sent; one bad cell aborts the write, with nothing
    // written.
    for (int r = 0; r < 16; ++r) {
        if (!cellValue(r, data[static_cast<size_t>(r)])) {
            ui::showError(this, hexConversionError(cell(r)));
            return;
        }
    }
    // All sixteen bytes go in one transfer starting at register 0x00.
    WriteArray(0x00, 16, data);
}

void TfrmRT0001::btnResetClick()
{
    // Auto Write is off while the displays are reset and back as it was afterwards; the update
    // routines write nothing anyway, and no bus traffic happens.
    const TAutoWriteSuspension suspend(chbAutoWrite);
    for (int r = 0; r < 16; ++r)
        UpdateRegister(r, (r >= 0x09 && r <= 0x0C) ? 0x80 : 0x00);
}

void TfrmRT0001::showCyclicCaption()
{
    btnCyclic->setText(cyclic_ ? QStringLiteral("Cyclic Read Stop") : QStringLiteral("Cyclic Read Start"));
    btnCyclic->setStyleSheet(cyclic_ ? QStringLiteral("color: red;") : QStringLiteral("color: navy;"));
}

void TfrmRT0001::btnCyclicClick()
{
    // The same button toggles between starting and stopping the cycle.
    cyclic_ = !cyclic_;
    if (cyclic_)
        Timer->start();
    else
        Timer->stop();
    showCyclicCaption();
    // Lets the new caption paint at once, before the first timeout.
    QCoreApplication::processEvents();
}

void TfrmRT0001::stopCyclic()
{
    // Gives the same result whether or not a cyclic read was running.
    Timer->stop();
    cyclic_ = false;
    showCyclicCaption();
}

void TfrmRT0001::TimerTimer()
{
    // The QPointer becomes null if processEvents inside CyclicRead led to the panel being deleted.
    // It is checked before the panel is used again.
    const QPointer<TfrmRT0001> self(this);
    // A timeout already queued when the cycle stopped finds cyclic_ false and reads nothing.
    if (cyclic_)
        CyclicRead();
    if (self)  // the window may have been closed while pending messages ran
        repaintStatusBar();
}

void TfrmRT0001::CyclicRead()
{
    // A failed time read ends the cycle, so reads do not go on after a failure.
    if (!ReadTimeClick())
        stopCyclic();
    QCoreApplication::processEvents();
}

void TfrmRT0001::repaintStatusBar()
{
    if (main())
        main()->repaintStatus();
}

void TfrmRT0001::closeEvent(QCloseEvent *event)
{
    // The base class decides whether the close is accepted. Only an accepted close stops the
    // cyclic read; a refused one leaves it running.
    TDevicePanel::closeEvent(event);
    if (event->isAccepted())
        stopCyclic();
}

}  // namespace tarrow
