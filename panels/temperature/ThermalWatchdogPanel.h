#pragma once
// The thermal watchdog sensor panels share one design: a temperature register with Read Once
// and Poll, the hysteresis (Thyst) and over-temperature (TOS) thresholds with their entries and
// up/down steps, a configuration register with its selectors, and Read All / Write All. The
// three panel kinds differ in their address lists, the width of the configuration register,
// the temperature form and the idle-time register of the TS0002 (see the Variant).

#include "panels/common/DevicePanel.h"
#include "panels/common/UpDownButtons.h"
#include "panels/temperature/ThermalConversions.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace tarrow {

class IPanelHost;
class TPlotFeed;

class TThermalWatchdogPanel : public TDevicePanel {
    Q_OBJECT
public:
    struct Variant {
        QString className;       // "TfrmTS0001A"
        QString caption;         // window caption
        QStringList addresses;   // "0x90", ...
        bool indexMapped;        // address = 0x90 + 2 x index (else the item's text)
        bool wideConfig;         // 16-bit configuration, 12/13-bit temperature
        bool hasTidle;           // idle-time register 4
        QString pollingMessage;  // shown when closing is refused
    };
    TThermalWatchdogPanel(IPanelHost *main, const Variant &variant, TPanelKind &kind);

    // --- Register operations: each returns the status byte (0 = success) ---
    uint8_t ReadTemp();
    uint8_t ReadConfig();
    uint8_t WriteConfig();
    uint8_t ReadThyst();
    uint8_t WriteThyst();
    uint8_t ReadTOS();
    uint8_t WriteTOS();
    uint8_t ReadTIDLE();
    uint8_t WriteTIDLE();

    // --- State, for the tests ---
    int configValue() const { return config_; }
    int thystCount() const { return thyst_; }
    int tosCount() const { return tos_; }
    int tidleValue() const { return tidle_; }
    bool polling() const { return isPolling(); }
    bool thystEdited() const { return thystEdited_; }
    bool tosEdited() const { return tosEdited_; }
    bool tidleEdited() const { return tidleEdited_; }

    // What the Poll loop did while it ran last (or runs now).
    struct PollStats {
        int64_t passes = 0;
        int64_t readNs = 0;    // inside ReadTemp (the exchange and the texts)
        int64_t eventsNs = 0;  // handling pending messages (input, painting)
        int64_t totalNs = 0;
    };
    const PollStats &pollStats() const { return pollStats_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

    const Variant &variant() const { return variant_; }

private:
    enum class Field { Thyst, TOS, Tidle };

    void buildForm();
    QGroupBox *buildTemperatureGroup();
    QGroupBox *buildThresholdGroup(Field field);
    QGroupBox *buildConfigGroup();
    QGroupBox *buildTidleGroup();
    QGroupBox *buildAllGroup();
    QComboBox *addSelector(QGridLayout *grid, int row, const QString &name, const QString &label,
                           const QStringList &items);

    // Handlers
    void btnPollClick();
    void btnReadAllClick();
    void btnWriteAllClick();
    void edtThystCalculate();
    void edtTOSCalculate();
    void edtTidleCalculate();
    void commitField(Field field);
    void spnThresholdClick(Field field, bool up);
    void spnTidleClick(bool up);
    void selectorChange(QComboBox *selector, int index);

    void showThreshold(Field field, const QString &editText);
    void showConfig();
    void setSelectorsFromConfig();
    void showTemperature(uint16_t word);
    void showTidle();
    bool &editedFlag(Field field);
    QLineEdit *edit(Field field) const;

    const Variant variant_;

    // Register images and flags
    uint16_t config_ = 0;
    int thyst_ = 150;
    int tos_ = 160;
    uint8_t tidle_ = 1;
    bool thystEdited_ = false;
    bool tosEdited_ = false;
    bool tidleEdited_ = false;
    std::optional<uint16_t> lastTempWord_;
    PollStats pollStats_;

    // The live plot: the temperature, Thyst and TOS, and the over-temperature state a comparator
    // would show (on at TOS, off below Thyst).
    void plotSample(double celsius);
    TPlotFeed *plot_ = nullptr;
    bool plotOver_ = false;

    // Controls
    TAddressCombo *cmbAddress = nullptr;
    QLabel *txtTempHex = nullptr;
    QLabel *txtTemp = nullptr;
    QPushButton *btnReadTemp = nullptr;
    QPushButton *btnPoll = nullptr;
    QLabel *txtThystHex = nullptr;
    QLineEdit *edtThyst = nullptr;
    TUpDownButtons *spnThyst = nullptr;
    QLabel *txtTOSHex = nullptr;
    QLineEdit *edtTOS = nullptr;
    TUpDownButtons *spnTOS = nullptr;
    QLabel *txtConfig = nullptr;
    QComboBox *cmbShutdown = nullptr;
    QComboBox *cmbOSMode = nullptr;  // 8-bit: "OS Mode"; 16-bit: cmbTMMode
    QComboBox *cmbPolarity = nullptr;
    QComboBox *cmbOSFault = nullptr;
    QComboBox *cmbOS = nullptr;
    QComboBox *cmbResolution = nullptr;
    QComboBox *cmbConversion = nullptr;
    QCheckBox *chbAL = nullptr;
    QLabel *txtTidleHex = nullptr;
    QLineEdit *edtTidle = nullptr;
    TUpDownButtons *spnTidle = nullptr;
    QPushButton *btnReadAll = nullptr;
    QPushButton *btnWriteAll = nullptr;
};

}  // namespace tarrow
