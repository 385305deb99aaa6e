#pragma once
// Helpers for the expander panel tests: boxes found by caption inside a bit group, the captions
// of the checked boxes, a click on a named button.

#include "PanelFixture.h"

namespace tarrow::test {

inline QCheckBox *boxCaptioned(QWidget *group, const QString &caption)
{
    for (auto *b : group->findChildren<QCheckBox *>())
        if (b->text() == caption)
            return b;
    qWarning("no box %s", qPrintable(caption));
    return nullptr;
}

// The captions of the checked boxes of a group, in layout order (highest bit first).
inline QStringList boxesChecked(QWidget *group)
{
    QStringList out;
    for (auto *b : group->findChildren<QCheckBox *>())
        if (b->isChecked())
            out << b->text();
    return out;
}

inline void click(QWidget *panel, const QString &name)
{
    QTest::mouseClick(child<QAbstractButton>(panel, name), Qt::LeftButton);
}

}  // namespace tarrow::test
