// The pick modes: starting a pick from the selection, and completing it with the object the user
// clicked (each outcome one change, or a toast saying what to click instead).
#include "ui/pick.h"

#include <algorithm>

#include "edit/create.h"
#include "edit/marks.h"
#include "edit/social.h"
#include "ui/app.h"
#include "ui/regions.h"

namespace rw::ui {

std::string_view pickPrompt(PickKind kind) {
  switch (kind) {
    case PickKind::child: return "Click the family (couple line) to link as its child. Esc cancels.";
    case PickKind::parent: return "Click the family (couple line) to link as its parent. Esc cancels.";
    case PickKind::mate: return "Click the person to link as mate. Esc cancels.";
    case PickKind::emotional: return "Click the other person for the relationship. Esc cancels.";
    case PickKind::social: return "Click the person or organization it connects to. Esc cancels.";
    case PickKind::mark: return "Click the couple line where the mark goes. Esc cancels.";
  }
  return {};
}

namespace {

// The keys of the selected objects with the tag, in selection order.
std::vector<std::string> selectedKeys(const App& app, std::string_view tag) {
  std::vector<std::string> keys;
  for (const XmlElement* object : app.selectedObjects())
    if (object->tag == tag) keys.push_back(objectKey(app.document(), object));
  return keys;
}

// The family a child or parent link goes to: the clicked family, or the one family in which the
// clicked person is a partner; null otherwise.
XmlElement* familyOfClick(const GenogramDocument& doc, XmlElement* clicked) {
  if (clicked->tag == "Family") return clicked;
  if (clicked->tag != "Individual") return nullptr;
  const std::string_view id = clicked->attr("ID");
  XmlElement* family = nullptr;
  for (const XmlElement* link : doc.linksOf(id)) {
    if (link->attr("Individual") != id || !isParentLink(link->attr("PedigreeLink"))) continue;
    XmlElement* candidate = doc.byId(link->attr("Family"));
    if (!candidate || candidate == family) continue;
    if (family) return nullptr;  // a partner in two families: which one is meant is unclear
    family = candidate;
  }
  return family;
}

// The objects of `from` that still exist.
std::vector<XmlElement*> resolve(const GenogramDocument& doc, const std::vector<std::string>& keys) {
  std::vector<XmlElement*> objects;
  for (const FoundObject& found : findObjects(doc, keys)) objects.push_back(found.object);
  return objects;
}

}  // namespace

void App::startPick(PickKind kind, std::string type) {
  cancelPick();  // a new pick ends the one before, also when it cannot start
  Pick pick{kind, {}, std::move(type)};
  if (kind != PickKind::mark) {
    pick.from = selectedKeys(*this, "Individual");
    if (kind == PickKind::social && pick.from.empty()) pick.from = selectedKeys(*this, "SocialEntity");
    if (pick.from.empty()) {
      toast(kind == PickKind::social ? "Select a person or organization first." : "Select a person first.");
      return;
    }
  }
  pick_ = std::move(pick);
  renderStage(*this, host_);
  toast(pickPrompt(kind));
}

void App::cancelPick() {
  if (!pick_) return;
  pick_.reset();
  renderStage(*this, host_);
}

void App::completePick(std::string_view key, std::optional<Point> at) {
  if (!pick_) return;
  const Pick pick = std::move(*pick_);
  cancelPick();  // every outcome leaves pick mode
  XmlElement* clicked = findObject(document(), key).object;
  if (!clicked) return;
  const std::string clickedKey = objectKey(document(), clicked);
  const bool clickedIsFrom = std::find(pick.from.begin(), pick.from.end(), clickedKey) != pick.from.end();

  switch (pick.kind) {
    case PickKind::mark: {
      if (clicked->tag != "Family" || !at) return toast("Click on a couple line.");
      const FamGeom line = document().famGeom(clicked);
      const double offset = at->x - std::min(line.tl.x, line.tr.x);
      change([&] { addMark(editableDocument(), *clicked, pick.type, offset); });
      return;
    }
    case PickKind::social: {
      if ((clicked->tag != "Individual" && clicked->tag != "SocialEntity") || clickedIsFrom)
        return toast("Pick another person or organization.");
      const std::string to(clicked->attr("ID"));
      change([&] {
        GenogramDocument& doc = editableDocument();
        for (const XmlElement* object : resolve(doc, pick.from))
          newSocialRelationship(doc, object->attr("ID"), to, pick.type.empty() ? "Other" : pick.type);
      });
      return;
    }
    case PickKind::child:
    case PickKind::parent: {
      XmlElement* family = familyOfClick(document(), clicked);
      if (!family) return toast("Pick a family (click its couple line).");
      const std::string_view type = pick.kind == PickKind::child ? "Biological" : "Parent";
      change([&] {
        GenogramDocument& doc = editableDocument();
        for (XmlElement* person : resolve(doc, pick.from)) setPedigreeLink(doc, *person, *family, type);
      });
      return;
    }
    case PickKind::mate:
    case PickKind::emotional: {
      if (clicked->tag != "Individual" || clickedIsFrom) return toast("Pick another person.");
      change([&] {
        GenogramDocument& doc = editableDocument();
        for (XmlElement* person : resolve(doc, pick.from)) {
          if (pick.kind == PickKind::mate) linkMates(doc, *person, *clicked);
          else if (pick.type.empty()) newEmotionalRelationship(doc, person->attr("ID"), clicked->attr("ID"));
          else newEmotionalRelationship(doc, person->attr("ID"), clicked->attr("ID"), pick.type);
        }
      });
      return;
    }
  }
}

}  // namespace rw::ui
