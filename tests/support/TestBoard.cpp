/*
 * Builds the fixture a test runs against: the population text becomes a virtual HID that the main
 * window takes over, and every message box goes through a handler that stores its text and returns
 * answer.
 */
#include "support/TestBoard.h"

#include "core/Messages.h"

#include <QCoreApplication>

namespace tarrow::test {

TestBoard::TestBoard(const QString &population, bool attach)
{
    const auto parsed = population.isEmpty()
                            ? sim::PopulationResult{sim::defaultPopulation(), {}}
                            : sim::parsePopulation(population, QStringLiteral("test"));
    Q_ASSERT(parsed.ok());
    auto hid = std::make_unique<sim::VirtualHid>(sim::buildBoard(parsed.entries));
    hid->setStartNotification(false);
    // A raw pointer kept before the window takes ownership of the HID; it stays valid only while
    // main_ lives.
    hid_ = hid.get();
    ui::setMessageHandler([this](const QString &text, QMessageBox::StandardButtons) {
        messages_ << text;
        return answer;
    });
    main_ = std::make_unique<TfrmMain>(std::move(hid));
    if (attach)
        main_->link().HIDCtlDeviceChange();
    hid_->clearRecord();
}

TestBoard::~TestBoard()
{
    // The window goes first, while the handler that captures this is still installed.
    main_.reset();
    ui::setMessageHandler(nullptr);
}

QStringList TestBoard::takeMessages()
{
    QStringList m;
    m.swap(messages_);
    return m;
}

Report report(std::initializer_list<int> leading)
{
    Report r{};
    int i = 0;
    for (int b : leading)
        r[static_cast<size_t>(i++)] = static_cast<uint8_t>(b);
    return r;
}

std::vector<int> bytes(const Report &r, int from, int to)
{
    std::vector<int> out;
    // Both ends are included, so bytes(r, 3, 5) gives three values.
    for (int i = from; i <= to; ++i)
        out.push_back(r[static_cast<size_t>(i)]);
    return out;
}

}  // namespace tarrow::test
