// Text encodings of document values and the small numeric and text helpers every layer shares:
// points and point lists, identifier lists, grid rounding, date sort keys, name formats and the
// collation used for names.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rw {

struct XmlElement;

// A point in document coordinates (y up). Values read from documents are whole numbers.
struct Point {
  double x = 0;
  double y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

// "x,y": the text split at commas, the first two pieces read as decimal integers (leading blanks
// and a sign allowed, reading stops at the first other character); a missing or unreadable piece
// gives 0.
Point parsePoint(std::string_view text);
// Each coordinate rounded to the nearest integer, halves towards positive infinity, as "x,y".
std::string formatPoint(Point p);
// Every pair of optionally signed integers separated by a comma (blanks allowed around it).
std::vector<Point> parsePoints(std::string_view text);
// Points joined by ", ".
std::string formatPoints(const std::vector<Point>& points);

// Identifiers split at any run of commas and white space, empty pieces dropped.
std::vector<std::string> parseIdList(std::string_view text);
// Identifiers joined by ", ".
std::string formatIdList(const std::vector<std::string>& ids);

// Reads a decimal integer the lenient way: leading white space, an optional sign, then digits up
// to the first other character. Returns false when no digit follows.
bool readLeadingInt(std::string_view text, double& value);

// Rounds to the grid of 5; a remainder of 3 or more rounds away from zero.
double snapToGrid(double v);

// Rounds to the nearest integer with halves towards positive infinity.
double roundHalfUp(double v);

// An eight-digit YYYYMMDD key from a free-text date, or the empty text when it names no year.
std::string dateSortKey(std::string_view date);

// Fills a name format ("%F %M %L (%L2)") from the children of a Name element.
std::string formatName(std::string_view format, const XmlElement* name);

// Collation for names: equal texts give 0, an empty text sorts after every other, otherwise
// English collation with case and accents distinguishing, lower case first, punctuation ignored.
// Uses the installed Collation service.
int compareText(std::string_view a, std::string_view b);

// The same order for a whole list at once (one call to the collation service): the rank of every
// text, equal texts sharing a rank, empty texts after all others.
std::vector<int> compareTextRanks(const std::vector<std::string>& texts);

// ASCII lower case.
std::string asciiLower(std::string_view s);
// Lower case for the letters of the Latin, Greek, Cyrillic and Armenian alphabets (one code point
// to one, without regard to language); other characters and invalid UTF-8 stay as they are.
std::string lowerCase(std::string_view s);
// The text up to its first line feed, without a carriage return before it.
std::string firstLine(std::string_view s);
bool endsWithNoCase(std::string_view s, std::string_view suffix);

}  // namespace rw
