// The browser's table of pad mappings: there is none to add to, since the browser maps its pads
// itself (the "standard" mapping), so every line is refused with that reason.
#include "host/pad_mappings.h"

std::string ApplyPadMapping(const std::string&) { return kPadMappingByBrowser; }
