/*
 * Finds one named section in an ELF file. It reads the file header, then the whole section header
 * table, then the section-name table. Each entry's name offset is then matched against that table
 * until one equals the wanted name. Every multi-byte field is read little-endian through Get.
 * Every read goes through ReadAt, which seeks from the start and fails unless the full size comes
 * back.
 */
#include "update/elf_section.h"

#include <cstring>

#include "common/file_io.h"

namespace orbitane {
namespace {

uint64_t Get(const uint8_t* p, int size) {
  uint64_t v = 0;
  // Assembles size bytes little-endian. For bytes 34 12 with size 2, the loop takes p[1] first,
  // then p[0], giving 0x1234.
  for (int i = size - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

bool ReadAt(CxtFileIO& file, uint64_t offset, void* buffer, size_t size) {
  return file.Seek(static_cast<int64_t>(offset), 0) && file.Read(buffer, size) == size;
}

}  // namespace

bool ReadElfSection(const std::string& path, const std::string& sectionName, std::vector<uint8_t>& bytes) {
  bytes.clear();
  CxtFileIO file;
  if (!file.Open(path, OpenRead | ShareRead | ShareWrite)) return false;
  const int64_t fileSize = file.GetLength();
  uint8_t header[64];
  // A 32-bit header needs 52 bytes and a 64-bit one 64. A file shorter than 64 bytes therefore
  // reads only 52.
  if (fileSize < 52 || !ReadAt(file, 0, header, fileSize < 64 ? 52 : 64)) return false;
  if (std::memcmp(header, "\x7F" "ELF", 4) != 0 || header[5] != 1) return false;  // little-endian only
  const bool wide = header[4] == 2;
  if (!wide && header[4] != 1) return false;
  // Section header table: offset, entry size, count, index of the names section.
  const uint64_t tableOffset = wide ? Get(header + 0x28, 8) : Get(header + 0x20, 4);
  const uint64_t entrySize = Get(header + (wide ? 0x3A : 0x2E), 2);
  const uint64_t count = Get(header + (wide ? 0x3C : 0x30), 2);
  const uint64_t namesIndex = Get(header + (wide ? 0x3E : 0x32), 2);
  const uint64_t minEntry = wide ? 64 : 40;
  // Entries smaller than the layout read below, an empty table, a names index out of range, or a
  // table ending past the file all reject the file before the table is allocated.
  if (entrySize < minEntry || count == 0 || namesIndex >= count ||
      tableOffset + count * entrySize > static_cast<uint64_t>(fileSize))
    return false;
  std::vector<uint8_t> table(count * entrySize);
  if (!ReadAt(file, tableOffset, table.data(), table.size())) return false;
  auto offsetOf = [&](uint64_t i) {
    const uint8_t* e = table.data() + i * entrySize;
    return wide ? Get(e + 0x18, 8) : Get(e + 0x10, 4);
  };
  auto sizeOf = [&](uint64_t i) {
    const uint8_t* e = table.data() + i * entrySize;
    return wide ? Get(e + 0x20, 8) : Get(e + 0x14, 4);
  };
  auto read = [&](uint64_t i, std::vector<uint8_t>& out) {
    const uint64_t offset = offsetOf(i), size = sizeOf(i);
    // The bound is checked as size > fileSize - offset, after offset <= fileSize, so a huge size
    // cannot wrap the sum. A zero-size section succeeds with an empty vector.
    if (offset > static_cast<uint64_t>(fileSize) || size > static_cast<uint64_t>(fileSize) - offset) return false;
    out.resize(size);
    return size == 0 || ReadAt(file, offset, out.data(), size);
  };
  std::vector<uint8_t> names;
  if (!read(namesIndex, names)) return false;
  for (uint64_t i = 0; i < count; ++i) {
    // In both layouts the first 4 bytes of an entry are the name's offset into the names section.
    // Offsets outside it are skipped.
    const uint64_t nameOffset = Get(table.data() + i * entrySize, 4);
    if (nameOffset >= names.size()) continue;
    const char* name = reinterpret_cast<const char*>(names.data() + nameOffset);
    const size_t maxLength = names.size() - nameOffset;
    // strnlen stops at the names section's end, so a name without a terminator is not read past
    // it. The lengths must match, so ".text" does not match ".text.hot". The first match wins.
    if (strnlen(name, maxLength) == sectionName.size() && sectionName.compare(0, sectionName.size(), name, sectionName.size()) == 0)
      return read(i, bytes);
  }
  return false;
}

}  // namespace orbitane
