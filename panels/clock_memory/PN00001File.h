#pragma once
// The expander-with-EEPROM panel's data file ("*.mem"): a fixed binary record, little-endian
// 16-bit words. Widget-free (QtCore only), so that the parser can be fuzzed.
//
//   offset   0  36 bytes  identification "°PN00001±datafile3" in UTF-16LE, no terminator
//   offset  36  word      EEPROM address (low byte; high byte 0)
//   offset  38  word      write time in milliseconds
//   offset  40  word      256, the size of the EEPROM
//   offset  42  256 bytes EEPROM bytes 0x00..0xFF in address order
//   offset 298  word      I/O address
//   offset 300  word      port value
//
// We write the whole 302-byte record. Older files hold only its first 284 bytes (EEPROM bytes
// 0x00..0xF1, no I/O address and port value); every field sits at the same offset in both, so a
// reader of the short form finds what it reads, and we read both forms.

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

namespace tarrow::pnfile {

constexpr int kIdentificationBytes = 36;
constexpr int kEepromOffset = 42;
constexpr int kEepromSize = 256;
constexpr int kShortFileBytes = 284;      // the short form: EEPROM bytes 0x00..0xF1 only
constexpr int kShortFileEepromBytes = kShortFileBytes - kEepromOffset;  // 242
constexpr int kRecordBytes = 302;         // the whole record

// "°PN00001±datafile3".
QString identification();

struct MemImage {
    uint8_t eepromAddress = 0xB0;
    uint16_t writeTime = 10;
    std::array<uint8_t, kEepromSize> eeprom{};
    uint8_t ioAddress = 0x30;
    uint8_t port = 0xFF;
};

// The 302-byte record.
QByteArray encode(const MemImage &image);

struct Decoded {
    enum class Result {
        Ok,                   // the whole record
        ShortForm,            // a 284-byte file: EEPROM bytes 0x00..0xF1, no I/O fields
        TooShort,             // fewer than 284 bytes
        WrongIdentification,  // not a data file of this kind (identification or size word)
    };
    Result result = Result::TooShort;
    MemImage image;          // valid for Ok and ShortForm (fields the file lacks keep their defaults)
    int eepromBytes = 0;     // EEPROM bytes the file holds: 256 or 242
    bool hasIoFields = false;
    bool ok() const { return result == Result::Ok || result == Result::ShortForm; }
};

// Decodes a file's bytes. Bytes after the record are ignored.
Decoded decode(const QByteArray &bytes);

struct ReadResult {
    Decoded decoded;
    QString error;  // the file could not be read at all (why, for the user); empty otherwise
};
// Reads a data file (at most the record's size is read).
ReadResult readMemFile(const QString &path);

}  // namespace tarrow::pnfile
