#pragma once
// The ready-to-send records of a message list: 64 reports of 65 bytes, numbered 1..64 like the
// list's messages. Record n belongs to message n and moves with it when messages are inserted,
// deleted or compacted. An all-zero record is an empty message (isEmpty() is the I2C list's test:
// byte 1, the request length, is 0; the SPI list keeps its byte count in byte 3 instead).
// Numbers outside 1..64 never reach past the array: reads give an empty record, writes go to a
// scratch record nobody reads.

#include "board/Report.h"

#include <array>

namespace tarrow::expert {

class MessageRecords {
public:
    static constexpr int kCount = 64;

    static bool valid(int n) { return n >= 1 && n <= kCount; }
    const Report &operator[](int n) const { return valid(n) ? records_[static_cast<size_t>(n - 1)] : empty(); }
    // Writable record n; a number outside 1..64 gives a scratch record nobody reads.
    Report &at(int n)
    {
        if (valid(n))
            return records_[static_cast<size_t>(n - 1)];
        scratch_.fill(0);
        return scratch_;
    }
    void set(int n, const Report &r)
    {
        if (valid(n))
            records_[static_cast<size_t>(n - 1)] = r;
    }
    void clear(int n)
    {
        if (valid(n))
            records_[static_cast<size_t>(n - 1)].fill(0);
    }
    void clearAll()
    {
        for (auto &r : records_)
            r.fill(0);
    }
    // An empty record becomes number n; records n..63 move to n+1..64, record 64 drops off.
    void insertEmpty(int n)
    {
        if (!valid(n))
            return;
        for (int i = kCount; i > n; --i)
            records_[static_cast<size_t>(i - 1)] = records_[static_cast<size_t>(i - 2)];
        clear(n);
    }
    // Record n goes; n+1..64 move up; record 64 becomes empty.
    void remove(int n)
    {
        if (!valid(n))
            return;
        for (int i = n; i < kCount; ++i)
            records_[static_cast<size_t>(i - 1)] = records_[static_cast<size_t>(i)];
        clear(kCount);
    }
    static bool isEmpty(const Report &r) { return r[1] == 0; }

private:
    static const Report &empty()
    {
        static const Report e{};
        return e;
    }
    std::array<Report, kCount> records_{};
    Report scratch_{};
};

}  // namespace tarrow::expert
