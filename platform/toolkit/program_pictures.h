#pragma once
// Stands in for the pictures a program's resources hold for the toolkit's LoadPicture: the program
// gives them by defining ProgramPictures (the toolkit has none of its own).

#include <cstdint>
#include <span>

/// One picture, as the screen takes it: premultiplied ARGB32 words, row after row, no padding.
struct ProgramPicture {
    const char* name;
    int width;
    int height;
    const std::uint32_t* pixels;
};

/// The program's pictures.
std::span<const ProgramPicture> ProgramPictures();
