#pragma once
// A display-only LED-matrix text display: each character is a 5 x 7 grid of round LEDs on a dark
// face, lit LEDs in the lit colour and the rest faintly in an unlit one. It shows digits,
// upper-case letters (lower case is shown upper case), "-", ".", ":" and blanks; other
// characters show as blanks. Text longer than the display is cut to its character count.

#include <QColor>
#include <QWidget>
#include <array>
#include <cstdint>

namespace tarrow::ui {

class LedMatrixDisplay : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
public:
    explicit LedMatrixDisplay(QWidget *parent = nullptr) : LedMatrixDisplay(2, parent) {}
    explicit LedMatrixDisplay(int characters, QWidget *parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString &text);
    int characters() const { return characters_; }

    QColor litColour() const { return lit_; }
    void setLitColour(const QColor &colour);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // The rows of a character's glyph, top first, bit 4 the leftmost LED.
    static std::array<uint8_t, 7> glyph(QChar c);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int characters_;
    QString text_;
    QColor lit_{0xFF, 0x30, 0x20};
};

}  // namespace tarrow::ui
