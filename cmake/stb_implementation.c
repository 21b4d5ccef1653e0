/* The stb decoders and the PNG writer the tests use, compiled once for builds whose system has
   no stb library (the Windows build); Debian's libstb carries the same code. */
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#include <stb/stb_vorbis.h>
