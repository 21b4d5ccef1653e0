// Decoding in a browser: there are no processes to isolate a decoder in, so it runs in the page,
// where WebAssembly's bounds checks and the browser's sandbox stand in for the decoding process.
#include <cstdio>

#include "host/isolated_decode.h"

void ox_decode_server_start() {}

bool ox_decode_isolated(OxDecoder decoder, FILE* f, const OxReplyShape& shape, OxDecoded* result) {
  const long offset = std::ftell(f);
  if (offset < 0) return false;
  return ox_decode_here(decoder, f, offset, shape, result);
}
