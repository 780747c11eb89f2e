// Conversions between the programs' 8-bit text (UTF-8), UTF-16 and Windows-1252.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orbitane {

// True when every byte belongs to a valid UTF-8 sequence.
bool IsValidUtf8(std::string_view s);
// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view s);
// UTF-8 to UTF-16; a byte that does not start a valid UTF-8 sequence is read as
// Windows-1252 (the code page of older 8-bit files), so no text is lost.
std::u16string Utf8ToUtf16(std::string_view s);
// Windows-1252 to UTF-16; nullopt when a byte has no character in that code page
// (0x81, 0x8D, 0x8F, 0x90, 0x9D).
std::optional<std::u16string> Cp1252ToUtf16(std::string_view s);

}  // namespace orbitane
