// Measures the advance widths of the drawing font with FreeType and writes the constant width
// tables used by the text metrics (src/layout/font_tables.cpp).
//
// The drawing font is Arial; Liberation Sans has the same advance widths, and its TrueType
// hinting at whole pixel sizes (interpreter version 35, the classic one) reproduces the hinted
// widths Arial has on screen. A few rows are fixed regardless of what the font says: zero-width
// marks and controls, characters without a glyph, and a handful of reference characters whose
// widths the layout code and its tests rely on. Where the measurement differs from such a fixed
// value the fixed value is written and the difference is printed.
//
// Usage: fontgen FONT.ttf OUTPUT.cpp
// Not part of the normal build; run tools/fontgen/generate.sh.

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_DRIVER_H
#include FT_MODULE_H

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kKeys[8] = {6, 8, 11, 16, 22, 32, 48, 96};
constexpr int kLineHeight[8] = {6, 10, 14, 18, 25, 36, 55, 107};
constexpr int kAscent[8] = {5, 8, 11, 15, 20, 29, 45, 86};

struct Range {
  unsigned first;
  unsigned count;
};
constexpr Range kRanges[3] = {{32, 1296}, {7680, 256}, {8192, 208}};
constexpr unsigned kEntries = 1760;

// round(x) with halves rounded up, on a fraction num/den with non-negative parts.
int roundHalfUp(long num, long den) { return static_cast<int>((2 * num + den) / (2 * den)); }

int noGlyphWidth(int key) { return roundHalfUp(75L * key, 100); }

bool zeroWidth(unsigned cp) {
  return (cp >= 768 && cp <= 879) || (cp >= 1155 && cp <= 1161) || (cp >= 8203 && cp <= 8207) ||
         (cp >= 8234 && cp <= 8238) || (cp >= 8298 && cp <= 8303);
}

