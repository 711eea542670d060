// SPDX-License-Identifier: GPL-3.0-or-later
// Just enough of the OLE2 compound file format (the container of legacy
// Office documents) to pull one stream out of it, and of Excel's BIFF8
// record format to read what the stream holds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace conolux::reference {

inline constexpr std::string_view kCompoundFileSignature{"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8};

// The bytes of the stream named `name` (ASCII) anywhere in the compound
// file's directory, or nothing when the file is not a compound file or holds
// no such stream.
std::optional<std::string> ReadCompoundStream(const std::string& file, std::string_view name);

struct BiffRecord {
  uint16_t type;
  std::string_view data;
};

// Splits a BIFF stream into its records; a record running past the end of the
// stream ends the list.
std::vector<BiffRecord> SplitBiffRecords(std::string_view stream);

inline constexpr uint16_t kBiffBof = 0x0809;
inline constexpr uint16_t kBiffFormula = 0x0006;
inline constexpr uint16_t kBiffString = 0x0207;  // the text result of the FORMULA record before it
inline constexpr uint16_t kBiff8Version = 0x0600;
inline constexpr uint16_t kBofWorkbookGlobals = 0x0005;
inline constexpr uint16_t kBofWorksheet = 0x0010;

}  // namespace conolux::reference
