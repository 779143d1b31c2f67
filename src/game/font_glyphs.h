// Where each character of the game's font lies on the sprite sheet, and how far it moves the
// text cursor. The sheet is drawn to fit these rectangles.
#pragma once

namespace quellix {

// Top rows of the three glyph sets on the sprite sheet.
inline constexpr int y5 = 5;       // capital letters
inline constexpr int y6 = y5 + 9;  // digits and punctuation
inline constexpr int y7 = y6 + 9;  // small letters

struct Glyph {
  char ch;
  short c1, c2;  // columns, both included
  short r1, r2;  // rows, both included
  short advance;
};

inline constexpr Glyph kGlyphs[] = {
    {'A', 1, 7, y5, y5 + 8, 7},     {'B', 8, 14, y5, y5 + 8, 7},    {'C', 15, 21, y5, y5 + 8, 7},
    {'D', 22, 28, y5, y5 + 8, 7},   {'E', 29, 35, y5, y5 + 8, 7},   {'F', 35, 42, y5, y5 + 8, 7},
    {'G', 43, 49, y5, y5 + 8, 6},   {'H', 50, 56, y5, y5 + 8, 7},   {'I', 57, 63, y5, y5 + 8, 4},
    {'J', 63, 70, y5, y5 + 8, 6},   {'K', 70, 77, y5, y5 + 8, 7},   {'L', 78, 84, y5, y5 + 8, 6},
    {'M', 84, 91, y5, y5 + 8, 8},   {'N', 92, 98, y5, y5 + 8, 7},   {'O', 99, 105, y5, y5 + 8, 7},
    {'P', 105, 112, y5, y5 + 8, 7}, {'Q', 112, 119, y5, y5 + 8, 7}, {'R', 120, 126, y5, y5 + 8, 7},
    {'S', 127, 133, y5, y5 + 8, 7}, {'T', 134, 140, y5, y5 + 8, 7}, {'U', 141, 147, y5, y5 + 8, 7},
    {'V', 148, 154, y5, y5 + 8, 7}, {'W', 154, 161, y5, y5 + 8, 7}, {'X', 161, 168, y5, y5 + 8, 7},
    {'Y', 168, 175, y5, y5 + 8, 7}, {'Z', 176, 182, y5, y5 + 8, 7},

    {',', 0, 7, y6, y6 + 9, 4},     {'!', 7, 14, y6, y6 + 8, 4},    {'-', 16, 21, y6, y6 + 8, 5},
    {'?', 21, 28, y6, y6 + 8, 7},   {'%', 29, 35, y6, y6 + 8, 7},   {'1', 36, 42, y6, y6 + 8, 5},
    {'2', 43, 49, y6, y6 + 8, 6},   {'3', 51, 56, y6, y6 + 8, 5},   {'4', 58, 63, y6, y6 + 8, 5},
    {'5', 65, 70, y6, y6 + 8, 5},   {'6', 71, 77, y6, y6 + 8, 6},   {'7', 78, 84, y6, y6 + 8, 5},
    {'8', 85, 91, y6, y6 + 8, 6},   {'9', 92, 98, y6, y6 + 8, 6},   {'0', 99, 106, y6, y6 + 8, 6},
    {':', 108, 113, y6, y6 + 8, 3}, {'+', 113, 120, y6, y6 + 8, 7}, {'=', 120, 127, y6, y6 + 8, 5},
    {'"', 127, 134, y6, y6 + 8, 4}, {'(', 134, 141, y6, y6 + 9, 4}, {')', 142, 148, y6, y6 + 9, 4},
    {'.', 148, 155, y6, y6 + 8, 3}, {'/', 155, 162, y6, y6 + 8, 8}, {'_', 162, 170, y6, y6 + 8, 8},

    {'a', 1, 7, y7, y7 + 8, 6},     {'b', 8, 14, y7, y7 + 8, 5},    {'c', 15, 21, y7, y7 + 8, 5},
    {'d', 22, 28, y7, y7 + 8, 5},   {'e', 29, 35, y7, y7 + 8, 5},   {'f', 37, 42, y7, y7 + 8, 5},
    {'g', 43, 49, y7, y7 + 8, 5},   {'h', 51, 56, y7, y7 + 8, 5},   {'i', 57, 63, y7, y7 + 8, 3},
    {'j', 65, 70, y7, y7 + 8, 5},   {'k', 72, 77, y7, y7 + 8, 6},   {'l', 79, 84, y7, y7 + 8, 3},
    {'m', 85, 91, y7, y7 + 8, 6},   {'n', 92, 98, y7, y7 + 8, 5},   {'o', 99, 105, y7, y7 + 8, 5},
    {'p', 106, 112, y7, y7 + 8, 5}, {'q', 113, 119, y7, y7 + 8, 6}, {'r', 120, 126, y7, y7 + 8, 4},
    {'s', 127, 133, y7, y7 + 8, 6}, {'t', 134, 140, y7, y7 + 8, 5}, {'u', 141, 147, y7, y7 + 8, 5},
    {'v', 148, 154, y7, y7 + 8, 5}, {'w', 155, 161, y7, y7 + 8, 6}, {'x', 163, 168, y7, y7 + 8, 3},
    {'y', 169, 175, y7, y7 + 8, 5}, {'z', 176, 182, y7, y7 + 8, 6},
};

// A blank has no glyph; it only moves the text cursor this far.
inline constexpr int kSpaceAdvance = 5;

// The glyph of a character, or nullptr when it has none.
const Glyph* find_glyph(char ch);

}  // namespace quellix
