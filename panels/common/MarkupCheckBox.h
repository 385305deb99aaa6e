#pragma once
// A check box whose caption may carry the program's colour markup (<FONT color="clRed">…</FONT>,
// also HTML colours such as "#FF0000"). Plain captions render exactly as a standard check box.
// text() always gives the caption without markup; caption() the caption as set.

#include <QCheckBox>

namespace tarrow {

class TMarkupCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit TMarkupCheckBox(const QString &caption = QString(), QWidget *parent = nullptr);

    void setCaption(const QString &caption);
    QString caption() const { return caption_; }
    bool hasMarkup() const { return !html_.isEmpty(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString caption_;
    QString html_;  // rich text to paint, empty for a plain caption
};

}  // namespace tarrow
