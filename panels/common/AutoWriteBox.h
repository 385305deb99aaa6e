#pragma once
// The Auto Write box: checked at start, captioned "Auto Write On" / "Auto Write Off" after each
// click (chbAutoWriteClick). Field changes write only while it is checked; a failed write of the
// panel switches it off. Switching it on writes nothing.
//
// TAutoWriteSuspension is Read All's guard: it remembers the box, unchecks it for the duration
// and puts it back when it goes out of scope, also when a read fails half-way.

#include <QCheckBox>

namespace tarrow {

class TAutoWriteBox : public QCheckBox {
    Q_OBJECT
public:
    static QString onCaption() { return QStringLiteral("Auto Write On"); }
    static QString offCaption() { return QStringLiteral("Auto Write Off"); }

    // objectName: "chbAutoWrite" on most panels, "chbAuto" or "btnAutoWrite" on some.
    // captionChanges false: the caption stays "Auto Write On" whatever the state.
    explicit TAutoWriteBox(QWidget *parent = nullptr, const QString &objectName = QStringLiteral("chbAutoWrite"),
                           bool captionChanges = true, bool checked = true);

    bool isOn() const { return isChecked(); }
    // After a failed write: unchecked, caption "Auto Write Off" (where the caption changes).
    void switchOff();
    // Sets the state by program without the click handling (captions follow where they change).
    void setOn(bool on);
    // Other captions for the two states, optionally in green (on) and red (off).
    void setCaptions(const QString &on, const QString &off, bool coloured);

private:
    void chbAutoWriteClick(bool checked);
    void showState(bool on);
    bool captionChanges_;
    QString on_ = onCaption();
    QString off_ = offCaption();
    bool coloured_ = false;
};

class TAutoWriteSuspension {
public:
    explicit TAutoWriteSuspension(TAutoWriteBox *box);
    ~TAutoWriteSuspension();
    TAutoWriteSuspension(const TAutoWriteSuspension &) = delete;
    TAutoWriteSuspension &operator=(const TAutoWriteSuspension &) = delete;

private:
    TAutoWriteBox *box_;
    bool was_ = false;
};

}  // namespace tarrow
