// Reading the numbers of SVG attributes and path data the way the EMF writer needs them: one
// token grammar (an optional sign, digits with an optional point and fraction or a point and
// fraction, an optional exponent), independent of the C locale.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace rw {

// The number starting at pos (after skipping blanks and commas), advancing pos past it; nothing,
// with pos at the next non-separator, when no number starts there.
std::optional<double> readSvgNumber(std::string_view text, std::size_t& pos);

// The leading number of an attribute value (blanks allowed before it), or nothing.
std::optional<double> svgNumber(std::string_view value);

// Every number of a list separated by blanks and commas; a piece that is not a number is dropped.
std::vector<double> svgNumberList(std::string_view text);

}  // namespace rw
