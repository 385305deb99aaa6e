#pragma once
// The table behind the bus traffic window: one row per exchange held in the ring, columns time,
// request, status and bytes read, decoded only when a view asks for a cell. record() is what the
// board link's exchange observer calls: it appends to the ring and nothing else; the rows are
// published in batches from the event loop (a short timer), so a loop that exchanges as fast as
// it can pays a copy per exchange and the view catches up between passes.
//
// The filter (TrafficFilter) shows the rows of one device address and/or the failed ones only;
// the export helpers write rows in the trace format or as CSV.

#include "tools/TrafficLog.h"

#include <QAbstractTableModel>
#include <QElapsedTimer>
#include <QSortFilterProxyModel>
#include <QTimer>
#include <optional>

namespace tarrow::traffic {

class TrafficModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Time, Request, Status, Read, ColumnCount };
    static constexpr int kBatchIntervalMs = 50;

    explicit TrafficModel(size_t capacity = Ring::kDefaultCapacity, QObject *parent = nullptr);

    // One exchange (the board link's exchange observer). Cheap: no signal, no allocation.
    void record(const Report &request, const Report &reply, bool written, bool replied);
    // Publishes the exchanges recorded since the last batch as rows (also run by the timer).
    void flush();
    // Forgets every row; the time column starts again from 0.
    void clear();

    // The exchange shown in a row (null for a row whose exchange has just been dropped).
    const Record *recordAt(int row) const;
    const Ring &ring() const { return ring_; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The texts of a row's columns.
    QStringList rowTexts(int row) const;
    // Rows in the trace format ("HH:mm:ss.zzz > 00 08 05 ...", a '<' line for each reply).
    QByteArray traceText(const QList<int> &rows) const;
    // Rows as CSV: a header line, then time, request, status, bytes read and both reports in hex.
    QByteArray csvText(const QList<int> &rows) const;

private:
    Ring ring_;
    QElapsedTimer clock_;
    qint64 originNs_ = 0;  // time column origin
    quint64 first_ = 0;    // sequence number of row 0
    quint64 end_ = 0;      // sequence number after the last row
    QTimer batch_;
};

// Rows of one device address (I2C requests only) and/or the failed exchanges only.
class TrafficFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void setAddress(std::optional<uint8_t> address);
    void setErrorsOnly(bool on);
    std::optional<uint8_t> address() const { return address_; }
    bool errorsOnly() const { return errorsOnly_; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    std::optional<uint8_t> address_;
    bool errorsOnly_ = false;
};

}  // namespace tarrow::traffic
