// stb_image as the skin toolkit uses it: PNG and BMP only, from memory only, with a bound
// on picture dimensions so that a broken resource cannot ask for an absurd allocation.
// The implementation is compiled once, in stb_image_impl.cpp.
#pragma once

#define STBI_ONLY_PNG
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STBI_MAX_DIMENSIONS 16384
#include <stb/stb_image.h>
