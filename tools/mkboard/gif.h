/// Small real pictures for the download areas: GIF files with an LZW-packed
/// image of a seeded pattern, written here so that every .GIF on the board
/// opens in a picture viewer.
#pragma once
#include <cstdint>
#include <string>

// A width x height picture in 2^bits colours (1-8). GIF87a before the 89a
// format existed, GIF89a after.
std::string makegif(int width, int height, int bits, uint64_t seed, bool gif89);