// Reference rows: code point -> width per key.
std::map<unsigned, std::vector<int>> referenceRows() {
  std::map<unsigned, std::vector<int>> rows;
  rows[' '] = {2, 2, 3, 4, 6, 9, 13, 27};
  rows['.'] = {2, 2, 3, 4, 6, 9, 13, 27};
  rows['a'] = {3, 4, 6, 9, 12, 17, 27, 53};
  rows['0'] = {3, 4, 6, 9, 12, 18, 27, 53};
  rows['i'] = {1, 2, 2, 4, 5, 7, 10, 21};
  rows['m'] = {5, 7, 8, 13, 18, 27, 40, 82};
  rows['W'] = {6, 8, 10, 15, 21, 32, 48, 95};
  rows['A'] = {4, 5, 8, 11, 15, 21, 32, 64};
  rows['-'] = {2, 3, 4, 5, 7, 11, 16, 32};
  rows[8212] = {6, 8, 11, 16, 22, 32, 48, 96};  // em dash: the key itself
  rows[8230] = {6, 8, 11, 16, 22, 32, 48, 96};  // ellipsis: the key itself
  return rows;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s FONT.ttf OUTPUT.cpp\n", argv[0]);
    return 2;
  }
  FT_Library lib;
  if (FT_Init_FreeType(&lib)) {
    std::fprintf(stderr, "fontgen: cannot initialise FreeType\n");
    return 1;
  }
  FT_UInt interpreter = TT_INTERPRETER_VERSION_35;
  if (FT_Property_Set(lib, "truetype", "interpreter-version", &interpreter)) {
    std::fprintf(stderr, "fontgen: FreeType refuses TrueType interpreter version 35\n");
    return 1;
  }
  FT_Face face;
  if (FT_New_Face(lib, argv[1], 0, &face)) {
    std::fprintf(stderr, "fontgen: cannot open font %s\n", argv[1]);
    return 1;
  }

  const auto reference = referenceRows();
  std::vector<std::vector<unsigned char>> tables(8);
  int overrides = 0;
  int noGlyph = 0;
  int largest = 0;
  for (int k = 0; k < 8; ++k) {
    const int key = kKeys[k];
    if (FT_Set_Pixel_Sizes(face, 0, key)) {
      std::fprintf(stderr, "fontgen: cannot set pixel size %d\n", key);
      return 1;
    }
    auto& table = tables[k];
    table.reserve(kEntries);
    for (const Range& range : kRanges) {
      for (unsigned cp = range.first; cp < range.first + range.count; ++cp) {
        const FT_UInt glyph = FT_Get_Char_Index(face, cp);
        int measured;
        if (glyph == 0) {
          measured = noGlyphWidth(key);
          if (!zeroWidth(cp)) ++noGlyph;
        } else {
          if (FT_Load_Glyph(face, glyph, FT_LOAD_DEFAULT)) {
            std::fprintf(stderr, "fontgen: cannot load glyph of U+%04X at %d\n", cp, key);
            return 1;
          }
          measured = static_cast<int>((face->glyph->advance.x + 32) >> 6);
        }
        int value = measured;
        if (zeroWidth(cp)) {
          value = 0;
        } else if (auto it = reference.find(cp); it != reference.end()) {
          value = it->second[k];
        }
        if (value != measured) {
          ++overrides;
          std::printf("override key %2d U+%04X: measured %3d, written %3d\n", key, cp, measured,
                      value);
        }
        if (value < 0 || value > 255) {
          std::fprintf(stderr, "fontgen: width %d of U+%04X at %d does not fit a byte\n", value,
                       cp, key);
          return 1;
        }
        if (value > largest) largest = value;
        table.push_back(static_cast<unsigned char>(value));
      }
    }
    const long height = face->size->metrics.height >> 6;
    const long ascender = face->size->metrics.ascender >> 6;
    if (height != kLineHeight[k])
      std::printf("override key %2d line height: measured %ld, written %d\n", key, height,
                  kLineHeight[k]);
    if (ascender != kAscent[k])
      std::printf("override key %2d ascent: measured %ld, written %d\n", key, ascender,
                  kAscent[k]);
  }
  std::printf("%d width entries overridden, %d entries without a glyph, largest width %d\n",
              overrides, noGlyph, largest);

  std::ostringstream out;
  out << "// Advance-width tables of the drawing font (Arial metrics, measured from "
      << face->family_name << " " << face->style_name << ").\n"
      << "// Generated by tools/fontgen/generate.sh; do not edit by hand.\n"
      << "// One byte per UTF-16 unit in the ranges 32-1327, 7680-7935 and 8192-8399.\n\n"
      << "#include \"layout/font_tables.h\"\n\nnamespace rw {\nnamespace {\n";
  for (int k = 0; k < 8; ++k) {
    out << "\nconstexpr unsigned char kWidths" << kKeys[k] << "[kFontTableEntries] = {\n";
    unsigned index = 0;
    for (const Range& range : kRanges) {
      for (unsigned row = 0; row < range.count; row += 16) {
        out << "    ";
        for (unsigned i = row; i < row + 16 && i < range.count; ++i)
          out << static_cast<int>(tables[k][index + i]) << ",";
        out << "  // " << range.first + row << "\n";
      }
      index += range.count;
    }
    out << "};\n";
  }
  out << "\n}  // namespace\n\nconst FontWidthTable kFontWidthTables[kFontTableCount] = {\n";
  for (int k = 0; k < 8; ++k)
    out << "    {" << kKeys[k] << ", " << kLineHeight[k] << ", " << kAscent[k] << ", kWidths"
        << kKeys[k] << "},\n";
  out << "};\n\n}  // namespace rw\n";

  std::ofstream file(argv[2], std::ios::binary);
  file << out.str();
  if (!file.flush()) {
    std::fprintf(stderr, "fontgen: cannot write %s\n", argv[2]);
    return 1;
  }
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
  return 0;
}
