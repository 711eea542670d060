// SPDX-License-Identifier: GPL-3.0-or-later
#include "compound_file.h"

namespace conolux::reference {
namespace {

constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr uint32_t kLastRegularSector = 0xFFFFFFFA;
constexpr uint8_t kStreamEntry = 2;
constexpr uint8_t kRootEntry = 5;

uint32_t Le32(std::string_view bytes, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(bytes[at + i]);
  return v;
}

uint16_t Le16(std::string_view bytes, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) |
                               (static_cast<uint8_t>(bytes[at + 1]) << 8));
}

class CompoundFile {
 public:
  explicit CompoundFile(std::string_view file) : file_(file) {}

  bool Load() {
    if (file_.size() < 512 || file_.substr(0, 8) != kCompoundFileSignature) return false;
    const unsigned shift = Le16(file_, 0x1E);
    const unsigned miniShift = Le16(file_, 0x20);
    if (shift < 7 || shift > 16 || miniShift >= shift) return false;
    sectorSize_ = size_t{1} << shift;
    miniSectorSize_ = size_t{1} << miniShift;
    miniCutoff_ = Le32(file_, 0x38);

    // The sectors of the allocation table are listed in the header, then in
    // a chain of further list sectors for large files.
    std::vector<uint32_t> fatSectors;
    const uint32_t fatCount = Le32(file_, 0x2C);
    for (size_t i = 0; i < 109 && fatSectors.size() < fatCount; ++i)
      fatSectors.push_back(Le32(file_, 0x4C + 4 * i));
    uint32_t listSector = Le32(file_, 0x44);
    for (size_t guard = 0; fatSectors.size() < fatCount && listSector <= kLastRegularSector; ++guard) {
      const auto list = Sector(listSector);
      if (list.empty() || guard > file_.size() / sectorSize_) return false;
      const size_t perSector = sectorSize_ / 4 - 1;
      for (size_t i = 0; i < perSector && fatSectors.size() < fatCount; ++i)
        fatSectors.push_back(Le32(list, 4 * i));
      listSector = Le32(list, 4 * perSector);
    }
    for (uint32_t s : fatSectors) {
      const auto bytes = Sector(s);
      if (bytes.empty()) return false;
      for (size_t i = 0; i < sectorSize_; i += 4) fat_.push_back(Le32(bytes, i));
    }

    directory_ = Chain(fat_, Le32(file_, 0x30), sectorSize_, [this](uint32_t s) { return Sector(s); });
    if (directory_.size() < 128 || static_cast<uint8_t>(directory_[0x42]) != kRootEntry) return false;

    const auto miniFatBytes =
        Chain(fat_, Le32(file_, 0x3C), sectorSize_, [this](uint32_t s) { return Sector(s); });
    for (size_t i = 0; i + 4 <= miniFatBytes.size(); i += 4) miniFat_.push_back(Le32(miniFatBytes, i));
    miniStream_ = Chain(fat_, Le32(directory_, 0x74), sectorSize_, [this](uint32_t s) { return Sector(s); });
    return true;
  }

  std::optional<std::string> Stream(std::string_view name) const {
    for (size_t at = 0; at + 128 <= directory_.size(); at += 128) {
      const std::string_view entry(directory_.data() + at, 128);
      if (static_cast<uint8_t>(entry[0x42]) != kStreamEntry || EntryName(entry) != name) continue;
      const uint32_t start = Le32(entry, 0x74);
      const uint64_t size = Le32(entry, 0x78) | (uint64_t{Le32(entry, 0x7C)} << 32);
      std::string bytes =
          size < miniCutoff_
              ? Chain(miniFat_, start, miniSectorSize_, [this](uint32_t s) { return MiniSector(s); })
              : Chain(fat_, start, sectorSize_, [this](uint32_t s) { return Sector(s); });
      if (bytes.size() < size) return std::nullopt;
      bytes.resize(size);
      return bytes;
    }
    return std::nullopt;
  }

 private:
  static std::string EntryName(std::string_view entry) {
    const size_t length = Le16(entry, 0x40);
    std::string name;
    for (size_t i = 0; i + 2 < length && i < 64; i += 2) {
      const uint16_t c = Le16(entry, i);
      name += c < 0x80 ? static_cast<char>(c) : '?';
    }
    return name;
  }

  std::string_view Sector(uint32_t index) const {
    const size_t at = (size_t{index} + 1) * sectorSize_;
    if (index > kLastRegularSector || at + sectorSize_ > file_.size()) return {};
    return file_.substr(at, sectorSize_);
  }

  std::string_view MiniSector(uint32_t index) const {
    const size_t at = size_t{index} * miniSectorSize_;
    if (at + miniSectorSize_ > miniStream_.size()) return {};
    return std::string_view(miniStream_).substr(at, miniSectorSize_);
  }

  // Follows a chain of sectors through an allocation table; a broken or
  // looping chain ends the data early.
  template <typename Read>
  static std::string Chain(const std::vector<uint32_t>& table, uint32_t start, size_t unit, Read read) {
    std::string data;
    for (uint32_t s = start, steps = 0; s != kEndOfChain && s < table.size() && steps <= table.size();
         s = table[s], ++steps) {
      const auto bytes = read(s);
      if (bytes.size() != unit) break;
      data.append(bytes);
    }
    return data;
  }

  std::string_view file_;
  size_t sectorSize_ = 0;
  size_t miniSectorSize_ = 0;
  uint32_t miniCutoff_ = 0;
  std::vector<uint32_t> fat_;
  std::vector<uint32_t> miniFat_;
  std::string directory_;
  std::string miniStream_;
};

}  // namespace

std::optional<std::string> ReadCompoundStream(const std::string& file, std::string_view name) {
  CompoundFile compound(file);
  if (!compound.Load()) return std::nullopt;
  return compound.Stream(name);
}

std::vector<BiffRecord> SplitBiffRecords(std::string_view stream) {
  std::vector<BiffRecord> records;
  for (size_t at = 0; at + 4 <= stream.size();) {
    const uint16_t type = Le16(stream, at);
    const uint16_t length = Le16(stream, at + 2);
    if (at + 4 + length > stream.size()) break;
    records.push_back({type, stream.substr(at + 4, length)});
    at += 4 + length;
  }
  return records;
}

}  // namespace conolux::reference
