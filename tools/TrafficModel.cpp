/*
 * Keeps exchanges with the board in a Ring and shows them as a table with time, request, status
 * and read columns. record appends at once but only starts a single-shot timer; flush then tells
 * the views which rows the ring dropped and which are new, so a burst of exchanges costs one
 * update. The rows map to sequence numbers first_..end_-1, which every lookup, export and the
 * filter go through.
 */
#include "tools/TrafficModel.h"

#include "board/TraceFile.h"
#include "tools/TrafficDecoder.h"

#include <QColor>
#include <QDateTime>

namespace tarrow::traffic {

TrafficModel::TrafficModel(size_t capacity, QObject *parent) : QAbstractTableModel(parent), ring_(capacity)
{
    clock_.start();
    originNs_ = clock_.nsecsElapsed();
    first_ = end_ = ring_.end();
    // Single-shot: record starts it only when idle, so a burst of exchanges reaches the views in
    // one flush after the interval.
    batch_.setSingleShot(true);
    batch_.setInterval(kBatchIntervalMs);
    connect(&batch_, &QTimer::timeout, this, &TrafficModel::flush);
}

void TrafficModel::record(const Report &request, const Report &reply, bool written, bool replied)
{
    Record r;
    r.epochMs = QDateTime::currentMSecsSinceEpoch();
    r.elapsedNs = clock_.nsecsElapsed();
    r.request = request;
    r.reply = reply;
    r.written = written;
    r.replied = replied;
    ring_.append(r);
    if (!batch_.isActive())
        batch_.start();
}

void TrafficModel::flush()
{
    batch_.stop();
    const quint64 oldest = ring_.begin();
    const quint64 total = ring_.end();
    // For example, capacity 100 showing sequences 0..99, then 30 more: oldest is 30, rows 0..29
    // go, first_ becomes 30, and rows 70..99 are inserted for sequences 100..129.
    if (first_ < oldest) {
        // Rows whose exchanges the ring has dropped go from the top.
        const quint64 drop = qMin(oldest, end_) - first_;
        if (drop > 0) {
            beginRemoveRows({}, 0, static_cast<int>(drop - 1));
            first_ += drop;
            endRemoveRows();
        }
        // With 250 more instead, all 100 shown rows go, first_ jumps to 250, and rows 0..99 come
        // in for sequences 250..349.
        if (first_ < oldest)
            first_ = end_ = oldest;  // everything shown was dropped; go on from the oldest held
    }
    if (end_ < total) {
        // Row numbers are relative to first_, so the new rows run from the current count to total
        // - first_ - 1.
        beginInsertRows({}, static_cast<int>(end_ - first_), static_cast<int>(total - first_ - 1));
        end_ = total;
        endInsertRows();
    }
}

void TrafficModel::clear()
{
    batch_.stop();
    beginResetModel();
    ring_.clear();
    first_ = end_ = ring_.end();
    // The time column restarts from zero after a clear.
    originNs_ = clock_.nsecsElapsed();
    endResetModel();
}

const Record *TrafficModel::recordAt(int row) const
{
    // Only rows already flushed are reachable; between an append and the next flush the ring may
    // have dropped a shown row, and at then returns null.
    if (row < 0 || static_cast<quint64>(row) >= end_ - first_)
        return nullptr;
    return ring_.at(first_ + static_cast<quint64>(row));
}

int TrafficModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(end_ - first_);
}

int TrafficModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : ColumnCount; }

