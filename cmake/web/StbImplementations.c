/* The stb implementation the game still uses (PNG writing, for screenshots), for the browser
   build, where no libstb.so exists. */
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
