/*
 * The archive is built on one byte vector. A loading archive holds the whole input in buffer_ and
 * advances pos_; a memory storing archive appends to buffer_; a file storing archive writes
 * through file_ instead. Every read or write first passes CanStore or CanLoad, which refuse once
 * an error is latched, so one failed step makes all later ones fail. Multi-byte values are laid
 * out little-endian by hand, whatever the host's byte order. Strings and counts use escalating
 * length prefixes, and the writer never emits an escape value as a plain length.
 */
#include "common/archive.h"

#include <cstring>
#include <utility>

#include "common/utf_convert.h"
#include "common/whole_file.h"

namespace orbitane {
namespace {

// Length prefix escapes of the framework's string encoding.
constexpr uint8_t kByteEscape = 0xFF;
// After a 0xFF byte, a WORD of 0xFFFF announces a DWORD length and 0xFFFE marks a UTF-16 string; a
// DWORD of 0xFFFFFFFF would announce a still longer length, which is refused.
constexpr uint16_t kWordEscape = 0xFFFF;
constexpr uint16_t kUnicodeMarker = 0xFFFE;
constexpr uint32_t kDwordEscape = 0xFFFFFFFF;

}  // namespace

CxArchive::CxArchive() : mode_(Mode::kStore) {}

CxArchive::CxArchive(const void* data, size_t size) : mode_(Mode::kLoad) {
  const auto* p = static_cast<const uint8_t*>(data);
  if (size > 0) buffer_.assign(p, p + size);
}

CxArchive::CxArchive(std::vector<uint8_t> data) : mode_(Mode::kLoad), buffer_(std::move(data)) {}

CxArchive::~CxArchive() { CloseFile(); }

// The file handle is taken from the source and nulled there, so only one destructor closes it.
CxArchive::CxArchive(CxArchive&& other) noexcept
    : mode_(other.mode_),
      error_(other.error_),
      buffer_(std::move(other.buffer_)),
      pos_(other.pos_),
      file_(std::exchange(other.file_, nullptr)) {}

CxArchive& CxArchive::operator=(CxArchive&& other) noexcept {
  if (this != &other) {
    // The file held so far is closed before the other archive's state replaces it.
    CloseFile();
    mode_ = other.mode_;
    error_ = other.error_;
    buffer_ = std::move(other.buffer_);
    pos_ = other.pos_;
    file_ = std::exchange(other.file_, nullptr);
  }
  return *this;
}

void CxArchive::CloseFile() {
  if (file_ != nullptr) {
    std::fclose(file_);
    file_ = nullptr;
  }
}

bool CxArchive::OpenFileForLoading(const std::string& path, size_t maxBytes) {
  CloseFile();
  mode_ = Mode::kLoad;
  error_ = ArchiveError::kNone;
  buffer_.clear();
  pos_ = 0;
  // Any nonzero result counts as failure; the buffer is cleared so nothing partial stays readable.
  if (ReadWholeFile(path, maxBytes, buffer_) != 0) {
    buffer_.clear();
    return Fail(ArchiveError::kFileOpen);
  }
  return true;
}

bool CxArchive::OpenFileForStoring(const std::string& path) {
  CloseFile();
  mode_ = Mode::kStore;
  error_ = ArchiveError::kNone;
  buffer_.clear();
  pos_ = 0;
  file_ = std::fopen(path.c_str(), "wb");
  if (file_ == nullptr) return Fail(ArchiveError::kFileOpen);
  return true;
}

bool CxArchive::Close() {
  if (file_ != nullptr) {
    const bool flushed = std::fflush(file_) == 0;
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    // Fail keeps any earlier error, and the result comes from Ok(), so Close also returns false
    // after any earlier failure, and true for a memory or loading archive without one.
    if (!flushed || !closed) Fail(ArchiveError::kFileWrite);
  }
  return Ok();
}

// This never underflows: on a short read CanLoad moves pos_ to the end rather than past it.
size_t CxArchive::Remaining() const { return IsLoading() ? buffer_.size() - pos_ : 0; }

bool CxArchive::Fail(ArchiveError e) {
  if (error_ == ArchiveError::kNone) error_ = e;
  return false;
}

bool CxArchive::CanStore() {
  if (!Ok()) return false;
  if (!IsStoring()) return Fail(ArchiveError::kWrongMode);
  return true;
}

bool CxArchive::CanLoad(size_t size) {
  if (!Ok()) return false;
  if (!IsLoading()) return Fail(ArchiveError::kWrongMode);
  // The size is compared against what is left rather than against pos_ + size, which could
  // overflow for a huge size; after a failed read Remaining() is 0.
  if (size > buffer_.size() - pos_) {
    pos_ = buffer_.size();
    return Fail(ArchiveError::kEndOfFile);
  }
  return true;
}

// --- storing ---

bool CxArchive::WriteBytes(const void* data, size_t size) {
  if (!CanStore()) return false;
  if (size == 0) return true;
  // With a file open, bytes go to the file and the buffer stays empty.
  if (file_ != nullptr) {
    if (std::fwrite(data, 1, size, file_) != size) return Fail(ArchiveError::kFileWrite);
    return true;
  }
  const auto* p = static_cast<const uint8_t*>(data);
  buffer_.insert(buffer_.end(), p, p + size);
  return true;
}

bool CxArchive::WriteWord(uint16_t v) {
  // Low byte first: 0x1234 is stored as 34 12.
  const uint8_t b[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
  return WriteBytes(b, 2);
}

bool CxArchive::WriteDword(uint32_t v) {
  uint8_t b[4];
  for (int i = 0; i < 4; ++i) b[i] = static_cast<uint8_t>(v >> (8 * i));
  return WriteBytes(b, 4);
}

bool CxArchive::WriteQword(uint64_t v) {
  uint8_t b[8];
  for (int i = 0; i < 8; ++i) b[i] = static_cast<uint8_t>(v >> (8 * i));
  return WriteBytes(b, 8);
}

bool CxArchive::WriteFloat(float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, 4);
  return WriteDword(bits);
}

bool CxArchive::WriteDouble(double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, 8);
  return WriteQword(bits);
}

