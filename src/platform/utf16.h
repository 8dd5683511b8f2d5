// Conversions between UTF-16 (the registry's strings) and UTF-8 (files and the C library).
#pragma once

#include <string>
#include <string_view>

// An unpaired surrogate becomes U+FFFD; `exact`, when given, then receives false.
std::string utf16ToUtf8(std::u16string_view text, bool* exact = nullptr);

// An invalid or overlong sequence becomes U+FFFD; `exact`, when given, then receives false.
std::u16string utf8ToUtf16(std::string_view text, bool* exact = nullptr);
