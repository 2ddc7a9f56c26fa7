// The points of an object's place and the GenoMap it lies on.
//
// Every point of an element means every pair of optionally negative integers written "x,y" (blanks
// allowed around the comma) in the texts of its Position child and of all elements below it: the
// centre, the line ends of a family, the points of a polygon or route. A Twin's Position holds a
// single number, which is no point.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "model/document.h"

namespace rw {

// The point rounded to the grid of 5 in both coordinates.
Point gridPoint(Point p);

// The map given, else the document's active map.
std::string mapOrActive(const GenogramDocument& doc, const std::optional<std::string>& map);

// Rewrites every point of the element through the function; the results are written as integers
// (truncated towards zero). Other characters of the texts stay as they are.
void transformPositionPoints(XmlElement& element, const std::function<Point(Point)>& transform);

// Shifts every point of the element by (dx, dy).
void shiftPositions(XmlElement& element, double dx, double dy);

// Sets the GenoMap attribute of a Position to the map, or removes it when the map is the
// document's first GenoMap (objects on the first map carry none).
void setMapAttribute(const GenogramDocument& doc, XmlElement& position, std::string_view map);

// Puts an object on the map through its Position's GenoMap attribute; the Position is created
// only when an attribute has to be written.
void placeOnMap(const GenogramDocument& doc, XmlElement& object, std::string_view map);

}  // namespace rw
