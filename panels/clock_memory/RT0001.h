#pragma once
// The RT0001 real-time clock/calendar panel: an image of the device's sixteen registers in a grid,
// and controls for the time, the date, the alarm, CLKOUT, the countdown timer and the two
// control/status registers. Every control edits the image and, with Auto Write ticked, writes its
// one register at once. The time can be read cyclically every 450 ms.

#include "panels/common/DevicePanel.h"

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTimer;

namespace tarrow {

class IPanelHost;
class TUpDownButtons;
namespace ui { class TClockDisplay; class TDigitDisplay; }

class TfrmRT0001 : public TDevicePanel {
    Q_OBJECT
public:
    static constexpr uint8_t kAddress = 0xA2;
    static constexpr int kCyclicIntervalMs = 450;

    explicit TfrmRT0001(IPanelHost *main);

    // The kind's state (address 0xA2, reply buffer), shared by every window of the kind.
    static TPanelKind &kind();
    // The grid image of a register as shown ("A5").
    QString cell(int reg) const;
    int selectedRegister() const { return selected_; }
    bool cyclicReading() const { return cyclic_; }
    int weekday() const { return weekday_; }
    int alarmWeekday() const { return alarmWeekday_; }

    // Register display updates for a byte from a read or from Reset; they never write.
    void UpdateRegister(int reg, uint8_t v);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildForm();
    void setHints();
    void seedFromPc();
    void connectControls();

    // Grid
    void setCell(int reg, uint8_t v);
    void setCellText(int reg, const QString &text);
    bool cellValue(int reg, uint8_t &v) const;
    void stgRegistersSelectCell(int row);

    // Writes (status ignored)
    void writeRegister(int reg, uint8_t v);
    bool autoWrite() const;

    // Control handlers
    void chbRegister0Click(QCheckBox *box);
    void chbRegister1Click(QCheckBox *box);
    void stepClock(int field, bool up);  // 0 hours, 1 minutes, 2 seconds
    void UpdateClockSeconds();
    void UpdateClockMinutes();
    void UpdateClockHours();
    void chbVLClick();
    void stepDay(bool up);
    void UpdateClockDay();
    void stepWeekday(bool up);
    void stepMonth(bool up);
    void UpdateClockMonth();
    void stepYear(bool up);
    void UpdateClockYear();
    void stepAlarm(int field, bool up);  // 0 hours, 1 minutes
    void AlarmMinuteUpdate();
    void AlarmHourUpdate();
    void stepAlarmDay(bool up);
    void AlarmDayUpdate();
    void stepAlarmWeekday(bool up);
    void UpdateAlarmWeekday();
    void alarmBoxClick(int reg);
    void cmbCLKOUTChange();
    void cmbTimerChange();
    void edtTimerChange(const QString &text);
    void edtTimerExit();
    bool timerText(uint8_t &v);

    // Bus
    void btnReadRegisterClick();
    void btnWriteRegisterClick();
    bool ReadTimeClick();
    void btnReadDateClick();
    void btnReadAllClick();
    void btnWriteAllClick();
    void btnResetClick();
    void btnCyclicClick();
    void TimerTimer();
    void CyclicRead();
    void stopCyclic();
    void showCyclicCaption();
    void repaintStatusBar();

    // Register display updates
    void UpdateRegister0(uint8_t v);
    void UpdateRegister1(uint8_t v);
    void UpdateRegister2(uint8_t v);
    void UpdateRegister3(uint8_t v);
    void UpdateRegister4(uint8_t v);
    void UpdateRegister5(uint8_t v);
    void UpdateRegister6(uint8_t v);
    void UpdateRegister7(uint8_t v);
    void UpdateRegister8(uint8_t v);
    void UpdateRegister9(uint8_t v);
    void UpdateRegister10(uint8_t v);
    void UpdateRegister11(uint8_t v);
    void UpdateRegister12(uint8_t v);
    void UpdateRegister13(uint8_t v);
    void UpdateRegister14(uint8_t v);
    void UpdateRegister15(uint8_t v);

    uint8_t controlStatus1_ = 0;
    uint8_t controlStatus2_ = 0;
    int selected_ = 0;
    int weekday_ = 1;
    int alarmWeekday_ = 1;
    bool cyclic_ = false;

public:
    // Controls, named as on the form.
    QTableWidget *stgRegisters = nullptr;
    QLabel *lblActive = nullptr;
    TAutoWriteBox *chbAutoWrite = nullptr;
    QPushButton *btnReadRegister = nullptr, *btnWriteRegister = nullptr, *btnReadAll = nullptr,
                *btnWriteAll = nullptr, *btnReset = nullptr;
    QCheckBox *chbTEST1 = nullptr, *chbSTOP = nullptr, *chbTESTC = nullptr;
    QCheckBox *chbTI = nullptr, *chbAF = nullptr, *chbTF = nullptr, *chbAIE = nullptr, *chbTIE = nullptr;
    ui::TClockDisplay *Clock = nullptr;
    TUpDownButtons *spnHours = nullptr, *spnMinutes = nullptr, *spnSeconds = nullptr;
    QCheckBox *chbVL = nullptr;
    QPushButton *btnReadTime = nullptr, *btnCyclic = nullptr;
    ui::TDigitDisplay *LEDday = nullptr, *LEDmonth = nullptr, *LEDyear = nullptr;
    TUpDownButtons *spnDay = nullptr, *spnMonth = nullptr, *spnYear = nullptr, *spnWeekday = nullptr;
    QLabel *lblWeekday = nullptr;
    QPushButton *btnReadDate = nullptr;
    ui::TClockDisplay *AlarmClock = nullptr;
    TUpDownButtons *spnAlarmHours = nullptr, *spnAlarmMinutes = nullptr;
    QCheckBox *chbMinuteAlarm = nullptr, *chbHourAlarm = nullptr, *chbDayAlarm = nullptr, *chbWeekdayAlarm = nullptr;
    ui::TDigitDisplay *LEDalarmday = nullptr;
    TUpDownButtons *spnAlarmDay = nullptr, *spnAlarmWeekday = nullptr;
    QLabel *lblAlarmWeekday = nullptr;
    QCheckBox *chbCLKOUT = nullptr;
    QComboBox *cmbCLKOUT = nullptr;
    QCheckBox *chbTimerDisable = nullptr;
    QComboBox *cmbTimer = nullptr;
    QLineEdit *edtTimer = nullptr;
    QTimer *Timer = nullptr;
};

}  // namespace tarrow
