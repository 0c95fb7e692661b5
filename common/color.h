#pragma once
// Colour values: the desktop's 0x00BBGGRR colour (red in the low byte) and the 0xAARRGGBB colour
// that the interface kit takes.
#include <cstdint>

// Swaps red and blue and puts `alpha` into the top byte: 0xFF (red) -> 0xFFFF0000.
constexpr std::uint32_t ColorToArgb(std::uint32_t color, std::uint32_t alpha = 255) {
    std::uint32_t red = color & 0xFF, green = (color >> 8) & 0xFF, blue = (color >> 16) & 0xFF;
    return ((alpha & 0xFF) << 24) | (red << 16) | (green << 8) | blue;
}
