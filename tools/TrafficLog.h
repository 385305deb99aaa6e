#pragma once
// The bus traffic window's store: a ring of the last exchanges with the board. Appending is a copy
// of two reports into a slot (no allocation once the ring has grown to its size); the oldest
// exchange gives way when the ring is full. Exchanges carry a sequence number that keeps counting
// across drops and clears, so a view can tell which of the rows it shows are still there.

#include "board/Report.h"

#include <QtGlobal>
#include <cstddef>
#include <vector>

namespace tarrow::traffic {

struct Record {
    qint64 epochMs = 0;    // wall-clock time, for the trace format
    qint64 elapsedNs = 0;  // monotonic time, for the time column
    Report request{};
    Report reply{};        // the reply, or the status the exchange set when none came
    bool written = false;  // the request went out whole
    bool replied = false;  // a whole reply was read
};

class Ring {
public:
    static constexpr size_t kDefaultCapacity = 100000;
    explicit Ring(size_t capacity = kDefaultCapacity) : capacity_(capacity ? capacity : 1) {}

    size_t capacity() const { return capacity_; }
    void append(const Record &r)
    {
        if (slots_.size() < capacity_)
            slots_.push_back(r);
        else
            slots_[static_cast<size_t>(total_ % capacity_)] = r;
        ++total_;
    }
    // Sequence number of the next exchange (the number of exchanges ever appended).
    quint64 end() const { return total_; }
    // Sequence number of the oldest exchange still held.
    quint64 begin() const { return qMax(cleared_, total_ > capacity_ ? total_ - capacity_ : 0); }
    size_t size() const { return static_cast<size_t>(end() - begin()); }
    // The exchange with this sequence number, or null when it was dropped or cleared.
    const Record *at(quint64 seq) const
    {
        if (seq < begin() || seq >= total_)
            return nullptr;
        return &slots_[static_cast<size_t>(seq % capacity_)];
    }
    // Forgets every exchange held (the sequence numbers go on).
    void clear() { cleared_ = total_; }

private:
    size_t capacity_;
    std::vector<Record> slots_;
    quint64 total_ = 0;
    quint64 cleared_ = 0;
};

}  // namespace tarrow::traffic
