/*
 * Turns the panel's memory image into the fixed data-file record and back. encode writes every
 * field at its fixed offset in a zero-filled 302-byte buffer. decode checks the length, the
 * identification and the size word, then fills a MemImage from a full record or from the older
 * short form. readMemFile reads at most one record from disk and passes it to decode, or returns
 * the file error text instead. putWord and word handle the little-endian 16-bit fields.
 */
#include "panels/clock_memory/PN00001File.h"

#include <QFile>

namespace tarrow::pnfile {

namespace {
// Low byte first: 0x1234 at offset 36 puts 0x34 at 36 and 0x12 at 37.
void putWord(QByteArray &b, int offset, uint16_t v)
{
    b[offset] = static_cast<char>(v & 0xFF);
    b[offset + 1] = static_cast<char>(v >> 8);
}
uint16_t word(const QByteArray &b, int offset)
{
    // Each char is cast to uint8_t before shifting so that a byte of 0x80 or more is not
    // sign-extended into the high bits.
    return static_cast<uint16_t>(static_cast<uint8_t>(b[offset]) | static_cast<uint8_t>(b[offset + 1]) << 8);
}
QByteArray identificationBytes()
{
    QByteArray out;
    // Each UTF-16 code unit becomes two bytes, low first, so the 18-character identification fills
    // the 36 bytes of kIdentificationBytes.
    for (QChar c : identification()) {
        out.append(static_cast<char>(c.unicode() & 0xFF));
        out.append(static_cast<char>(c.unicode() >> 8));
    }
    return out;
}
}  // namespace

QString identification() { return QStringLiteral(u"\u00B0PN00001\u00B1datafile3"); }

QByteArray encode(const MemImage &image)
{
    // The buffer starts zeroed, so the high bytes of the address, I/O address and port words stay
    // 0.
    QByteArray b(kRecordBytes, '\0');
    const QByteArray id = identificationBytes();
    b.replace(0, id.size(), id);
    putWord(b, 36, image.eepromAddress);
    putWord(b, 38, image.writeTime);
    putWord(b, 40, kEepromSize);
    for (int i = 0; i < kEepromSize; ++i)
        b[kEepromOffset + i] = static_cast<char>(image.eeprom[static_cast<size_t>(i)]);
    putWord(b, 298, image.ioAddress);
    putWord(b, 300, image.port);
    return b;
}

Decoded decode(const QByteArray &bytes)
{
    Decoded d;
    // Anything under 284 bytes is rejected before any field is read, and the image keeps its
    // defaults.
    if (bytes.size() < kShortFileBytes) {
        d.result = Decoded::Result::TooShort;
        return d;
    }
    // Both checked fields lie inside the first 284 bytes, so the same test serves the short form
    // and the full record.
    if (bytes.left(kIdentificationBytes) != identificationBytes() || word(bytes, 40) != kEepromSize) {
        d.result = Decoded::Result::WrongIdentification;
        return d;
    }
    // Any length from 284 to 301 counts as the short form. A 290-byte file gives ShortForm and 242
    // EEPROM bytes, taken from offsets 42..283.
    d.hasIoFields = bytes.size() >= kRecordBytes;
    d.result = d.hasIoFields ? Decoded::Result::Ok : Decoded::Result::ShortForm;
    d.eepromBytes = d.hasIoFields ? kEepromSize : kShortFileEepromBytes;
    d.image.eepromAddress = static_cast<uint8_t>(word(bytes, 36) & 0xFF);
    d.image.writeTime = word(bytes, 38);
    // The 0xFF fill is done first, so in the short form EEPROM bytes 0xF2..0xFF read as 0xFF.
    d.image.eeprom.fill(0xFF);
    for (int i = 0; i < d.eepromBytes; ++i)
        d.image.eeprom[static_cast<size_t>(i)] = static_cast<uint8_t>(bytes[kEepromOffset + i]);
    // Without the I/O fields, ioAddress and port keep MemImage's defaults of 0x30 and 0xFF.
    if (d.hasIoFields) {
        d.image.ioAddress = static_cast<uint8_t>(word(bytes, 298) & 0xFF);
        d.image.port = static_cast<uint8_t>(word(bytes, 300) & 0xFF);
    }
    return d;
}

ReadResult readMemFile(const QString &path)
{
    ReadResult r;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        r.error = f.errorString();
        return r;
    }
    // At most one record is read, so bytes after offset 301 never reach decode.
    const QByteArray bytes = f.read(kRecordBytes);
    // On a read error only the error text is set; decoded keeps its default result, TooShort.
    if (f.error() != QFileDevice::NoError) {
        r.error = f.errorString();
        return r;
    }
    r.decoded = decode(bytes);
    return r;
}

}  // namespace tarrow::pnfile
