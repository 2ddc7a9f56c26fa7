#include "layout/metrics.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "layout/font_tables.h"
#include "platform/utf8.h"

namespace rw {
namespace {

// round(num / den) with halves rounded up (towards positive infinity); den > 0.
int roundRatio(long long num, long long den) {
  long long twice = 2 * num + den;
  long long q = twice / (2 * den);
  if (twice % (2 * den) != 0 && twice < 0) --q;  // floor for negative values
  return static_cast<int>(q);
}

int fallbackWidth(int key) { return key > 0 ? roundRatio(556LL * key, 1000) : 0; }

// Width of a unit with a table already looked up (nullptr for a key outside the tables).
inline int unitWidth(const FontWidthTable* table, int fallback, char16_t unit) {
  if (unit < 32) return 0;
  if (table) {
    int index = fontTableIndex(unit);
    if (index >= 0) return table->w[index];
  }
  return fallback;
}

// Character classes that matter to wrapping, for ASCII units.
enum : unsigned char {
  kStop = 1,         // space, carriage return, line feed: a line ends before it
  kHyphen = 2,       // "-": a line may end after it
  kSlash = 4,        // "/", "\\", "_"
  kPunctuation = 8,  // one of #%&)*+.:=>@]}~
  kBreakAfter = kHyphen | kSlash | kPunctuation,
};

constexpr std::array<unsigned char, 128> makeWrapClasses() {
  std::array<unsigned char, 128> classes{};
  classes[' '] = classes['\r'] = classes['\n'] = kStop;
  classes['-'] = kHyphen;
  classes['/'] = classes['\\'] = classes['_'] = kSlash;
  for (char c : std::string_view("#%&)*+.:=>@]}~")) classes[static_cast<unsigned char>(c)] = kPunctuation;
  return classes;
}
constexpr std::array<unsigned char, 128> kWrapClasses = makeWrapClasses();

inline unsigned wrapClass(char16_t u) { return u < 128 ? kWrapClasses[u] : 0; }

bool isAsciiWordChar(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

// A text decoded once for wrapping: its units, cumulative widths and the byte range of each
// unit (so lines can be cut back out of the UTF-8 text).
struct DecodedText {
  std::vector<char16_t> units;
  std::vector<int> cum;
  std::vector<std::uint32_t> byteStart;  // size n + 1; byteStart[n] is the text size
};

struct Line {
  int start;
  int end;  // one past the last unit
};

// The outcome of one cut besides its lines.
struct CutSummary {
  long long sum = 0;  // sum of the line widths
  int widest = 0;     // widest line width
  // How much the trial width must grow before any line can be cut differently (at least 1):
  // every trial width below u + slack cuts the text exactly as u does.
  long long slack = 0;
};

// One cut of the text into lines at trial width u.
CutSummary cutLines(const DecodedText& t, long long u, std::vector<Line>& lines) {
  const std::vector<char16_t>& units = t.units;
  const std::vector<int>& cum = t.cum;
  const int n = static_cast<int>(units.size());
  lines.clear();
  CutSummary summary;
  int s = 0;
  long long d = 0;
  while (true) {
    int c = s;
    while (c < n && units[c] != u'\n' && cum[c] <= d + u) ++c;
    const bool overflow = c < n && units[c] != u'\n';
    int b = c;
    if (overflow) {
      // The line is cut the same way while its scan stops before the next unit that could
      // change the outcome (a space, carriage return, line feed or break character at or after
      // c): up to there the backward search and the forward run find the same break.
      int p = c;
      while (p < n && !(wrapClass(units[p]) & (kStop | kBreakAfter))) ++p;
      const long long overshoot = cum[p > c ? p - 1 : c] - (d + u);
      if (summary.slack == 0 || overshoot < summary.slack) summary.slack = overshoot;
      int space = -1, hyphen = -1, slash = -1, punct = -1;
      for (int m = c; m > s; --m) {
        const char16_t ch = units[m];
        if (ch == u' ' || ch == u'\r') {
          space = m;
          break;
        }
        const unsigned cls = wrapClass(ch);
        if (!cls) continue;
        if (hyphen < 0 && (cls & kHyphen)) hyphen = m + 1;
        if (slash < 0 && (cls & kSlash)) slash = m + 1;
        if (punct < 0 && (cls & kPunctuation)) punct = m + 1;
      }
      if (space >= 0) b = space;
      else if (hyphen >= 0) b = hyphen;
      else if (slash >= 0) b = slash;
      else if (punct >= 0) b = punct;
      else {
        // No break opportunity up to the limit: the word runs on to its natural end.
        b = c;
        while (b < n) {
          const char16_t ch = units[b];
          const unsigned cls = wrapClass(ch);
          if (cls & kStop) break;
          ++b;
          if (cls & kBreakAfter) break;
        }
      }
    }
    if (b == s) b = s + 1;
    const int width = static_cast<int>(cum[b - 1] - d);
    lines.push_back({s, b});
    summary.sum += width;
    summary.widest = std::max(summary.widest, width);
    if (b >= n) break;
    int next = b;
    while (next < n && units[next] == u'\r') ++next;
    if (next < n && units[next] == u'\n') ++next;
    else
      while (next < n && units[next] == u' ') ++next;
    if (next >= n) break;
    s = next;
    d = cum[s - 1];
  }
  if (summary.slack < 1) summary.slack = 1;
  return summary;
}

}  // namespace

int fontKeyFor(int sizeNumber) {
  static constexpr int kKeyOfSize[16] = {6, 6, 6, 6, 8, 8, 11, 11, 11, 16, 16, 22, 32, 48, 96, 96};
  if (sizeNumber < 0 || sizeNumber >= 16) return 11;
  return kKeyOfSize[sizeNumber];
}

int charWidth(char16_t unit, int key) {
  return unitWidth(fontWidthTable(key), fallbackWidth(key), unit);
}

std::vector<int> advances(std::u16string_view text, int key) {
  const FontWidthTable* table = fontWidthTable(key);
  const int fallback = fallbackWidth(key);
  std::vector<int> cum;
  cum.reserve(text.size());
  int total = 0;
  for (char16_t unit : text) {
    total += unitWidth(table, fallback, unit);
    cum.push_back(total);
  }
  return cum;
}

std::vector<int> advances(std::string_view text, int key) {
  const FontWidthTable* table = fontWidthTable(key);
  const int fallback = fallbackWidth(key);
  std::vector<int> cum;
  cum.reserve(text.size());
  int total = 0;
  forEachUnit(text, [&](char16_t unit, std::size_t, std::size_t) {
    total += unitWidth(table, fallback, unit);
    cum.push_back(total);
  });
  return cum;
}

int textWidth(std::u16string_view text, int key) {
  const FontWidthTable* table = fontWidthTable(key);
  const int fallback = fallbackWidth(key);
  int total = 0;
  for (char16_t unit : text) total += unitWidth(table, fallback, unit);
  return total;
}

int textWidth(std::string_view text, int key) {
  const FontWidthTable* table = fontWidthTable(key);
  const int fallback = fallbackWidth(key);
  int total = 0;
  forEachUnit(text, [&](char16_t unit, std::size_t, std::size_t) {
    total += unitWidth(table, fallback, unit);
  });
  return total;
}

int lineHeight(int key) {
  if (const FontWidthTable* table = fontWidthTable(key)) return table->h;
  return roundRatio(115LL * key, 100);
}

int ascent(int key) {
  if (const FontWidthTable* table = fontWidthTable(key)) return table->asc;
  return roundRatio(9LL * key, 10);
}

int nearestFontKey(double size) {
  int key = kFontKeys[0];
  double best = size > key ? size - key : key - size;
  for (int candidate : kFontKeys) {
    const double distance = size > candidate ? size - candidate : candidate - size;
    if (distance < best) {
      best = distance;
      key = candidate;
    }
  }
  return key;
}

double scaledTextWidth(std::string_view text, double size) {
  if (!(size > 0)) return 0;
  return scaledTextWidth(text, size, nearestFontKey(size));
}

namespace {

// Scratch buffers kept per thread, so wrapping many names allocates only for its result.
struct WrapScratch {
  DecodedText text;
  std::vector<Line> lines;
};

WrapScratch& wrapScratch() {
  thread_local WrapScratch scratch;
  return scratch;
}

struct WrapCut {
  bool single = false;  // the whole text is the one line; scratch holds nothing
  int widest = 0;       // widest line width, without padding
  int lineCount = 0;
};

// The wrapping algorithm on a non-empty text. Unless the result is the single whole line, the
// lines are left in wrapScratch() as unit ranges of its decoded text.
WrapCut cutForWrap(std::string_view text, int key, int widthLimit, int lineLimit) {
  const long long limitWidth = std::max(widthLimit, 8);
  long long maxLines = lineLimit > 0 ? lineLimit : 4095;
  const int whole = textWidth(text, key);
  if (maxLines == 1 || whole <= limitWidth) return {true, whole, 1};

  const FontWidthTable* table = fontWidthTable(key);
  const int fallback = fallbackWidth(key);
  WrapScratch& scratch = wrapScratch();
  DecodedText& t = scratch.text;
  std::vector<Line>& lines = scratch.lines;
  // A text has at most as many UTF-16 units as UTF-8 bytes.
  t.units.resize(text.size());
  t.cum.resize(text.size());
  t.byteStart.resize(text.size() + 1);
  std::size_t count = 0;
  int total = 0;
  int lineFeeds = 0;
  forEachUnit(text, [&](char16_t unit, std::size_t start, std::size_t) {
    total += unitWidth(table, fallback, unit);
    t.units[count] = unit;
    t.cum[count] = total;
    t.byteStart[count] = static_cast<std::uint32_t>(start);
    ++count;
    if (unit == u'\n') ++lineFeeds;
  });
  t.units.resize(count);
  t.cum.resize(count);
  t.byteStart.resize(count + 1);
  t.byteStart[count] = static_cast<std::uint32_t>(text.size());
  maxLines = std::max<long long>(maxLines, lineFeeds);

  long long u = limitWidth;
  CutSummary cut;
  while (true) {
    cut = cutLines(t, u, lines);
    if (static_cast<long long>(lines.size()) <= maxLines) break;
    const long long g = (cut.sum - maxLines * u) / maxLines;  // truncates toward zero
    if (g < 1) {
      // The line feeds alone already force more lines than allowed.
      if (maxLines <= lineFeeds) break;
      // The trial width grows by 1 at a time. Widths below u + slack cut the text exactly as
      // u does, with a shortfall that stays below 1, so those attempts are skipped: the result
      // is the same as stepping through them.
      u += cut.slack;
    } else {
      u += g;
    }
    if (u > 5000) break;
  }
  return {false, cut.widest, static_cast<int>(lines.size())};
}

// The last whole-word year of a date, as a view into it.
std::string_view yearIn(std::string_view date) {
  std::string_view year;
  std::size_t i = 0;
  const std::size_t n = date.size();
  while (i < n) {
    if (date[i] < '0' || date[i] > '9') {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < n && date[j] >= '0' && date[j] <= '9') ++j;
    const std::size_t len = j - i;
    const bool wordBefore = i > 0 && isAsciiWordChar(date[i - 1]);
    const bool wordAfter = j < n && isAsciiWordChar(date[j]);
    if ((len == 3 || len == 4) && !wordBefore && !wordAfter) year = date.substr(i, len);
    i = j;
  }
  return year;
}

}  // namespace

std::optional<WrapResult> wrapText(std::string_view text, int key, int widthLimit, int lineLimit,
                                   bool pad) {
  if (text.empty()) return std::nullopt;
  const WrapCut cut = cutForWrap(text, key, widthLimit, lineLimit);
  WrapResult result{cut.widest + (pad ? 2 : 0), lineHeight(key), {}};
  if (cut.single) {
    result.lines.emplace_back(text);
    return result;
  }
  const WrapScratch& scratch = wrapScratch();
  result.lines.reserve(scratch.lines.size());
  for (const Line& line : scratch.lines) {
    const std::uint32_t from = scratch.text.byteStart[line.start];
    const std::uint32_t to = scratch.text.byteStart[line.end];
    result.lines.emplace_back(text.substr(from, to - from));
  }
  return result;
}

std::string yearOf(std::string_view date) { return std::string(yearIn(date)); }

std::vector<IntRect> labelRects(const LabelRecord& label) {
  std::vector<IntRect> rects;
  const int key = fontKeyFor(label.size);
  const int n = label.half;

  const std::string_view birthYear = yearIn(label.birth);
  const std::string_view deathYear = yearIn(label.death);
  if (!birthYear.empty() || !deathYear.empty()) {
    const int w = std::max(textWidth(birthYear, key), textWidth(deathYear, key));
    const int lh = lineHeight(key);
    const int bottom = n / 4 - n / 2 - n - 1;
    const int q = lh / 4;
    rects.push_back({-(q + w), bottom - lh, q + w, bottom});
  }

  if (!label.name.empty()) {
    // The name as wrapText lays it out (padded); only its size matters here.
    const WrapCut cut = cutForWrap(label.name, key, 4 * n, label.lines & 7);
    const int w = cut.widest + 2;
    const int top = n / 2 + n;
    const int left = -((w + 1) / 2);
    rects.push_back({left, top, left + w, top + lineHeight(key) * cut.lineCount});
  }
  return rects;
}

}  // namespace rw
