/*
 * Looks up an icon's path data by name in a fixed table and wraps it in an inline SVG element
 * sized in pixels. hasIcon and appendIcon both use the same search, which treats an empty path as
 * not found.
 */
#include "ui/icons.h"

#include <array>
#include <utility>

namespace rw::ui {

namespace {

// Path data in the 24 by 24 box. The person icons follow the genogram shapes: a square for a
// man, a circle for a woman, a diamond for a pet.
constexpr std::pair<std::string_view, std::string_view> kIcons[] = {
    {"ancestors", "M9.5 15.5h5v5h-5zM12 15.5V12M5.5 12h13M5.5 12V8.5M18.5 12V8.5M3 3.5h5v5H3zM18.5 3.5a2.5 2.5 0 1 0 0 5a2.5 2.5 0 1 0 0-5z"},
    {"arrow", "M3.5 12h16M14 6.5l5.5 5.5-5.5 5.5"},
    {"bookmark", "M6.5 3.5h11v17l-5.5-4-5.5 4z"},
    {"caretaker", "M3 5h6v6H3zM17.5 14a3 3 0 1 0 0 6a3 3 0 1 0 0-6zM6 11v3.5a3 3 0 0 0 3 3h3.5M10.5 15.5l2 2-2 2"},
    {"center", "M12 8a4 4 0 1 0 0 8a4 4 0 1 0 0-8zM12 2.5v4M12 17.5v4M2.5 12h4M17.5 12h4M12 12v.01"},
    {"chevron", "M6 9.5l6 6 6-6"},
    {"chevronLeft", "M14.5 6l-6 6 6 6"},
    {"chevronRight", "M9.5 6l6 6-6 6"},
    {"child", "M4 3v4h16V3M12 7v4M9.5 14a2.5 2.5 0 1 1 3.5 2.3c-.7.4-1 .9-1 1.7M12 21v.01"},
    {"copy", "M8.5 8.5h11v11h-11zM15.5 8.5v-4h-11v11h4"},
    {"cut", "M6.5 15a2.5 2.5 0 1 0 0 5a2.5 2.5 0 1 0 0-5zM17.5 15a2.5 2.5 0 1 0 0 5a2.5 2.5 0 1 0 0-5zM8.3 15.7L17 4M15.7 15.7L7 4"},
    {"descendants", "M9.5 3.5h5v5h-5zM12 8.5V12M5.5 12h13M5.5 12v3.5M18.5 12v3.5M3 15.5h5v5H3zM18.5 15.5a2.5 2.5 0 1 0 0 5a2.5 2.5 0 1 0 0-5z"},
    {"divorce", "M2.5 14h19M11 8.5l-4 11M17 8.5l-4 11"},
    {"divRepaired", "M2.5 14h19M11 8.5l-4 11M17 8.5l-4 11M6 11h12"},
    {"download", "M12 4v11M7.5 10.5L12 15l4.5-4.5M5 19.5h14"},
    {"emotions", "M12 20s-7.5-4.6-7.5-10A4.2 4.2 0 0 1 12 7.5a4.2 4.2 0 0 1 7.5 2.5c0 5.4-7.5 10-7.5 10z"},
    {"enlarge", "M4 20l6-6M4 15v5h5M20 4l-6 6M15 4h5v5"},
    {"entity", "M4 20.5V5.5l8-2.5 8 2.5v15zM2.5 20.5h19M8 9h2M14 9h2M8 13h2M14 13h2M10.5 20.5v-4h3v4"},
    {"eraser", "M8.5 19.5l-5-5L13.5 4.5l7 7-8 8zM8.5 9.5l6 6M8.5 19.5H20"},
    {"figure", "M4 7l8-3.5L20 7v10l-8 3.5L4 17z"},
    {"find", "M10.5 4a6.5 6.5 0 1 0 0 13a6.5 6.5 0 1 0 0-13zM15.3 15.3L20 20M8 10.5h5"},
    {"fit", "M4 9V4h5M15 4h5v5M20 15v5h-5M9 20H4v-5"},
    {"gedcom", "M6 3h8l4 4v14H6zM14 3v4h4M12 10v3M9 13h6M9 13v2.5M15 13v2.5"},
    {"generation", "M2.5 9h5v5h-5zM12 9a2.5 2.5 0 1 0 0 5a2.5 2.5 0 1 0 0-5zM16.5 9h5v5h-5zM2 18.5h20"},
    {"grid", "M3.5 3.5h17v17h-17zM9.2 3.5v17M14.8 3.5v17M3.5 9.2h17M3.5 14.8h17"},
    {"hline", "M3.5 12h17M3.5 10v4M20.5 10v4"},
    {"hyperlink", "M10 14a4 4 0 0 0 5.7 0l3-3a4 4 0 0 0-5.7-5.7l-1.3 1.3M14 10a4 4 0 0 0-5.7 0l-3 3a4 4 0 0 0 5.7 5.7l1.3-1.3"},
    {"image", "M3.5 5h17v14h-17zM3.5 16l5-5 4.5 4.5 3-3 4.5 4.5M16 8.5v.01"},
    {"index", "M4.5 4.5h9v9h-9zM21 21l-5.5-5.5M15.5 20v-4.5H20"},
    {"invert", "M12 3.5a8.5 8.5 0 1 0 0 17a8.5 8.5 0 1 0 0-17zM12 3.5v17M12 8h7M12 12h8.5M12 16h7"},
    {"legend", "M3.5 3.5h17v17h-17zM7 7.5h2.5V10H7zM8.25 13a1.25 1.25 0 1 0 0 2.5a1.25 1.25 0 1 0 0-2.5zM12 8.75h5M12 14.25h5"},
    {"linkChild", "M3 3.5h5v5H3zM18.5 3.5a2.5 2.5 0 1 0 0 5a2.5 2.5 0 1 0 0-5zM8 6h8M12 6v10M8.5 12.5L12 16l3.5-3.5M8 20h8"},
    {"linkMate", "M2.5 5h5v5h-5zM19 5a2.5 2.5 0 1 0 0 5a2.5 2.5 0 1 0 0-5zM9.5 7.5h6M11.5 5.5l-2 2 2 2M13.5 5.5l2 2-2 2M5 10v5.5h14V10"},
    {"linkParent", "M4 5h16M12 15V7.5M8.5 11L12 7.5l3.5 3.5M9 15.5h6v5H9z"},
    {"map", "M3.5 6l5.5-2 6 2 5.5-2v14l-5.5 2-6-2-5.5 2zM9 4v14M15 6v14"},
    {"minus", "M5 12h14"},
    {"moon", "M19.5 14.5A8 8 0 1 1 9.5 4.5a6.5 6.5 0 0 0 10 10z"},
    {"more", "M5.5 10.5a1.5 1.5 0 1 0 0 3a1.5 1.5 0 1 0 0-3zM12 10.5a1.5 1.5 0 1 0 0 3a1.5 1.5 0 1 0 0-3zM18.5 10.5a1.5 1.5 0 1 0 0 3a1.5 1.5 0 1 0 0-3z"},
    {"move", "M12 3v18M3 12h18M9 6l3-3 3 3M9 18l3 3 3-3M6 9l-3 3 3 3M18 9l3 3-3 3"},
    {"paste", "M8 5H5.5v15.5h13V5H16M8.5 3.5h7v3h-7z"},
    {"printer", "M7 9V3.5h10V9M7 17H4.5V9h15v8H17M7 14h10v6.5H7z"},
    {"redo", "M15 5l4.5 4.5L15 14M19.5 9.5H9a5 5 0 0 0 0 10h3"},
    {"reduce", "M10 14l-6 6M5 14h5v5M14 10l6-6M19 10h-5V5"},
    {"save", "M5 4h11l3 3v13H5zM8 4v5h7V4M8 20v-6h8v6"},
    {"search", "M10.5 4a6.5 6.5 0 1 0 0 13a6.5 6.5 0 1 0 0-13zM15.3 15.3L20 20"},
    {"separation", "M2.5 14h19M14 8.5l-4 11"},
    {"sepRepaired", "M2.5 14h19M14 8.5l-4 11M9 11h6"},
    {"snapgrid", "M3.5 6.5v-3h3M17.5 3.5h3v3M20.5 17.5v3h-3M6.5 20.5h-3v-3M9 9h6v6H9zM12 3.5v2M12 18.5v2M3.5 12h2M18.5 12h2"},
    {"sun", "M12 8a4 4 0 1 0 0 8a4 4 0 1 0 0-8zM12 2.5v2M12 19.5v2M2.5 12h2M19.5 12h2M5.3 5.3l1.4 1.4M17.3 17.3l1.4 1.4M5.3 18.7l1.4-1.4M17.3 6.7l1.4-1.4"},
    {"table", "M3.5 5h17v14h-17zM3.5 10h17M3.5 14.5h17M9.5 5v14"},
    {"twins", "M12 3v4M12 7l-5.5 6M12 7l5.5 6M4 13.5h5v5H4zM17.5 13.5a2.5 2.5 0 1 0 0 5a2.5 2.5 0 1 0 0-5z"},
    {"undo", "M9 5L4.5 9.5 9 14M4.5 9.5H15a5 5 0 0 1 0 10h-3"},
    {"wizard", "M4 20L15 9M13 7l4 4M17 3v3M15.5 4.5h3M20 8v2M19 9h2M7.5 3.5v2M6.5 4.5h2"},
    {"alert", "M12 3.5l9.5 16.5h-19zM12 10v4.5M12 17.5v.01"},
    {"arrange", "M4 4h6v6H4zM14 14h6v6h-6zM7 10v4.5h10M17 14V10"},
    {"check", "M5 12.5l4.5 4.5L19 7.5"},
    {"cultures", "M9.5 6.5a5.5 5.5 0 1 0 0 11a5.5 5.5 0 1 0 0-11zM14.5 6.5a5.5 5.5 0 1 0 0 11a5.5 5.5 0 1 0 0-11z"},
    {"daughter", "M4 3v4h16V3M12 7v5M12 12.5a3.75 3.75 0 1 0 0 7.5a3.75 3.75 0 1 0 0-7.5z"},
    {"female", "M12 4.5a7.5 7.5 0 1 0 0 15a7.5 7.5 0 1 0 0-15z"},
    {"file", "M6 3h8l4 4v14H6zM14 3v4h4"},
    {"folder", "M3 6.5h6l2 2h10v10.5H3z"},
    {"household", "M3 11.5L12 4l9 7.5M6 9.5V20h12V9.5"},
    {"immigration", "M3 12h11M10.5 8l4 4-4 4M15 4h5v16h-5"},
    {"info", "M12 3.5a8.5 8.5 0 1 0 0 17a8.5 8.5 0 1 0 0-17zM12 11v5.5M12 7.5v.01"},
    {"label", "M4 6h16v12H4zM8 10h8M8 14h5"},
    {"logo", "M12 2.5a3 3 0 1 0 0 6a3 3 0 1 0 0-6zM2.5 16h6v6h-6zM18.5 16a3 3 0 1 0 0 6a3 3 0 1 0 0-6zM12 8.5V12M5.5 16v-4h13v4"},
    {"male", "M5 5h14v14H5z"},
    {"parents", "M3 3h6v6H3zM18 3a3 3 0 1 0 0 6a3 3 0 1 0 0-6zM6 9v3h12V9M12 12v3.5M9 15.5h6v5.5H9z"},
    {"partner", "M2.5 4.5h7v7h-7zM18 4.5a3.5 3.5 0 1 0 0 7a3.5 3.5 0 1 0 0-7zM6 11.5v5h12v-5"},
    {"pen", "M4 20l1.2-4.8L16 4.5l3.5 3.5L8.8 18.8zM14 6.5l3.5 3.5"},
    {"pet", "M12 3l9 9-9 9-9-9z"},
    {"photo", "M3 5.5h18v13H3zM8.5 9a1.5 1.5 0 1 0 0 3a1.5 1.5 0 1 0 0-3zM21 15l-5-5-9 8.5"},
    {"relation", "M2.5 12h3l2.5-5 4 10 4-10 2.5 5h3"},
    {"secret", "M6 11h12v9H6zM8.5 11V8a3.5 3.5 0 0 1 7 0v3M12 14.5v2"},
    {"socialRel", "M3 5h6v6H3zM17.5 13a3.5 3.5 0 1 0 0 7a3.5 3.5 0 1 0 0-7zM9 9.5l1.5 1.5M12.5 12.5L14 14"},
    {"son", "M4 3v4h16V3M12 7v5M8.25 12.5h7.5v7.5h-7.5z"},
    {"straighten", "M3 12h18M5 9l-2 3 2 3M19 9l2 3-2 3"},
    {"swap", "M4 8h14l-3.5-3.5M20 16H6l3.5 3.5"},
    {"trash", "M4 7h16M9.5 7V4h5v3M6 7l1 13h10l1-13M10 11v5M14 11v5"},
    {"users", "M9 4a3.5 3.5 0 1 0 0 7a3.5 3.5 0 1 0 0-7zM2.5 20a6.5 6.5 0 0 1 13 0M15.5 4.3a3.5 3.5 0 0 1 0 6.4M17.5 14c2.2.9 4 3 4 6"},
    {"plus", "M12 5v14M5 12h14"},
};

// Searches the table in order, so the first entry with the name wins; an unknown name gives an
// empty view, which the callers take as no icon.
std::string_view iconPath(std::string_view name) {
  for (const auto& [iconName, path] : kIcons)
    if (iconName == name) return path;
  return {};
}

}  // namespace

// An icon exists when its path is not empty; no separate flag is kept.
bool hasIcon(std::string_view name) { return !iconPath(name).empty(); }

// The size sets both width and height while the viewBox stays 24 by 24, so the path scales with
// it: at the default 16 pixels each box unit is drawn two thirds of a pixel wide.
void appendIcon(std::string& out, std::string_view name, int size) {
  const std::string_view path = iconPath(name);
  // An unknown name leaves `out` exactly as it was.
  if (path.empty()) return;
  const std::string pixels = std::to_string(size);
  out += "<svg class=\"ico\" width=\"";
  out += pixels;
  out += "\" height=\"";
  out += pixels;
  out += "\" viewBox=\"0 0 24 24\" aria-hidden=\"true\"><path d=\"";
  out += path;
  out += "\"/></svg>";
}

}  // namespace rw::ui
