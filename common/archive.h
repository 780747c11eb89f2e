// A byte stream in the desktop framework's archive encodings: little-endian integers,
// doubles, bytes for booleans, length-prefixed strings and object counts, over a memory
// buffer or a file. Stored files (documents, the install record) rely on these exact bytes.
//
// Errors are results: every operation returns false on failure and the archive keeps the
// first error; once an error is set every later operation fails too, so a reader can chain
// reads and check once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace orbitane {

enum class ArchiveError {
  kNone = 0,
  kEndOfFile,   // a read went past the end of the data
  kWrongMode,   // storing into a loading archive, or loading from a storing one
  kBadFormat,   // malformed data (a length that cannot be, an invalid character)
  kFileOpen,    // the file could not be opened or read
  kFileWrite,   // the file could not be written or closed
};

class CxArchive {
 public:
  enum class Mode { kStore, kLoad };

  // An archive that stores into its own memory buffer (see GetBuffer()).
  CxArchive();
  // An archive that loads from a copy of the given bytes.
  CxArchive(const void* data, size_t size);
  explicit CxArchive(std::vector<uint8_t> data);
  ~CxArchive();

  CxArchive(const CxArchive&) = delete;
  CxArchive& operator=(const CxArchive&) = delete;
  CxArchive(CxArchive&& other) noexcept;
  CxArchive& operator=(CxArchive&& other) noexcept;

  // File archives. Loading reads the whole file at once, and only a regular file of at most
  // maxBytes (a folder, a FIFO, a device or a larger file fails at once, with nothing read);
  // storing creates or replaces the file and writes as it goes. Returns false (error
  // kFileOpen) when the file cannot be opened or read.
  static constexpr size_t kDefaultLoadLimit = 64u << 20;
  bool OpenFileForLoading(const std::string& path, size_t maxBytes = kDefaultLoadLimit);
  bool OpenFileForStoring(const std::string& path);
  // Closes a file archive; for a storing archive, false when writing or closing failed.
  // The destructor closes too, but only Close() reports the outcome.
  bool Close();

  bool IsLoading() const { return mode_ == Mode::kLoad; }
  bool IsStoring() const { return mode_ == Mode::kStore; }
  ArchiveError GetLastError() const { return error_; }
  bool Ok() const { return error_ == ArchiveError::kNone; }

  // Bytes stored so far (memory storing archive).
  const std::vector<uint8_t>& GetBuffer() const { return buffer_; }
  // Loading: bytes left to read.
  size_t Remaining() const;
  // Loading: true when at least size bytes are left; otherwise sets kEndOfFile. Lets a
  // reader refuse a stored count before allocating for it.
  bool CheckAvailable(size_t size) { return CanLoad(size); }
  // Sets an error found by a caller's own reading or writing (the first one stays).
  bool SetError(ArchiveError e) { return Fail(e); }

  // --- storing ---
  bool WriteBytes(const void* data, size_t size);
  bool WriteByte(uint8_t v) { return WriteBytes(&v, 1); }
  bool WriteWord(uint16_t v);
  bool WriteDword(uint32_t v);
  bool WriteQword(uint64_t v);
  bool WriteInt16(int16_t v) { return WriteWord(static_cast<uint16_t>(v)); }
  bool WriteInt32(int32_t v) { return WriteDword(static_cast<uint32_t>(v)); }
  bool WriteInt64(int64_t v) { return WriteQword(static_cast<uint64_t>(v)); }
  bool WriteFloat(float v);
  bool WriteDouble(double v);
  bool WriteBool(bool v) { return WriteByte(v ? 1 : 0); }
  // 8-bit string with the framework's length prefix (no terminator).
  bool WriteString(std::string_view s);
  // UTF-16 string: the marker 0xFF 0xFFFE, the length prefix in characters, the code units.
  bool WriteWideString(std::u16string_view s);
  // Object count: a WORD below 0xFFFF, else 0xFFFF and a DWORD.
  bool WriteCount(uint32_t count);

  // --- loading ---
  bool ReadBytes(void* data, size_t size);
  bool ReadByte(uint8_t& v) { return ReadBytes(&v, 1); }
  bool ReadWord(uint16_t& v);
  bool ReadDword(uint32_t& v);
  bool ReadQword(uint64_t& v);
  bool ReadInt16(int16_t& v);
  bool ReadInt32(int32_t& v);
  bool ReadInt64(int64_t& v);
  bool ReadFloat(float& v);
  bool ReadDouble(double& v);
  bool ReadBool(bool& v);
  // Reads a framework string into 8-bit (UTF-8) text; a UTF-16 string (marked) is converted.
  bool ReadString(std::string& s);
  // Reads a framework string as UTF-16; 8-bit text is taken as UTF-8 (bytes that are not
  // valid UTF-8 are read as Windows-1252, the code page of older files).
  bool ReadWideString(std::u16string& s);
  bool ReadCount(uint32_t& count);

 private:
  bool Fail(ArchiveError e);
  bool CanStore();
  bool CanLoad(size_t size);
  // Reads a length prefix; wide is set when the UTF-16 marker preceded it.
  bool ReadStringLength(uint32_t& length, bool& wide);
  bool WriteStringLength(uint32_t length);
  void CloseFile();

  Mode mode_;
  ArchiveError error_ = ArchiveError::kNone;
  std::vector<uint8_t> buffer_;  // loading: all the data; storing in memory: what was written
  size_t pos_ = 0;               // loading: next byte to read
  std::FILE* file_ = nullptr;    // storing into a file
};

}  // namespace orbitane
