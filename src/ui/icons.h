// The interface's icons: line drawings in a 24 by 24 box, stroked in the current text colour
// (style class `ico`), shared by the panels, menus and toolbars. Each is known by its name.
#pragma once

#include <string>
#include <string_view>

namespace rw::ui {

// Whether the set has an icon of that name.
bool hasIcon(std::string_view name);

// Appends the icon as an inline drawing of the given size in pixels, hidden from assistive
// technology (the control it sits in carries the name). An unknown name appends nothing.
void appendIcon(std::string& out, std::string_view name, int size = 16);

}  // namespace rw::ui
