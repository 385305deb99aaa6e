#pragma once
// Hexadecimal and decimal texts as the expert windows show them: bytes as two upper-case hex
// digits, byte lists joined by "," ("00,1F,FF"), sequences as two-digit decimal row numbers
// joined by "," ("01,03,02"). Widget-free, so that the list-file parsers can use it.

#include <QString>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tarrow::expert {

// 0x0A -> "0A".
QString hexByte(uint8_t value);
// {0x12, 0x34} -> "12,34".
QString joinHexBytes(std::span<const uint8_t> bytes);
// A typed byte completed: blanks trimmed, one character gets a leading "0", an empty text
// becomes emptyAs ("FF" or "00" as the editors want).
QString completeByteText(const QString &text, const QString &emptyAs);
// Number of bytes a data text stands for: (length + 1) div 3, as the list windows count them.
int dataByteCount(const QString &data);
// One or two hex digits -> the byte; nullopt for anything else (empty, blanks, "1FF", "G0").
std::optional<uint8_t> parseHexByte(const QString &text);
// "12,34" -> {0x12, 0x34}: two hex digits per byte, separated by single commas; empty text
// gives no bytes. nullopt when the text is not of that form.
std::optional<std::vector<uint8_t>> parseHexBytes(const QString &text);
// A decimal number of milliseconds within 0..max (digits only); nullopt otherwise.
std::optional<int> parseDecimal(const QString &text, int max);

// Sequence texts: "01,12" <-> {1, 12}. Entry j is the number in characters 3j+1 and 3j+2, for
// (length + 1) div 3 entries; an entry that is not two decimal digits reads as 0.
std::vector<uint32_t> sequenceEntries(const QString &text);
// Whether text is a well-formed sequence: two-digit decimal entries joined by "," (or empty), at
// most maxEntries of them.
bool isSequenceText(const QString &text, int maxEntries);
// {1, 12} -> "01,12".
QString sequenceText(const std::vector<uint32_t> &entries);

}  // namespace tarrow::expert
