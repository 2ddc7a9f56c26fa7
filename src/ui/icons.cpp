#include "ui/icons.h"

#include <array>
#include <utility>

namespace rw::ui {

namespace {

// Path data in the 24 by 24 box. The person icons follow the genogram shapes: a square for a
// man, a circle for a woman, a diamond for a pet.
constexpr std::array<std::pair<std::string_view, std::string_view>, 28> kIcons{{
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
}};

std::string_view iconPath(std::string_view name) {
  for (const auto& [iconName, path] : kIcons)
    if (iconName == name) return path;
  return {};
}

}  // namespace

bool hasIcon(std::string_view name) { return !iconPath(name).empty(); }

void appendIcon(std::string& out, std::string_view name, int size) {
  const std::string_view path = iconPath(name);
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
