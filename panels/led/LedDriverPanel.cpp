/*
 * Supplies the parts every LED driver panel builds from: the merged File menu, the Mode captions
 * and group boxes, locale-aware number text, the address row and the sub-address group. A panel
 * calls addLedFileMenu while it builds its form, and the menu only reaches the main window after
 * that call. Each sub-address edit reports changes through the onChange callback with the register
 * number it was created with, so one callback handles all four fields.
 */
#include "panels/led/LedDriverPanel.h"

#include <QAction>
#include "panels/common/SliderColumn.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QVBoxLayout>

namespace tarrow {

TLedDriverPanel::TLedDriverPanel(IPanelHost *main, const QString &className, TPanelKind &kind)
    : TDevicePanel(main, className, kind)
{
}

QList<QMenu *> TLedDriverPanel::mergedMenus() const
{
    // Before addLedFileMenu has run there is no menu, and the panel adds nothing to the menu bar.
    if (!fileMenu_)
        return {};
    return {fileMenu_};
}

QString TLedDriverPanel::modeCaption(int mode, uint8_t value)
{
    // hexText supplies the hex digits after "0x", giving for example "Mode 1 = 0x31".
    return QStringLiteral("Mode %1 = 0x%2").arg(mode).arg(hexText(value));
}

QString TLedDriverPanel::fixed(double value, int decimals)
{
    QLocale l;
    // Turning off group separators keeps large values plain: 1234.5 with 2 decimals becomes
    // "1234.50", not "1,234.50".
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(value, 'f', decimals);
}

QLabel *TLedDriverPanel::valueText(const QString &objectName, const QString &text, const QString &widest)
{
    return sunkenText(objectName, text, widest);
}

QHBoxLayout *TLedDriverPanel::addressEditRow(bool writeBack, bool autoWriteTicked)
{
    auto *top = new QHBoxLayout;
    TAddressEdit *edtAddress = addAddressEdit(QStringLiteral("C0"), writeBack);
    // The width is that of three wide characters plus a margin, enough for a two-digit hex
    // address.
    edtAddress->setMaximumWidth(edtAddress->fontMetrics().horizontalAdvance(QStringLiteral("WWW")) + 8);
    auto *label = new QLabel(QStringLiteral("Device Address"));
    label->setBuddy(edtAddress);
    top->addWidget(label);
    top->addWidget(edtAddress);
    top->addSpacing(16);
    top->addWidget(addAutoWrite(QStringLiteral("chbAutoWrite"), true, autoWriteTicked));
    top->addStretch(1);
    return top;
}

QMenu *TLedDriverPanel::addLedFileMenu(bool exportEntry)
{
    QList<QAction *> own;
    if (exportEntry) {
        auto *a = new QAction(QStringLiteral("Export Register Data"), this);
        a->setObjectName(QStringLiteral("mnuExport"));
        // exportRegisterData is virtual, so the entry runs the panel's own export; the base
        // version does nothing.
        connect(a, &QAction::triggered, this, [this] { exportRegisterData(); });
        own << a;
    }
    // The panel's own actions go ahead of the common entries, and the result is kept for
    // mergedMenus.
    fileMenu_ = createFileMenu(own);
    return fileMenu_;
}

bool TLedDriverPanel::exportRegisters(const QString &firstLine, const std::vector<led::RegisterValue> &values)
{
    return led::exportRegisterData(this, firstLine, values);
}

QGroupBox *TLedDriverPanel::addSubaddressGroup(const std::array<int, 4> &registers, const std::array<QString, 4> &texts,
                                               std::function<void(int, uint8_t)> onChange)
{
    static const char *const names[] = {"edtSUBADR1", "edtSUBADR2", "edtSUBADR3", "edtAllCall"};
    static const char *const labels[] = {"SUBADR1", "SUBADR2", "SUBADR3", "ALLCALLADR"};
    auto *box = new QGroupBox(QStringLiteral("Subaddresses (SUBADRx)"));
    box->setObjectName(QStringLiteral("grbSubaddresses"));
    auto *grid = new QGridLayout(box);
    for (size_t i = 0; i < 4; ++i) {
        // Each edit is built with its register number, and the lambda reads it back through tag()
        // when the value changes.
        auto *edit = new THexRegisterEdit(QString::fromLatin1(names[i]), registers[i], texts[i]);
        edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("WWW")) + 8);
        auto *label = new QLabel(QString::fromLatin1(labels[i]));
        label->setBuddy(edit);
        grid->addWidget(label, static_cast<int>(i), 0);
        grid->addWidget(edit, static_cast<int>(i), 1);
        connect(edit, &THexRegisterEdit::valueChanged, this,
                [edit, onChange](int v) { onChange(edit->tag(), static_cast<uint8_t>(v)); });
        // Entries are stored in the same order as registers: SUBADR1, SUBADR2, SUBADR3, then All
        // Call.
        edtSubaddress[i] = edit;
    }
    // The empty third column takes any extra width, so labels and fields stay at the left.
    grid->setColumnStretch(2, 1);
    return box;
}

QGroupBox *TLedDriverPanel::modeGroup(const QString &objectName, int mode, uint8_t value, const QList<QWidget *> &widgets)
{
    auto *box = new QGroupBox(modeCaption(mode, value));
    box->setObjectName(objectName);
    auto *v = new QVBoxLayout(box);
    for (QWidget *w : widgets)
        v->addWidget(w);
    // The trailing stretch keeps the boxes packed at the top when the group is taller than its
    // content.
    v->addStretch(1);
    return box;
}

}  // namespace tarrow
