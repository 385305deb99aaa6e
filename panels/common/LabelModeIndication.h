#pragma once
// A mode indication in label style: one caption per mode, stacked top to bottom in mode order,
// the caption of the current mode drawn bold in the highlight colour and the others in the normal
// colour. The rows line up with the detents of a FourPositionSwitch of the same height. On a
// light normal colour (e.g. white) the captions sit on a dark face so that they stay readable.

#include <QColor>
#include <QStringList>
#include <QWidget>

class QLabel;

namespace tarrow::ui {

class LabelModeIndication : public QWidget {
    Q_OBJECT
public:
    explicit LabelModeIndication(const QStringList &texts = {}, QWidget *parent = nullptr);

    QStringList texts() const { return texts_; }
    void setTexts(const QStringList &texts);
    int code() const { return code_; }
    void setCode(int code);
    // The caption of the current code.
    QString text() const;

    void setColours(const QColor &normal, const QColor &highlight);
    QColor normalColour() const { return normal_; }
    QColor highlightColour() const { return highlight_; }
    // The colour caption i is drawn in.
    QColor captionColour(int i) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void restyle();
    bool darkFace() const;

    QStringList texts_;
    std::vector<QLabel *> labels_;
    int code_ = 0;
    QColor normal_{Qt::black};
    QColor highlight_{Qt::blue};
};

}  // namespace tarrow::ui
