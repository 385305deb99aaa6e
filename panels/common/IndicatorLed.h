#pragma once
// A small round indicator lamp, display only: lit in its colour (red unless set) or dark, with an
// optional caption to its right. Its accessible description says "lit" or "dark".

#include <QColor>
#include <QWidget>

namespace tarrow::ui {

class IndicatorLed : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool lit READ isLit WRITE setLit)
public:
    explicit IndicatorLed(const QString &caption = QString(), QWidget *parent = nullptr);

    bool isLit() const { return lit_; }
    void setLit(bool lit);
    QString caption() const { return caption_; }
    void setCaption(const QString &caption);
    QColor colour() const { return colour_; }
    void setColour(const QColor &colour);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool lit_ = false;
    QString caption_;
    QColor colour_{0xF0, 0x20, 0x20};
};

}  // namespace tarrow::ui
