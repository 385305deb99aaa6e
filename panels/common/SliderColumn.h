#pragma once
// One column of a slider panel: a caption over a vertical slider, optionally a control under the
// slider (a check box), then a value text and a percentage text. Panels create one per output,
// at creation, and keep them in index-addressed tables.

#include <QWidget>

class QLabel;

namespace tarrow {
namespace ui {
class VerticalSlider;
}

class TSliderColumn : public QWidget {
    Q_OBJECT
public:
    struct Setup {
        QString caption;         // "LED3 ON", "PWM17"
        QString sliderName;      // object name of the slider ("trbDC17")
        int maximum = 255;
        int value = 0;
        int tag = 0;             // the slider's index (its "tag" property)
        QString valueName;       // object names of the texts
        QString valueText;
        QString percentName;
        QString percentText;
        QWidget *below = nullptr;  // placed under the slider (ownership passes to the column)
    };
    explicit TSliderColumn(const Setup &setup, QWidget *parent = nullptr);

    ui::VerticalSlider *slider() const { return slider_; }
    QLabel *caption() const { return caption_; }
    QLabel *valueText() const { return value_; }
    QLabel *percentText() const { return percent_; }

private:
    ui::VerticalSlider *slider_;
    QLabel *caption_;
    QLabel *value_;
    QLabel *percent_;
};

// A sunken, centred read-only text (value and percentage texts), at least as wide as widest
// (or as text when widest is empty).
QLabel *sunkenText(const QString &objectName, const QString &text, const QString &widest = QString());

// Lays columns out side by side in a page (for a tab), from first to last.
QWidget *sliderPage(const QList<QWidget *> &columns);

}  // namespace tarrow
