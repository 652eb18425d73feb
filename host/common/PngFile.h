// Writing a picture as a PNG file with libpng (8-bit RGB, no interlacing),
// and reading one back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// pixels holds width x height colours 0xRRGGBB, rows from the top. The file
// is written beside path and moved into place only when it is complete, so
// that a failure leaves no half-written file. False with a message in error.
bool writePng(const std::string& path, int width, int height, const std::vector<uint32_t>& pixels, std::string& error);

// Reads a PNG file (any format libpng reads) as colours 0xRRGGBB, rows from
// the top. False with a message in error.
bool readPng(const std::string& path, int& width, int& height, std::vector<uint32_t>& pixels, std::string& error);
