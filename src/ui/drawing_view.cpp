#include "ui/drawing_view.h"

#include <algorithm>
#include <unordered_set>

namespace rw::ui {

namespace {

// The drawn part grows by half the visible size on every side.
DrawingRect drawnAround(const DrawingRect& visible) {
  const double halfWidth = (visible.right - visible.left) / 2, halfHeight = (visible.bottom - visible.top) / 2;
  return DrawingRect{visible.left - halfWidth, visible.top - halfHeight, visible.right + halfWidth,
                     visible.bottom + halfHeight};
}

// Zooming in further than this (drawn width against visible width) draws again, smaller.
constexpr double kOversizeFactor = 9;

}  // namespace

// What the steps of a gesture keep: a renderer of the document as it was when they started (its
// index stays right while only the moving people's records change), the objects a step may
// change, every element under them, and where each drawn group lies.
struct DrawingView::Steps {
  const XmlElement* root = nullptr;
  std::vector<std::string> selection;
  std::optional<DrawingRect> cull;
  std::unique_ptr<SvgRenderer> renderer;
  std::vector<const XmlElement*> objects;                  // drawn again at every step
  std::vector<const XmlElement*> people;                   // the moving people, whose records change
  std::unordered_set<const XmlElement*> inside;            // every element under those objects
  std::unordered_map<std::string_view, std::size_t> item;  // drawn group by key
  std::deque<std::string> pieces;                          // the markup of groups drawn again
};

namespace {

// The objects a move of the selected objects may change: themselves, the families of the moving
// people (and the links between them), the relationships that end at any of these, and the
// households of the moving people.
std::vector<const XmlElement*> movingObjects(const GenogramDocument& doc, const std::vector<FoundObject>& selected,
                                             std::vector<const XmlElement*>& people) {
  std::vector<const XmlElement*> objects;
  std::unordered_set<const XmlElement*> seen;
  std::unordered_set<std::string_view> ids;  // of the people and families among them
  auto add = [&](const XmlElement* e) {
    if (!seen.insert(e).second) return;
    objects.push_back(e);
    if (!e->attr("ID").empty()) ids.insert(e->attr("ID"));
  };
  for (const FoundObject& f : selected) {
    add(f.object);
    if (f.object->tag == "Individual") people.push_back(f.object);
  }
  std::unordered_set<std::string_view> families;
  for (const XmlElement* link : doc.links())
    if (ids.count(link->attr("Individual")) || ids.count(link->attr("Family"))) families.insert(link->attr("Family"));
  for (const XmlElement* family : doc.families())
    if (families.count(family->attr("ID"))) add(family);
  for (const XmlElement* link : doc.links())
    if (families.count(link->attr("Family"))) add(link);
  for (auto relationships : {doc.emotional(), doc.socialRel()})
    for (const XmlElement* r : relationships)
      if (ids.count(r->attr("Entity1")) || ids.count(r->attr("Entity2"))) add(r);
  for (const XmlElement* household : doc.households()) {
    for (const XmlElement* member : childElements(household))
      if (ids.count(member->attr("ID")) || ids.count(textOf(member))) {
        add(household);
        break;
      }
  }
  return objects;
}

void addSubtree(const XmlElement* e, std::unordered_set<const XmlElement*>& into) {
  into.insert(e);
  for (const XmlNode& k : e->kids)
    if (k.element) addSubtree(k.element.get(), into);
}

}  // namespace

DrawingView::DrawingView() = default;
DrawingView::~DrawingView() = default;

std::string DrawingView::drawn() const {
  if (!markup_) return {};
  if (!steps_ || steps_->pieces.empty()) return *markup_;
  // Steps replaced groups: the page holds the groups as they are now.
  std::string out;
  for (const MarkupItem& item : items_) out += item.markup;
  return out;
}

void DrawingView::startSteps(const GenogramDocument& doc, const std::vector<std::string>& selection,
                             RenderOptions options, std::optional<DrawingRect> visible) {
  if (visible) options.cullTo = drawnAround(*visible);
  if (steps_ && steps_->root == doc.root.get() && steps_->selection == selection && steps_->cull == cull_) return;
  steps_.reset();
  if (!doc.root || !markup_ || options.cullTo != cull_ || !cull_) return;
  auto steps = std::make_unique<Steps>();
  steps->root = doc.root.get();
  steps->selection = selection;
  steps->cull = cull_;
  std::unordered_set<std::string> selected(selection.begin(), selection.end());
  steps->renderer = std::make_unique<SvgRenderer>(doc, doc.activeMap(), std::move(selected), options);
  steps->objects = movingObjects(doc, findObjects(doc, selection), steps->people);
  for (const XmlElement* e : steps->objects) addSubtree(e, steps->inside);
  for (std::size_t i = 0; i < items_.size(); ++i) steps->item.emplace(items_[i].key, i);
  steps_ = std::move(steps);
}

void DrawingView::drawStep(const GenogramDocument& doc, const XmlJournal& changes,
                           const std::vector<std::string>& selection, RenderOptions options,
                           std::optional<DrawingRect> visible, Host& host) {
  const bool sameGesture = steps_ && steps_->root == doc.root.get() && steps_->selection == selection;
  if (sameGesture && steps_->renderer && patchStep(changes, host)) return;
  draw(doc, selection, std::move(options), visible, host);
  // The rest of this gesture is drawn whole too, without preparing its steps again.
  auto whole = std::make_unique<Steps>();
  whole->root = doc.root.get();
  whole->selection = selection;
  whole->cull = cull_;
  steps_ = std::move(whole);
}

bool DrawingView::patchStep(const XmlJournal& changes, Host& host) {
  Steps& steps = *steps_;
  // Changes beyond the moving objects (elements the step made lie under them now): the step is
  // drawn whole.
  std::unordered_set<const XmlElement*> insideNow;
  for (const XmlElement* e : changes.touched()) {
    if (steps.inside.count(e) || e == steps.root) continue;
    if (insideNow.empty())
      for (const XmlElement* object : steps.objects) addSubtree(object, insideNow);
    if (!insideNow.count(e)) return false;
  }
  for (const XmlElement* person : steps.people) steps.renderer->refreshPerson(*person);
  std::vector<HtmlPatch> patch;
  std::vector<std::pair<std::size_t, std::string>> redrawn;
  for (const XmlElement* object : steps.objects) {
    const std::string key = steps.renderer->idOf(object);
    std::string markup = steps.renderer->objectMarkup(*object);
    auto at = steps.item.find(key);
    // Drawn before and not now, or the other way round (culled, on another map): drawn whole.
    if ((at == steps.item.end()) != markup.empty()) return false;
    if (markup.empty()) continue;
    const std::optional<std::vector<MarkupItem>> groups = topLevelElements(markup);
    if (!groups || groups->size() != 1 || (*groups)[0].key != items_[at->second].key) return false;
    if (markup != items_[at->second].markup) redrawn.emplace_back(at->second, std::move(markup));
  }
  for (auto& [index, markup] : redrawn) {
    steps.pieces.push_back(std::move(markup));
    const std::string& piece = steps.pieces.back();
    items_[index] = topLevelElements(piece)->front();
    patch.push_back({HtmlPatch::Kind::replace, index, piece});
  }
  if (!patch.empty()) host.patchHtml("world", patch);
  return true;
}

void DrawingView::draw(const GenogramDocument& doc, const std::vector<std::string>& selection, RenderOptions options,
                       std::optional<DrawingRect> visible, Host& host) {
  steps_.reset();
  if (visible) options.cullTo = drawnAround(*visible);
  std::unordered_set<std::string> selected(selection.begin(), selection.end());
  auto markup = std::make_unique<const std::string>(
      SvgRenderer(doc, doc.activeMap(), std::move(selected), options).render());
  std::optional<std::vector<MarkupItem>> items = topLevelElements(*markup);
  std::optional<std::vector<HtmlPatch>> patch;
  if (items && markup_) patch = patchBetween(items_, *items, 32 + items->size() / 8);
  if (patch) {
    if (!patch->empty()) host.patchHtml("world", *patch);
  } else {
    host.setHtml("world", *markup);
  }
  items_ = items ? std::move(*items) : std::vector<MarkupItem>{};
  markup_ = items ? std::move(markup) : nullptr;
  cull_ = options.cullTo;
}

bool DrawingView::needsDrawing(std::optional<DrawingRect> visible) const {
  if (!visible) return cull_.has_value();  // drawn culled, now the view is unknown: draw it whole
  if (!cull_) return false;                // drawn whole
  const DrawingRect& drawnPart = *cull_;
  const bool inside = visible->left >= drawnPart.left && visible->right <= drawnPart.right &&
                      visible->top >= drawnPart.top && visible->bottom <= drawnPart.bottom;
  const bool oversized = (drawnPart.right - drawnPart.left) > kOversizeFactor * (visible->right - visible->left);
  return !inside || oversized;
}

}  // namespace rw::ui
