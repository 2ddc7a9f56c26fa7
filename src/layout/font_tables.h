#pragma once

// Fixed advance-width tables of the drawing font ("Arial,Helvetica,sans-serif") at the eight
// font size keys 6, 8, 11, 16, 22, 32, 48 and 96. The data lives in font_tables.cpp, which
// tools/fontgen/generate.sh writes; the tables are constant and shared by every caller.

namespace rw {

inline constexpr int kFontTableCount = 8;
inline constexpr int kFontTableEntries = 1760;

// The three code-unit ranges a table covers, in storage order.
struct FontTableRange {
  int first;  // first code unit
  int count;  // number of entries
};
inline constexpr FontTableRange kFontTableRanges[3] = {{32, 1296}, {7680, 256}, {8192, 208}};

struct FontWidthTable {
  int key;                 // pixel size
  int h;                   // line height
  int asc;                 // ascent: top of a line to its baseline
  const unsigned char* w;  // kFontTableEntries advance widths
};

// Ordered by ascending key.
extern const FontWidthTable kFontWidthTables[kFontTableCount];

// The table of a key, or nullptr when the key is not one of the eight.
inline const FontWidthTable* fontWidthTable(int key) {
  for (const FontWidthTable& table : kFontWidthTables)
    if (table.key == key) return &table;
  return nullptr;
}

// Index of a code unit in a table, or -1 when it lies outside the three ranges.
inline constexpr int fontTableIndex(int unit) {
  int offset = 0;
  for (const FontTableRange& range : kFontTableRanges) {
    if (unit >= range.first && unit < range.first + range.count) return offset + unit - range.first;
    offset += range.count;
  }
  return -1;
}

}  // namespace rw
