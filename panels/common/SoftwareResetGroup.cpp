/*
 * Builds the Software Reset group: a wrapping explanation beside a Send button, whose every click
 * runs the function the panel passed in.
 */
#include "panels/common/SoftwareResetGroup.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace tarrow {

TSoftwareResetGroup::TSoftwareResetGroup(std::function<void()> send, QWidget *parent)
    : QGroupBox(QStringLiteral("Software Reset"), parent)
{
    setObjectName(QStringLiteral("grbSoftwareReset"));
    auto *row = new QHBoxLayout(this);
    auto *label = new QLabel(text(), this);
    label->setObjectName(QStringLiteral("lblSoftwareReset"));
    label->setWordWrap(true);
    // A minimum of 34 'x' widths keeps the wrapped text from becoming too narrow.
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QString(34, QLatin1Char('x'))));
    send_ = new QPushButton(QStringLiteral("Send"), this);
    send_->setObjectName(QStringLiteral("btnSoftwareReset"));
    row->addWidget(label, 1);
    row->addWidget(send_, 0, Qt::AlignVCenter);
    // send is moved into the lambda, which keeps it for as long as the connection lives.
    connect(send_, &QPushButton::clicked, this, [send = std::move(send)] { send(); });
}

}  // namespace tarrow
