// What the decoding process may send back: the check every platform's decoding process applies
// to a reply before a byte of it is used.
#include "host/isolated_decode.h"

#include <cstdlib>

bool ox_reply_fits(const OxReplyShape& shape, const int info[4], unsigned long long size) {
  if (shape.sizeFields < 1 || shape.sizeFields > 4) return false;
  for (int i = 0; i < 4; ++i) {
    if (info[i] < shape.low[i] || info[i] > shape.high[i]) return false;
  }
  unsigned long long product = 1;
  for (int i = 0; i < shape.sizeFields; ++i) {
    if (info[i] < 0 ||
        __builtin_mul_overflow(product, static_cast<unsigned long long>(info[i]), &product)) {
      return false;
    }
  }
  return product == size && size <= shape.maxBytes;
}

bool ox_decode_here(OxDecoder decoder, FILE* f, long offset, const OxReplyShape& shape,
                    OxDecoded* result) {
  if (std::fseek(f, offset, SEEK_SET) != 0) return false;
  OxDecoded here;
  if (decoder(f, &here) && here.data && ox_reply_fits(shape, here.info, here.size)) {
    *result = here;
    return true;
  }
  std::free(here.data);
  return false;
}
