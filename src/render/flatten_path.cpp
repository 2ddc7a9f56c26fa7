/*
 * Turns SVG path data into polylines by walking the text once with a cursor. `run` reads command
 * letters and coordinate runs and hands each command to `step`, which sends it to one handler per
 * command kind. Every handler extends `points_`, the sub-path under construction, and moves the
 * pen `current_`. `endSubPath` moves `points_` into `result_` whenever a move, a close or the end
 * of the text ends it. Curve handlers leave their second control point in `control_` for a
 * following smooth curve, and every other handler clears it.
 */
#include "render/flatten_path.h"

#include <optional>

#include "render/svg_numbers.h"

namespace rw {

namespace {

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isSeparator(char c) { return c == ' ' || c == ',' || c == '\t' || c == '\n' || c == '\r'; }

class Flattener {
 public:
  explicit Flattener(std::string_view d) : d_(d) {}

  std::vector<SubPath> run() {
    // The command stays in force across loop turns, so a run of numbers repeats it; a number
    // before any letter meets command 0, which `step` rejects, so `skipNumber` drops it.
    char command = 0;
    while (true) {
      skipSeparators();
      if (pos_ >= d_.size()) break;
      const char c = d_[pos_];
      if (isLetter(c)) {
        command = c;
        ++pos_;
      } else if (!startsNumber()) {
        ++pos_;  // a stray character: no token
        continue;
      } else if (command == 'M') {
        command = 'L';  // coordinates after a move are lines
      } else if (command == 'm') {
        command = 'l';
      }
      // Each pass handles one command's set of numbers or consumes one token, so the loop always
      // moves forward.
      if (!step(command)) skipNumber();
    }
    endSubPath(false);
    return std::move(result_);
  }

 private:
  // Runs one command with its numbers; false when the numbers are not there (or the command
  // takes none), so that the caller consumes one token instead.
  bool step(char command) {
    // Lowercase letters sort above uppercase in ASCII, so this picks the relative forms; relative
    // coordinates are added to the pen position taken before the command runs.
    const bool relative = command >= 'a';
    const Point origin = relative ? current_ : Point{};
    switch (command) {
      case 'M': case 'm': return moveTo(origin);
      case 'L': case 'l': return lineTo(origin);
      case 'H': case 'h': return horizontal(relative);
      case 'V': case 'v': return vertical(relative);
      case 'C': case 'c': return cubic(origin);
      case 'S': case 's': return smoothCubic(origin);
      case 'Q': case 'q': return quadratic(origin);
      case 'A': case 'a': return arc(origin);
      case 'Z': case 'z': return close();
      default: return false;
    }
  }

