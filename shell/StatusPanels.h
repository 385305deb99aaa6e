#pragma once
// The main window's status bar: six panels (0 last exchange, 1 progress bar, 2 board detection,
// 3 empty, 4 I2C clock, 5 SPI clock) whose texts take the caption markup, and clicks reported by
// panel index.

#include <QStatusBar>
#include <array>

class QLabel;
class QProgressBar;

namespace tarrow {

class TStatusPanels : public QStatusBar {
    Q_OBJECT
public:
    static constexpr int kPanels = 6;
    static constexpr std::array<int, kPanels> kWidths{250, 0, 200, 169, 113, 50};

    explicit TStatusPanels(QWidget *parent = nullptr);

    // Sets a panel's markup text; shows it at once when it changed.
    void setPanelText(int panel, const QString &markup);
    QString panelText(int panel) const { return markup_[static_cast<size_t>(panel)]; }
    // The text as the user reads it, without markup.
    QString panelPlainText(int panel) const;
    // Shows a menu or control hint in panel 0 while it is not empty; an empty hint brings the
    // panel's own text back. The panel's text itself is not changed.
    void showHint(const QString &hint);
    QString hint() const { return hint_; }
    QLabel *panel(int index) const { return labels_[static_cast<size_t>(index)]; }
    QProgressBar *progressBar() const { return progress_; }

signals:
    void panelClicked(int panel);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::array<QLabel *, kPanels> labels_{};
    std::array<QString, kPanels> markup_;
    QProgressBar *progress_ = nullptr;
    QString hint_;
};

}  // namespace tarrow
