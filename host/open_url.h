// Opening a URL with the desktop's preferred application, one implementation per platform
// (open_url_posix.cpp and its siblings).
#pragma once

#include <string>

// Hands url (8-bit text) to the system's opener without waiting for it. A URL the opener could
// take for an option, or one the platform does not open, is refused silently.
void ox_os_OpenUrl(const std::string& url);