  bool moveTo(Point origin) {
    std::optional<Point> p = point(origin);
    if (!p) return false;
    // A move ends the open sub-path, which is kept only if it has more than one point.
    endSubPath(false);
    start_ = current_ = *p;
    points_.push_back(*p);
    control_.reset();
    return true;
  }
  bool lineTo(Point origin) {
    std::optional<Point> p = point(origin);
    if (!p) return false;
    add(*p);
    control_.reset();
    return true;
  }
  bool horizontal(bool relative) {
    std::optional<double> x = number();
    if (!x) return false;
    add({*x + (relative ? current_.x : 0), current_.y});
    control_.reset();
    return true;
  }
  bool vertical(bool relative) {
    std::optional<double> y = number();
    if (!y) return false;
    add({current_.x, *y + (relative ? current_.y : 0)});
    control_.reset();
    return true;
  }
  bool cubic(Point origin) {
    // If any pair is missing, the numbers already read stay consumed and nothing is drawn.
    std::optional<Point> c1 = point(origin), c2 = point(origin), end = point(origin);
    if (!c1 || !c2 || !end) return false;
    curve(*c1, *c2, *end);
    return true;
  }
  bool smoothCubic(Point origin) {
    std::optional<Point> c2 = point(origin), end = point(origin);
    if (!c2 || !end) return false;
    // The first control point mirrors the previous curve's second one through the pen: pen (10,0)
    // and control (5,5) give (15,-5); with no previous curve it is the pen itself.
    const Point c1 = control_ ? Point{2 * current_.x - control_->x, 2 * current_.y - control_->y} : current_;
    curve(c1, *c2, *end);
    return true;
  }
  bool quadratic(Point origin) {
    std::optional<Point> q = point(origin), end = point(origin);
    if (!q || !end) return false;
    const Point s = current_;
    // Degree raising puts the cubic controls two thirds of the way from each end toward q: start
    // (0,0), q (3,3) and end (6,0) give (2,2) and (4,2); `control_` then holds the cubic's (4,2),
    // not q.
    curve({s.x + 2.0 / 3 * (q->x - s.x), s.y + 2.0 / 3 * (q->y - s.y)},
          {end->x + 2.0 / 3 * (q->x - end->x), end->y + 2.0 / 3 * (q->y - end->y)}, *end);
    return true;
  }
  bool arc(Point origin) {
    // The radii, rotation and both flags are read and thrown away; only the end point is used.
    for (int k = 0; k < 5; ++k)
      if (!number()) return false;
    std::optional<Point> end = point(origin);
    if (!end) return false;
    add(*end);
    control_.reset();
    return true;
  }
  bool close() {
    // A Z with nothing drawn yet still gives a two-point closed sub-path, from the pen to the
    // start.
    if (points_.empty()) points_.push_back(current_);
    points_.push_back(start_);
    current_ = start_;
    endSubPath(true);
    // The start point reopens `points_`, so drawing after Z continues from there; if a move
    // follows, this lone point is dropped by `endSubPath`.
    points_.push_back(start_);
    control_.reset();
    return false;  // Z takes no numbers: any that follow are skipped one by one
  }

  void curve(Point c1, Point c2, Point end) {
    const Point s = current_;
    // Only the samples for t > 0 are pushed, since the start point is not added; t = 12/12 lands
    // exactly on the end point.
    for (int k = 1; k <= 12; ++k) {
      const double t = k / 12.0, u = 1 - t;
      const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, e = t * t * t;
      points_.push_back({a * s.x + b * c1.x + c * c2.x + e * end.x, a * s.y + b * c1.y + c * c2.y + e * end.y});
    }
    current_ = end;
    control_ = c2;
  }

  void add(Point p) {
    // A first segment with no preceding move starts from the pen, which is (0,0) before any move.
    if (points_.empty()) points_.push_back(current_);
    points_.push_back(p);
    current_ = p;
  }
  void endSubPath(bool closed) {
    if (points_.size() > 1) result_.push_back({std::move(points_), closed});
    // Clearing after the move leaves `points_` empty and ready for the next sub-path.
    points_.clear();
  }

  void skipSeparators() {
    while (pos_ < d_.size() && isSeparator(d_[pos_])) ++pos_;
  }
  bool startsNumber() const {
    std::size_t at = pos_;
    return readSvgNumber(d_, at).has_value();
  }
  void skipNumber() {
    skipSeparators();
    // When no number can be read, one stray character is skipped, but a letter is left for `run`
    // to read as the next command.
    if (!readSvgNumber(d_, pos_) && pos_ < d_.size() && !isLetter(d_[pos_])) ++pos_;
  }
  std::optional<double> number() {
    skipSeparators();
    // A letter stops the read so that the next command letter is not taken as part of a number.
    if (pos_ < d_.size() && isLetter(d_[pos_])) return std::nullopt;
    return readSvgNumber(d_, pos_);
  }
  std::optional<Point> point(Point origin) {
    std::optional<double> x = number();
    if (!x) return std::nullopt;
    std::optional<double> y = number();
    if (!y) return std::nullopt;
    return Point{*x + origin.x, *y + origin.y};
  }

  std::string_view d_;
  // The cursor into `d_`; the handlers and `run` share it and move it forward.
  std::size_t pos_ = 0;
  // `start_` is the first point of the current sub-path, which Z returns to.
  Point current_, start_;
  std::optional<Point> control_;  // the previous curve's second control point
  std::vector<Point> points_;
  std::vector<SubPath> result_;
};

}  // namespace

std::vector<SubPath> flattenPath(std::string_view d) { return Flattener(d).run(); }

}  // namespace rw