namespace {

QString statusTextOf(const Record &r)
{
    // An exchange whose request did not go out is reported with the no-hardware status text.
    if (!r.written)
        return statusText(Status::NoHardware) + QStringLiteral(" (request not written)");
    if (!r.replied)
        return statusText(r.reply[kReplyStatus]) + QStringLiteral(" (no reply)");
    return statusText(r.reply[kReplyStatus]);
}

QString timeText(const Record &r, qint64 originNs)
{
    // Nanoseconds since origin as milliseconds: 1234567 ns gives "1.235".
    return QString::number(static_cast<double>(r.elapsedNs - originNs) / 1e6, 'f', 3);
}

QString csvField(const QString &s)
{
    // Fields with a comma, quote or newline are quoted with inner quotes doubled, so a"b becomes
    // "a""b".
    if (!s.contains(QLatin1Char(',')) && !s.contains(QLatin1Char('"')) && !s.contains(QLatin1Char('\n')))
        return s;
    QString q = s;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

}  // namespace

QVariant TrafficModel::data(const QModelIndex &index, int role) const
{
    const Record *r = index.isValid() ? recordAt(index.row()) : nullptr;
    if (!r)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case Time: return timeText(*r, originNs_);
        case Request: return decodeRequest(r->request);
        case Status: return statusTextOf(*r);
        case Read: return bytesRead(r->request, r->reply, r->replied);
        default: return {};
        }
    case Qt::ForegroundRole:
        if (index.column() == Status) {
            // A failed exchange is red whatever its status; of the status colour names, only
            // clGreen and clWhite get their own colour, and any other name gives red.
            const char *c = r->written && r->replied ? statusColourName(r->reply[kReplyStatus]) : "clRed";
            if (qstrcmp(c, "clGreen") == 0)
                return QColor(0, 128, 0);
            if (qstrcmp(c, "clWhite") == 0)
                return QColor(Qt::white);
            return QColor(Qt::red);
        }
        return {};
    case Qt::BackgroundRole:
        // White status text needs a dark ground to be read.
        if (index.column() == Status && r->written && r->replied &&
            qstrcmp(statusColourName(r->reply[kReplyStatus]), "clWhite") == 0)
            return QColor(96, 96, 96);
        return {};
    case Qt::ToolTipRole:
        if (index.column() == Request)
            return QStringLiteral("> ") + reportHex(r->request);
        if (index.column() == Status || index.column() == Read)
            return r->replied ? QStringLiteral("< ") + reportHex(r->reply) : QStringLiteral("no reply");
        return {};
    case Qt::TextAlignmentRole:
        if (index.column() == Time)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

QVariant TrafficModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Time: return QStringLiteral("Time (ms)");
    case Request: return QStringLiteral("Request");
    case Status: return QStringLiteral("Status");
    case Read: return QStringLiteral("Read");
    default: return {};
    }
}

QStringList TrafficModel::rowTexts(int row) const
{
    QStringList texts;
    for (int c = 0; c < ColumnCount; ++c)
        texts << data(index(row, c)).toString();
    return texts;
}

QByteArray TrafficModel::traceText(const QList<int> &rows) const
{
    QByteArray out;
    for (int row : rows) {
        const Record *r = recordAt(row);
        // Rows out of range or already dropped are skipped; an unwritten request gives no line and
        // a missing reply gives no reply line, with the time of day taken from the wall clock.
        if (!r)
            continue;
        const QTime t = QDateTime::fromMSecsSinceEpoch(r->epochMs).time();
        if (r->written)
            out += (TraceFile::line('>', r->request, t) + QLatin1Char('\n')).toLatin1();
        if (r->replied)
            out += (TraceFile::line('<', r->reply, t) + QLatin1Char('\n')).toLatin1();
    }
    return out;
}

QByteArray TrafficModel::csvText(const QList<int> &rows) const
{
    QString out = QStringLiteral("Time (ms),Time of day,Request,Status,Read,Request report,Reply report\r\n");
    for (int row : rows) {
        const Record *r = recordAt(row);
        if (!r)
            continue;
        // The time, request, status and read fields reuse the display texts, so the CSV matches
        // the table.
        const QStringList t = rowTexts(row);
        QStringList fields{t[Time],
                           QDateTime::fromMSecsSinceEpoch(r->epochMs).time().toString(QStringLiteral("HH:mm:ss.zzz")),
                           t[Request], t[Status], t[Read], reportHex(r->request),
                           r->replied ? reportHex(r->reply) : QString()};
        for (QString &f : fields)
            f = csvField(f);
        out += fields.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    // Lines end in CRLF and the text goes out as UTF-8.
    return out.toUtf8();
}

// --- Filter ----------------------------------------------------------------------------------

void TrafficFilter::setAddress(std::optional<uint8_t> address)
{
    // Unchanged settings skip the refilter, which walks every source row.
    if (address == address_)
        return;
    address_ = address;
    invalidateFilter();
}

void TrafficFilter::setErrorsOnly(bool on)
{
    if (on == errorsOnly_)
        return;
    errorsOnly_ = on;
    invalidateFilter();
}

bool TrafficFilter::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    // With neither filter set, every row passes without a record lookup.
    if (!address_ && !errorsOnly_)
        return true;
    // Assumes the source model is a TrafficModel.
    const auto *model = static_cast<const TrafficModel *>(sourceModel());
    const Record *r = model->recordAt(sourceRow);
    if (!r)
        return false;
    // Non-I2C requests have no address, so they are hidden whenever an address is set.
    if (address_ && deviceAddress(r->request) != address_)
        return false;
    // Passing written && replied makes an unwritten request count as an error.
    if (errorsOnly_ && !isError(r->request, r->reply, r->written && r->replied))
        return false;
    return true;
}

}  // namespace tarrow::traffic