bool CxArchive::WriteStringLength(uint32_t length) {
  // Examples: 10 is 0A; 300 is FF 2C 01; 0xFFFE and above are FF FF FF and four bytes, because a
  // WORD of 0xFFFE would read back as the UTF-16 marker and 0xFFFF as the escape.
  if (length < kByteEscape) return WriteByte(static_cast<uint8_t>(length));
  WriteByte(kByteEscape);
  if (length < kUnicodeMarker) return WriteWord(static_cast<uint16_t>(length));
  WriteWord(kWordEscape);
  return WriteDword(length);
}

bool CxArchive::WriteString(std::string_view s) {
  if (!CanStore()) return false;
  // A length of 0xFFFFFFFF is the escape the reader rejects, so it cannot be stored.
  if (s.size() >= kDwordEscape) return Fail(ArchiveError::kBadFormat);
  WriteStringLength(static_cast<uint32_t>(s.size()));
  return WriteBytes(s.data(), s.size());
}

bool CxArchive::WriteWideString(std::u16string_view s) {
  if (!CanStore()) return false;
  if (s.size() >= kDwordEscape) return Fail(ArchiveError::kBadFormat);
  WriteByte(kByteEscape);
  WriteWord(kUnicodeMarker);
  WriteStringLength(static_cast<uint32_t>(s.size()));
  for (char16_t c : s) WriteWord(c);
  // Failures of the individual writes are latched, so Ok() reports any of them at once.
  return Ok();
}

bool CxArchive::WriteCount(uint32_t count) {
  if (count < kWordEscape) return WriteWord(static_cast<uint16_t>(count));
  WriteWord(kWordEscape);
  return WriteDword(count);
}

// --- loading ---

bool CxArchive::ReadBytes(void* data, size_t size) {
  if (!CanLoad(size)) return false;
  if (size > 0) std::memcpy(data, buffer_.data() + pos_, size);
  pos_ += size;
  return true;
}

bool CxArchive::ReadWord(uint16_t& v) {
  uint8_t b[2];
  if (!ReadBytes(b, 2)) return false;
  v = static_cast<uint16_t>(b[0] | (b[1] << 8));
  return true;
}

