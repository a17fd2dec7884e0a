// The one translation unit that holds stb_image's implementation.
#define STB_IMAGE_IMPLEMENTATION
#include "skin/stb_image_config.h"
