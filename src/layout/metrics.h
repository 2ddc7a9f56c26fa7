#pragma once

// Text metrics shared by layout, drawing and every export: fixed advance-width tables of the
// drawing font at eight pixel sizes, line heights, the one wrapping routine, and the label
// rectangles a person's texts occupy around its symbol.
//
// Texts are UTF-8. They are measured per UTF-16 code unit, so a character outside the Basic
// Multilingual Plane counts as two units; an invalid UTF-8 byte counts as one unit (U+FFFD).
// Widths are whole drawing units. Width, advance and wrapping operations are meant for the
// eight table keys; any other size goes through scaledTextWidth.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rw {

class GenogramDocument;
class IdIndex;
struct XmlElement;

// The eight font size keys, ascending.
inline constexpr int kFontKeys[8] = {6, 8, 11, 16, 22, 32, 48, 96};

// Font size key of a size number: 0-3 -> 6, 4-5 -> 8, 6-8 -> 11, 9-10 -> 16, 11 -> 22,
// 12 -> 32, 13 -> 48, 14-15 -> 96, anything else -> 11.
int fontKeyFor(int sizeNumber);

// Width of one UTF-16 code unit at a key: the table entry inside the three table ranges, 0
// below 32, otherwise round(0.556 x key). For a key outside the tables every unit from 32 up
// measures round(0.556 x key).
int charWidth(char16_t unit, int key);

// Cumulative widths: entry k is the width of units 0..k.
std::vector<int> advances(std::u16string_view text, int key);
std::vector<int> advances(std::string_view text, int key);

// Width of a whole text; 0 for the empty text.
int textWidth(std::u16string_view text, int key);
int textWidth(std::string_view text, int key);

// Line height and ascent of a key; outside the tables round(key x 1.15) and round(key x 0.9).
int lineHeight(int key);
int ascent(int key);

// Width at an arbitrary size: measured at the nearest key (the smaller one on a tie) and
// scaled by size / key; left fractional. A size that is not positive measures 0.
double scaledTextWidth(std::string_view text, double size);
// The key scaledTextWidth measures a positive size at.
int nearestFontKey(double size);
// scaledTextWidth with the key already found: textWidth(text, key) * size / key.
inline double scaledTextWidth(std::string_view text, double size, int key) {
  return size > 0 ? textWidth(text, key) * size / key : 0;
}

struct WrapResult {
  int w = 0;                       // widest line, plus 2 when padding was asked for
  int lineH = 0;                   // line height of the key
  std::vector<std::string> lines;  // line texts, top to bottom
};

// Wraps a text into lines no wider than widthLimit where the text allows (a word without a
// break opportunity runs past it). A lineLimit of 0 (or less) means no practical limit; when
// the text needs more lines than the limit, the trial width grows until it fits. pad adds 2 to
// w. Nothing for the empty text.
std::optional<WrapResult> wrapText(std::string_view text, int key, int widthLimit, int lineLimit,
                                   bool pad);

// The last run of exactly three or four digits standing as a whole word (no ASCII letter,
// digit or underscore touching it), or the empty text: "12 Mar 1950" -> "1950", "c1950" -> "".
std::string yearOf(std::string_view date);

// A rectangle relative to a person's centre, y pointing down.
struct IntRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  friend bool operator==(const IntRect&, const IntRect&) = default;
};

// What a person shows around its symbol.
struct LabelRecord {
  int size = 7;       // size number
  int half = 8;       // half size of the symbol
  std::string name;   // display name
  int lines = 0;      // display line count (only the low three bits are used)
  std::string birth;  // birth date text
  std::string death;  // death date text
};

// The year tag rectangle above the symbol (when a birth or death year exists) and the name
// block below it (when the name is not empty), in that order.
std::vector<IntRect> labelRects(const LabelRecord& label);

// The rectangle a person occupies on the map, relative to its centre: the symbol square of its
// size, joined with its label rectangles (display name and lines, birth and death years of the
// person it stands for), grown by 9 on every side for an index person and by 7 otherwise.
IntRect layoutRect(const GenogramDocument& doc, const XmlElement* person);
// The same, a hyperlinked copy's person found through an index of the document (as byId finds it).
IntRect layoutRect(const GenogramDocument& doc, const XmlElement* person, const IdIndex& index);

// The room layoutRect adds around a person's symbol and texts: 9 for an index person, else 7.
int occupiedMargin(const XmlElement* person);

// A GenoMap's extent in drawing space (y down), with 40 units of margin on every side.
struct MapExtent {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  friend bool operator==(const MapExtent&, const MapExtent&) = default;
};

// The extent of the people (occupied rectangles, room for the date line below them and the
// annotation beside them), the families' couple lines, the labels and the social entities on a
// GenoMap; (-200, -150, 400, 300) when there is none.
MapExtent mapExtent(const GenogramDocument& doc, std::string_view mapName);

}  // namespace rw
