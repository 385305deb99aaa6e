#pragma once
// A mode indication in text style: one read-only, framed text showing the name of the current
// mode out of a list (e.g. "OFF", "ON", "PWM0", "PWM1").

#include <QLabel>
#include <QStringList>

namespace tarrow::ui {

class TextModeIndication : public QLabel {
    Q_OBJECT
public:
    explicit TextModeIndication(const QStringList &texts = {}, QWidget *parent = nullptr);

    QStringList texts() const { return texts_; }
    void setTexts(const QStringList &texts);
    int code() const { return code_; }
    // Shows the text of code; a code outside the list shows nothing.
    void setCode(int code);

    QSize sizeHint() const override;

private:
    QStringList texts_;
    int code_ = 0;
};

}  // namespace tarrow::ui
