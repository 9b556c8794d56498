// PNG files as RGBA pictures, through libpng.
#pragma once

#include <string>

#include "ilib_writer.h"

namespace ilib {

// False with libpng's reason when the file cannot be read as a picture.
bool readPng(const std::string& path, Rgba& out, std::string& error);
bool writePng(const std::string& path, const Rgba& image, std::string& error);

}  // namespace ilib
