// The canvas's context menu, built for the selection when it opens: on the background, the items
// that place new objects at the pressed point; with a selection, a head for its kind (people, a
// couple line, a child line, an emotional or social relationship, a social entity, ink) followed
// by the items every selection has. Items run commands of the registry or, where a menu sets a
// value of the object (its relation, its link type, its connection...), an edit of their own as
// one change transaction, which finds its objects again by their keys when it runs.
#pragma once

#include <string_view>
#include <vector>

#include "model/document.h"
#include "ui/popup_menu.h"

namespace rw::ui {

class App;

// Which head a selection gets, chosen in this order: any individual gives the people head; else
// one object of one of the kinds with a head; else ink shapes only; else none.
enum class ContextHead { background, people, family, childLine, emotional, social, entity, ink, none };
ContextHead contextHeadOf(const std::vector<XmlElement*>& selected, std::size_t selectedIds);

// The items for the current selection; `at` is the pressed point in document coordinates, on
// the grid, where the background's items place what they create.
std::vector<MenuItem> contextMenuItems(const App& app, Point at);

}  // namespace rw::ui
