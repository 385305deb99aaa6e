#pragma once
// The I2C bus scan: which addresses answer. Each 8-bit write address of the range is probed with
// the one-byte read (I2CRead, the operation that needs no Fast-mode Plus devices); an address
// answers when the reply status is 0. The usual range is 0x10..0xEE; with the reserved addresses
// it is 0x02..0xFE, never the general call 0x00 nor the device-ID address 0xF8 (probing those
// would talk to every device, or start a device-ID read).
//
// The scan stops early when the caller cancels it (the progress callback returns false), when
// the board goes away (a probe is refused and the board is no longer held), or when the board
// stops answering (three probes in a row time out). Widget-free: the program's scan window and
// the command-line tool both run it.

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace tarrow {

class BoardLink;

namespace scan {

// The addresses a scan probes, in order.
std::vector<uint8_t> addresses(bool includeReserved);

struct Result {
    enum class End { Completed, Cancelled, Unplugged, NoAnswer, NoBoard };
    End end = End::Completed;
    std::vector<uint8_t> probed;  // in order; the last one is where an early stop happened
    std::vector<uint8_t> found;   // the addresses that answered, ascending
    bool answered(uint8_t address) const;
    bool wasProbed(uint8_t address) const;
    bool ok() const { return end == End::Completed; }
    // One line for the status bar or the terminal: "Scan complete: 3 devices answer".
    QString outcome() const;
};

// Called after each probe with the number done, the total, the address probed and whether it
// answered; false cancels the scan.
using Progress = std::function<bool(int done, int total, uint8_t address, bool answered)>;

// Runs the scan over the board link.
Result run(BoardLink &link, bool includeReserved, const Progress &progress = {});

// The result as a 16 x 16 text grid: a header row of column digits, then one row per high digit
// ("A0:"), each cell the address in hex when it answered, "--" when it was probed and did not,
// blank when it was not probed (odd addresses, the ranges left out).
QString textGrid(const Result &result);

}  // namespace scan
}  // namespace tarrow
