#pragma once
// The About box: program version, the board's firmware revision, the logo and the maker's
// addresses.

#include <QDialog>
#include <QLabel>
#include <QUrl>

class QPushButton;

namespace tarrow {

class TfrmMain;

// A label that opens an address on a click, blue normally and green while the mouse is over it.
class THoverLink : public QLabel {
    Q_OBJECT
public:
    THoverLink(const QString &text, const QUrl &url, QWidget *parent = nullptr);
    QUrl url() const { return url_; }
    QColor currentColour() const;

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void setColour(const QColor &colour);
    QUrl url_;
};

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(TfrmMain *main);
    ~TAboutBox() override;

    // The box that exists, or null.
    static TAboutBox *instance();
    // "Software Version:  " + version, or "No version information found" for an empty version.
    static QString versionText(const QString &version);

    QLabel *lblVersion = nullptr;
    QLabel *lblFirmware = nullptr;
    THoverLink *lblOrders = nullptr;
    THoverLink *lblEmail = nullptr;
    THoverLink *lblTools = nullptr;
    QPushButton *btnOK = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void btnOKClick();
};

}  // namespace tarrow
