/* The picture decoder's implementation for the browser build (the desktop links
   Debian's compiled libstb). */
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
