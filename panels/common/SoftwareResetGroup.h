#pragma once
// The group "Software Reset" (grbSoftwareReset): the explaining text and the button "Send"
// (btnSoftwareReset); the panel gives the transfer the button sends.

#include <QGroupBox>
#include <functional>

class QPushButton;

namespace tarrow {

class TSoftwareResetGroup : public QGroupBox {
    Q_OBJECT
public:
    static QString text()
    {
        return QStringLiteral(
            "The Software Reset Call allows all the devices on the I2C-bus to be reset to the power-up state.");
    }
    explicit TSoftwareResetGroup(std::function<void()> send, QWidget *parent = nullptr);
    QPushButton *sendButton() const { return send_; }

private:
    QPushButton *send_ = nullptr;
};

}  // namespace tarrow
