/*
 * Builds the right-click menu from the current selection. contextHeadOf decides which kind of head
 * applies, a head builder returns the items for that kind, and commonTail appends the GenoMap,
 * position, size, selection, clipboard and properties items shared by every non-background menu.
 * Items either name a registered command, disabled whenever that command would refuse, or carry a
 * closure that edits the document inside one change transaction. Value items capture the object's
 * key rather than its element and look the object up again when run. The background menu stands
 * apart: it creates objects at the clicked point and gets no common tail.
 */
#include "ui/context_menu.h"

#include <algorithm>
#include <functional>

#include "edit/create.h"
#include "edit/hyperlinks.h"
#include "edit/marks.h"
#include "edit/social.h"
#include "edit/shapes.h"
#include "edit/twins.h"
#include "layout/arrange_document.h"
#include "model/medical_presets.h"
#include "model/values.h"
#include "render/notation.h"
#include "ui/app.h"
#include "ui/inspector.h"
#include "ui/main_menu.h"

namespace rw::ui {

namespace {

using Edit = std::function<void(App& app, GenogramDocument& doc)>;

// A command item of the context menu: disabled whenever the command would refuse.
MenuItem command(const App& app, std::string_view id, std::string_view label = {}, std::string_view icon = {},
                 std::string_view key = {}, bool showCheck = false) {
  // Every command item of this menu goes through here, so all of them share RefusalShown::every.
  // Label, icon and key pass on unchanged and are empty when not given.
  return commandItem(app, id, label, icon, key, showCheck, RefusalShown::every);
}

// An item whose edit runs as one change transaction.
MenuItem editItem(std::string label, Edit edit, std::string_view icon = {}) {
  MenuItem item;
  item.label = std::move(label);
  item.icon = icon;
  // The edit is moved into the closure and gets editableDocument only inside app.change, so
  // everything it does forms one transaction.
  item.run = [edit = std::move(edit)](App& app) { app.change([&] { edit(app, app.editableDocument()); }); };
  return item;
}

// An item that sets one value of the object of `key` (a check item, marked when the object has
// that value now). Nothing happens when the object has gone.
MenuItem valueItem(std::string label, bool current, const std::string& key,
                   std::function<void(GenogramDocument&, XmlElement&)> set) {
  // Captures the key by value, not the element, so the closure does not rely on a pointer taken
  // when the menu was built. findObject resolves the key at click time, and a missing object turns
  // the item into a no-op.
  MenuItem item = editItem(std::move(label), [key, set = std::move(set)](App&, GenogramDocument& doc) {
    if (XmlElement* object = findObject(doc, key).object) set(doc, *object);
  });
  item.checked = current;
  return item;
}

MenuItem subList(std::string label, std::vector<MenuItem> items, std::string_view icon = {}) {
  MenuItem item;
  item.label = std::move(label);
  item.icon = icon;
  item.sub = std::move(items);
  return item;
}

// Can only add a disabled state: an item that commandItem already disabled stays disabled even
// when disabled is false.
MenuItem disabledWhen(MenuItem item, bool disabled) {
  item.disabled = item.disabled || disabled;
  return item;
}

// Names of the GenoMaps other than the active one, in document order. The list is empty when only
// one GenoMap exists.
std::vector<std::string> otherMaps(const GenogramDocument& doc) {
  std::vector<std::string> names;
  const std::string active = doc.activeMap();
  for (const XmlElement* genoMap : doc.genoMaps())
    if (genoMap->attr("Name") != active) names.emplace_back(genoMap->attr("Name"));
  return names;
}

// A new object at the point, selected when `select` (labels and shapes leave the selection).
MenuItem createAt(std::string label, std::string_view icon, std::string_view key, Point at,
                  std::function<XmlElement*(GenogramDocument&, Point)> create, bool select = true) {
  // made may be null, since the shape creator returns a pointer. Only a non-null object that
  // should be selected replaces the selection with its key.
  MenuItem item = editItem(std::move(label), [at, create = std::move(create), select](App& app, GenogramDocument& doc) {
    XmlElement* made = create(doc, at);
    if (made && select) app.selection().replace({objectKey(doc, made)});
  }, icon);
  item.key = key;
  return item;
}

// Label, icon and shortcut come from the registered command, so the menu matches the toolbar. If
// the command is unknown, the item has an empty label and icon but still creates the individual.
MenuItem personAt(std::string_view command, std::string_view gender, Point at) {
  const CommandCall call = findCommand(command);
  const std::string_view label = call ? call.command->label : std::string_view();
  const std::string_view key = call ? call.command->shortcut : std::string_view();
  return createAt(std::string(label), call ? call.command->icon : std::string_view(), key, at,
                  [gender = std::string(gender)](GenogramDocument& doc, Point p) {
                    return &newIndividual(doc, gender, p, doc.activeMap());
                  });
}

std::vector<MenuItem> backgroundItems(const App& app, Point at) {
  const GenogramDocument& doc = app.document();
  std::vector<MenuItem> items;
  // The couple is placed 40 units either side of the click. For example, a click at (100, 50) puts
  // the man at (60, 50) and the woman at (140, 50). The returned family is what gets selected.
  items.push_back(createAt("New Family", "partner", {}, at, [](GenogramDocument& d, Point p) {
    XmlElement& man = newIndividual(d, "M", {p.x - 40, p.y}, d.activeMap());
    XmlElement& woman = newIndividual(d, "F", {p.x + 40, p.y}, d.activeMap());
    return &newFamily(d, {&man, &woman});
  }));
  items.push_back(personAt("male", "M", at));
  items.push_back(personAt("female", "F", at));
  items.push_back(personAt("pet", "P", at));
  // Labels and shapes pass false, so the selection stays as it was.
  items.push_back(createAt("New Text Label", "label", "L", at, [](GenogramDocument& d, Point p) {
    return &newLabel(d, p, d.activeMap());
  }, false));
  items.push_back(createAt("New Social Entity / Organization", "entity", {}, at, [](GenogramDocument& d, Point p) {
    return &newSocialEntity(d, p, d.activeMap());
  }));
  struct ShapeRow {
    std::string_view label, icon, kind;
  };
  for (const ShapeRow& shape : {ShapeRow{"New Horizontal Line", "hline", "line"},
                                ShapeRow{"New Closed Figure", "figure", "figure"}, ShapeRow{"New Arrow", "arrow", "arrow"}})
    items.push_back(createAt(std::string(shape.label), shape.icon, {}, at, [kind = std::string(shape.kind)](GenogramDocument& d, Point p) {
      return newShape(d, kind, p, d.activeMap());
    }, false));
  items.push_back(subList("New Legend", legendItems(app, "Analyze this GenoMap"), "legend"));
  items.push_back(menuSeparator());
  // The paste command gets the clicked point, formatted by formatPoint, as its argument.
  items.push_back(command(app, "pasteAt:" + formatPoint(at), "Paste", {}, "Ctrl+V"));
  items.push_back(command(app, "selectAll"));
  items.push_back(menuSeparator());
  items.push_back(command(app, "undo", {}, "undo"));
  items.push_back(command(app, "redo", {}, "redo"));
  items.push_back(menuSeparator());
  items.push_back(command(app, "arrange", {}, "arrange"));
  items.push_back(command(app, "arrangeTrivial"));
  items.push_back(menuSeparator());
  items.push_back(subList("Zoom", zoomItems(app, true), "search"));
  // Delete GenoMap is disabled while there is only one GenoMap, so this menu never offers to
  // remove the last one.
  items.push_back(subList("GenoMap",
                          {command(app, "newMap", "Insert GenoMap"), command(app, "renameMap", "Rename GenoMap\xE2\x80\xA6"),
                           disabledWhen(command(app, "deleteMap", "Delete GenoMap"), doc.genoMaps().size() < 2)},
                          "map"));
  return items;
}

// IDs of the given people, in order. New Twins captures them by value instead of the element
// pointers.
std::vector<std::string> idsOf(const std::vector<XmlElement*>& people) {
  std::vector<std::string> ids;
  for (const XmlElement* person : people) ids.emplace_back(person->attr("ID"));
  return ids;
}

// Each preset of the group becomes "preset:<code>". Clear Symbol Fill is added separately by the
// caller as "preset:0".
std::vector<MenuItem> presetItems(const App& app, PresetGroup group) {
  std::vector<MenuItem> items;
  for (const MedicalPreset& preset : kMedicalPresets)
    if (preset.group == group) items.push_back(command(app, "preset:" + std::to_string(preset.code), preset.label));
  return items;
}

// Items for a selection that contains individuals. one and several gate the items that need
// exactly one person or at least two.
std::vector<MenuItem> peopleHead(const App& app, const std::vector<XmlElement*>& people) {
  const GenogramDocument& doc = app.document();
  const bool one = people.size() == 1;
  const bool several = people.size() >= 2;
  std::vector<MenuItem> items{command(app, "linkChild"), command(app, "linkParent"), command(app, "linkMate"),
                              command(app, "socialRel")};
  MenuItem caretaker;
  caretaker.label = "Caretaker of\xE2\x80\xA6";
  // Caretaker has no command: it starts a social pick named "Caretaker", and the user then picks
  // the other end.
  caretaker.run = [](App& target) { target.startPick(PickKind::social, "Caretaker"); };
  items.push_back(std::move(caretaker));

  std::vector<MenuItem> maps;
  for (const std::string& map : otherMaps(doc)) {
    MenuItem item = command(app, "hyperlink:" + map, map);
    maps.push_back(std::move(item));
  }
  // The separator sits between the existing GenoMaps and the new-GenoMap entry only when there are
  // existing ones, so the list never starts with a separator.
  if (!maps.empty()) maps.push_back(menuSeparator());
  maps.push_back(command(app, "hyperlink:*new", "New GenoMap\xE2\x80\xA6"));
  // Hyperlinks need exactly one person, so the whole submenu is disabled for any other count.
  items.push_back(disabledWhen(subList("New Hyperlink", std::move(maps), "hyperlink"), !one));
  // Jump is enabled only for a single person whose hyperlink chain has at least two members.
  const bool chained = one && hyperlinkChain(doc, *people.front()).size() >= 2;
  items.push_back(disabledWhen(command(app, "hyperlinkJump:next", "Jump to Next Hyperlink"), !chained));
  // With exactly two people, the emotional command can link them directly; any other count starts
  // a pick instead.
  if (people.size() == 2) {
    items.push_back(command(app, "emotional", {}, "relation"));
  } else {
    MenuItem emotional;
    emotional.label = "New Emotional Relationship";
    emotional.icon = "relation";
    emotional.run = [](App& target) { target.startPick(PickKind::emotional); };
    items.push_back(std::move(emotional));
  }
  items.push_back(menuSeparator());
  items.push_back(disabledWhen(command(app, "spouse", {}, "partner"), !one));
  items.push_back(disabledWhen(command(app, "parents", {}, "parents"), !one));
  items.push_back(disabledWhen(command(app, "son", {}, "son"), !one));
  items.push_back(disabledWhen(command(app, "daughter", {}, "daughter"), !one));
  items.push_back(disabledWhen(command(app, "child", "New Child"), !one));
  // makeTwins signals failure by returning false, and the user is told with a toast. The ids were
  // captured when the menu was built.
  MenuItem twins = editItem("New Twins", [ids = idsOf(people)](App& target, GenogramDocument& d) {
    if (!makeTwins(d, ids)) target.toast("Twins must be siblings in the same family.");
  });
  items.push_back(disabledWhen(std::move(twins), !several));
  items.push_back(menuSeparator());
  std::vector<MenuItem> illness = presetItems(app, PresetGroup::illness);
  illness.push_back(menuSeparator());
  illness.push_back(command(app, "preset:0", "Clear Symbol Fill"));
  items.push_back(subList("Illness / Abuse", std::move(illness)));
  items.push_back(subList("Medical Conditions", presetItems(app, PresetGroup::condition)));
  items.push_back(command(app, "index", {}, {}, {}, true));
  items.push_back(command(app, "deceased", {}, {}, {}, true));
  items.push_back(menuSeparator());
  // Compress and Inflate reuse the scale family with 0.8 and 1.25. That family refuses fewer than
  // two selected objects, so both items are disabled for a single object.
  items.push_back(command(app, "scale:0.8", "Compress Tree"));
  items.push_back(command(app, "scale:1.25", "Inflate Tree"));
  items.push_back(command(app, "arrangeSel", {}, "arrange"));
  items.push_back(menuSeparator());
  return items;
}

// The family key is taken when the menu is built, so the value items can find the family again
// when clicked.
std::vector<MenuItem> familyHead(const App& app, const XmlElement& family) {
  const GenogramDocument& doc = app.document();
  const std::string key = objectKey(doc, &family);
  std::vector<MenuItem> items{command(app, "son", {}, "son"), command(app, "daughter", {}, "daughter"),
                              command(app, "child", "New Child"), menuSeparator()};
  const std::string current = pathText(&family, "Relation");
  std::vector<MenuItem> relations;
  // The list starts with the empty value so a family can be set back to no relation. That item is
  // checked when the family's Relation text is empty.
  std::vector<std::string_view> values{""};
  for (std::string_view relation : relationNames()) values.push_back(relation);
  for (std::string_view relation : values)
    relations.push_back(valueItem(relationLabel(relation).label, current == relation, key,
                                  [value = std::string(relation)](GenogramDocument&, XmlElement& f) {
                                    setFieldText(f, "Relation", value);
                                  }));
  items.push_back(subList("Relation", std::move(relations)));
  std::vector<MenuItem> marks{command(app, "mark:s", "Separation"), command(app, "mark:r", "Separation Repaired"),
                              command(app, "mark:d", "Divorce"), command(app, "mark:m", "Divorce Repaired"),
                              menuSeparator()};
  MenuItem removeAll = editItem("Remove All Marks", [key](App&, GenogramDocument& d) {
    if (XmlElement* f = findObject(d, key).object) removeMarks(*f);
  });
  // Remove All Marks is disabled when the family's Relationships text is empty.
  marks.push_back(disabledWhen(std::move(removeAll), pathText(&family, "Relationships").empty()));
  items.push_back(subList("Separation / Divorce Marks", std::move(marks)));
  // ownLine comes from the family geometry, and the closure captures its negation. The item
  // therefore removes the separate child line when there is one and adds it when there is none.
  const bool ownLine = doc.famGeom(&family).bl.has_value();
  items.push_back(valueItem("Separate line for the children", ownLine, key,
                            [on = !ownLine](GenogramDocument& d, XmlElement& f) { setChildLine(d, f, on); }));
  items.push_back(command(app, "straighten"));
  items.push_back(menuSeparator());
  return items;
}

std::vector<MenuItem> childLineHead(const App& app, const XmlElement& link) {
  const GenogramDocument& doc = app.document();
  const std::string key = objectKey(doc, &link);
  // The current PedigreeLink value decides which link-kind item is checked.
  const std::string_view current = link.attr("PedigreeLink");
  std::vector<MenuItem> items;
  auto linkKind = [&](std::string label, std::string_view value) {
    items.push_back(valueItem(std::move(label), current == value, key,
                              [kind = std::string(value)](GenogramDocument&, XmlElement& l) { setLinkKind(l, kind); }));
  };
  linkKind("Link as Parent", "Parent");
  for (std::string_view kind : pedigreeKinds()) linkKind("Link as " + std::string(kind) + " Child", kind);
  items.push_back(command(app, "straighten"));
  items.push_back(menuSeparator());
  const std::string twinId(link.attr("Twin"));
  const XmlElement* twin = twinId.empty() ? nullptr : findObject(doc, twinId).object;
  // Twin items are added only when the link names an existing object tagged Twin. Otherwise the
  // menu ends after Straighten.
  if (!twin || twin->tag != "Twin") return items;
  // A twin without a TwinLink attribute counts as Fraternal, so Fraternal is checked by default.
  const std::string_view twinLink = twin->hasAttr("TwinLink") ? twin->attr("TwinLink") : "Fraternal";
  std::vector<MenuItem> twins;
  for (std::string_view value : {"Fraternal", "Identical", "Unknown"}) {
    std::string label = value == "Unknown" ? "Unknown Twin Link" : std::string(value) + " Twins";
    twins.push_back(valueItem(std::move(label), twinLink == value, key,
                              [twinId, value = std::string(value)](GenogramDocument& d, XmlElement&) {
                                setTwinLink(d, twinId, value);
                              }));
  }
  twins.push_back(menuSeparator());
  // Balance works over the twins of the active GenoMap as a whole, not only over this twin object.
  twins.push_back(editItem("Balance / Center Twins", [](App&, GenogramDocument& d) { updateTwins(d, d.activeMap()); }));
  twins.push_back(editItem("Unlink Twin Object", [twinId](App&, GenogramDocument& d) { unlinkTwin(d, twinId); }));
  items.push_back(subList("Twins", std::move(twins)));
  items.push_back(menuSeparator());
  return items;
}

std::vector<MenuItem> emotionalHead(const App& app, const XmlElement& relationship) {
  const std::string key = objectKey(app.document(), &relationship);
  // A relationship without an EmotionalLink attribute counts as Plain for the check marks.
  const std::string_view current = relationship.hasAttr("EmotionalLink") ? relationship.attr("EmotionalLink") : "Plain";
  std::vector<MenuItem> types;
  for (const Choice& choice : emotionalChoices())
    types.push_back(valueItem(choice.text, current == choice.value, key,
                              [value = choice.value](GenogramDocument&, XmlElement& e) {
                                e.setAttr("EmotionalLink", value);
                              }));
  return {subList("Relationship", std::move(types), "relation"), command(app, "swapRel", "Swap Entities"),
          command(app, "straighten"), menuSeparator()};
}

std::vector<MenuItem> socialHead(const App& app, const XmlElement& relationship) {
  const std::string key = objectKey(app.document(), &relationship);
  // A relationship without a Connection attribute counts as Other for the check marks.
  const std::string_view current = relationship.hasAttr("Connection") ? relationship.attr("Connection") : "Other";
  std::vector<MenuItem> connections;
  // Labels come from splitCamelCase of each connection name, while the value written back is the
  // raw name.
  for (std::string_view connection : socialConnections())
    connections.push_back(valueItem(splitCamelCase(connection, false), current == connection, key,
                                    [value = std::string(connection)](GenogramDocument&, XmlElement& s) {
                                      s.setAttr("Connection", value);
                                    }));
  return {subList("Connection", std::move(connections)), command(app, "swapRel", "Swap Entities"),
          command(app, "straighten"), menuSeparator()};
}

std::vector<MenuItem> commonTail(const App& app) {
  const GenogramDocument& doc = app.document();
  std::vector<MenuItem> items;
  std::vector<MenuItem> maps;
  for (const std::string& map : otherMaps(doc)) maps.push_back(command(app, "moveToMap:" + map, map));
  // The submenu is disabled when there is no other GenoMap. Each entry is a moveToMap family call
  // with one GenoMap's name.
  items.push_back(disabledWhen(subList("Move To GenoMap", std::move(maps), "map"), otherMaps(doc).empty()));
  items.push_back(subList("Position", {command(app, "resnap"), menuSeparator(),
                                       command(app, "zorder:front", "Bring to Front"),
                                       command(app, "zorder:back", "Send to Back"),
                                       command(app, "zorder:forward", "Bring Forward"),
                                       command(app, "zorder:backward", "Send Backward"),
                                       command(app, "zorder:restore", "Restore Z-Order")}));
  // Make All Equal needs at least two selected objects. The size-code items below pass showCheck,
  // so the size command's check can tick the code that every selected object has.
  std::vector<MenuItem> sizes{command(app, "size:+1", "Enlarge"), command(app, "size:-1", "Reduce"),
                              disabledWhen(command(app, "size:equal", "Make All Equal"), app.selection().size() < 2),
                              menuSeparator()};
  struct SizeRow {
    std::string_view label, code;
  };
  for (const SizeRow& size : {SizeRow{"Tiny", "T"}, SizeRow{"Small", "S"}, SizeRow{"Medium", "M"},
                              SizeRow{"Large", "L"}, SizeRow{"Extra Large", "X"}, SizeRow{"Extra Extra Large", "XX"},
                              SizeRow{"Huge", "XXX"}, SizeRow{"Jumbo", "XXXX"}})
    sizes.push_back(command(app, "size:" + std::string(size.code), size.label, {}, {}, true));
  items.push_back(subList("Size", std::move(sizes)));
  struct SelectRow {
    std::string_view label, operation;
  };
  std::vector<MenuItem> select;
  // A default SelectRow has an empty label and becomes a separator in the loop body.
  for (const SelectRow& row :
       {SelectRow{"Select One Generation", "generation"}, SelectRow{"Select Entire Tree", "entire"},
        SelectRow{"Select Ancestor Tree", "ancestors"}, SelectRow{"Select Descendant Tree", "descendants"},
        SelectRow{}, SelectRow{"Select Direct Ancestors and Descendants", "direct"},
        SelectRow{"Select Direct Ancestors", "directAncestors"}, SelectRow{"Select Direct Descendants", "directDescendants"},
        SelectRow{}, SelectRow{"Select Parents", "parents"}, SelectRow{"Select Children", "children"},
        SelectRow{"Select Mate", "mates"}, SelectRow{"Select Siblings", "siblings"}, SelectRow{}})
    select.push_back(row.label.empty() ? menuSeparator() : command(app, "sel:" + std::string(row.operation), row.label));
  select.push_back(command(app, "invertSel"));
  items.push_back(subList("Select", std::move(select)));
  items.push_back(menuSeparator());
  items.push_back(command(app, "cut"));
  items.push_back(command(app, "copy"));
  items.push_back(command(app, "delete", {}, "trash"));
  items.push_back(menuSeparator());
  items.push_back(command(app, "properties", "Properties\xE2\x80\xA6", {}, "Enter"));
  return items;
}

}  // namespace

// The order of tests decides. No selected ids gives the background head. Any Individual wins over
// everything else, so a person selected with a family gets the people head. The per-kind heads
// apply only when exactly one object is selected.
ContextHead contextHeadOf(const std::vector<XmlElement*>& selected, std::size_t selectedIds) {
  if (selectedIds == 0) return ContextHead::background;
  if (std::any_of(selected.begin(), selected.end(), [](const XmlElement* o) { return o->tag == "Individual"; }))
    return ContextHead::people;
  if (selected.size() == 1) {
    const std::string_view tag = selected.front()->tag;
    if (tag == "Family") return ContextHead::family;
    if (tag == "PedigreeLink") return ContextHead::childLine;
    if (tag == "EmotionalRelationship") return ContextHead::emotional;
    if (tag == "SocialRelationship") return ContextHead::social;
    if (tag == "SocialEntity") return ContextHead::entity;
  }
  // Failing all of those, paneKindOf decides whether the ink head applies; anything else gets no
  // head and only the common tail.
  if (paneKindOf(selectedIds, selected) == PaneKind::ink) return ContextHead::ink;
  return ContextHead::none;
}

std::vector<MenuItem> contextMenuItems(const App& app, Point at) {
  const std::vector<XmlElement*> selected = app.selectedObjects();
  std::vector<MenuItem> items;
  // Uses the selection's own size, not the number of resolved objects, to tell whether anything is
  // selected. The background case returns at once and skips the common tail.
  switch (contextHeadOf(selected, app.selection().size())) {
    case ContextHead::background: return backgroundItems(app, at);
    case ContextHead::people: items = peopleHead(app, app.selectedPeople()); break;
    case ContextHead::family: items = familyHead(app, *selected.front()); break;
    case ContextHead::childLine: items = childLineHead(app, *selected.front()); break;
    case ContextHead::emotional: items = emotionalHead(app, *selected.front()); break;
    case ContextHead::social: items = socialHead(app, *selected.front()); break;
    case ContextHead::entity: items = {command(app, "socialRel", {}, "socialRel"), menuSeparator()}; break;
    case ContextHead::ink: items = {command(app, "convertInk", "Convert to symbol\xE2\x80\xA6", "pen"), menuSeparator()}; break;
    case ContextHead::none: break;
  }
  // The common tail follows every head except background, including the empty head of
  // ContextHead::none.
  for (MenuItem& item : commonTail(app)) items.push_back(std::move(item));
  return items;
}

}  // namespace rw::ui