bool CxArchive::ReadDword(uint32_t& v) {
  uint8_t b[4];
  if (!ReadBytes(b, 4)) return false;
  v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | b[i];
  return true;
}

bool CxArchive::ReadQword(uint64_t& v) {
  uint8_t b[8];
  if (!ReadBytes(b, 8)) return false;
  v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | b[i];
  return true;
}

bool CxArchive::ReadInt16(int16_t& v) {
  uint16_t u;
  if (!ReadWord(u)) return false;
  v = static_cast<int16_t>(u);
  return true;
}

bool CxArchive::ReadInt32(int32_t& v) {
  uint32_t u;
  if (!ReadDword(u)) return false;
  v = static_cast<int32_t>(u);
  return true;
}

bool CxArchive::ReadInt64(int64_t& v) {
  uint64_t u;
  if (!ReadQword(u)) return false;
  v = static_cast<int64_t>(u);
  return true;
}

bool CxArchive::ReadFloat(float& v) {
  uint32_t bits;
  if (!ReadDword(bits)) return false;
  std::memcpy(&v, &bits, 4);
  return true;
}

bool CxArchive::ReadDouble(double& v) {
  uint64_t bits;
  if (!ReadQword(bits)) return false;
  std::memcpy(&v, &bits, 8);
  return true;
}

bool CxArchive::ReadBool(bool& v) {
  uint8_t b;
  if (!ReadByte(b)) return false;
  v = b != 0;
  return true;
}

bool CxArchive::ReadStringLength(uint32_t& length, bool& wide) {
  wide = false;
  // The loop goes round at most once more, after the marker: FF FE FF 05 reads as a UTF-16 string
  // of 5 characters.
  for (;;) {
    uint8_t b;
    if (!ReadByte(b)) return false;
    if (b < kByteEscape) {
      length = b;
      return true;
    }
    uint16_t w;
    if (!ReadWord(w)) return false;
    if (w == kUnicodeMarker) {
      // The marker may appear once, ahead of the real prefix.
      if (wide) return Fail(ArchiveError::kBadFormat);
      wide = true;
      continue;
    }
    if (w < kWordEscape) {
      length = w;
      return true;
    }
    uint32_t d;
    if (!ReadDword(d)) return false;
    if (d == kDwordEscape) return Fail(ArchiveError::kBadFormat);  // 64-bit lengths: never ours
    length = d;
    return true;
  }
}

bool CxArchive::ReadString(std::string& s) {
  uint32_t length;
  bool wide;
  if (!ReadStringLength(length, wide)) return false;
  if (!wide) {
    if (!CanLoad(length)) return false;
    s.assign(reinterpret_cast<const char*>(buffer_.data() + pos_), length);
    pos_ += length;
    return true;
  }
  // The cast keeps length * 2 from wrapping in 32 bits. Checking all the bytes first means the
  // ReadWord calls below cannot fail, and no string is allocated for a length the data cannot
  // hold.
  if (!CanLoad(static_cast<size_t>(length) * 2)) return false;
  std::u16string w(length, u'\0');
  for (auto& c : w) {
    uint16_t u;
    ReadWord(u);
    c = u;
  }
  s = Utf16ToUtf8(w);
  return true;
}

bool CxArchive::ReadWideString(std::u16string& s) {
  uint32_t length;
  bool wide;
  if (!ReadStringLength(length, wide)) return false;
  if (!wide) {
    if (!CanLoad(length)) return false;
    s = Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(buffer_.data() + pos_), length));
    pos_ += length;
    return true;
  }
  if (!CanLoad(static_cast<size_t>(length) * 2)) return false;
  s.assign(length, u'\0');
  for (auto& c : s) {
    uint16_t u;
    ReadWord(u);
    c = u;
  }
  return true;
}

bool CxArchive::ReadCount(uint32_t& count) {
  uint16_t w;
  if (!ReadWord(w)) return false;
  // 0xFFFF is the escape WriteCount puts before a DWORD, so counts of 0xFFFF and above take six
  // bytes.
  if (w != kWordEscape) {
    count = w;
    return true;
  }
  return ReadDword(count);
}

}  // namespace orbitane
