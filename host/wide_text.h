// UTF-8 and the wide (UTF-16) text the Windows calls take: the conversions the Windows platform
// files share (wide_text_win32.cpp).
#pragma once

#include <string>

// UTF-8 to UTF-16 and back; invalid sequences become U+FFFD.
std::wstring ox_wide_FromUtf8(const std::string& text);
std::string ox_wide_ToUtf8(const std::wstring& text);
