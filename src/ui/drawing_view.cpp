#include "ui/drawing_view.h"

#include <algorithm>
#include <unordered_set>

#include "render/markup.h"
#include "render/redrawn_objects.h"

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
};

namespace {

// The objects a move or a handle's drag of the selected objects may change: themselves and the
// households of the moving people (whose points move with them), everything drawn from those
// (objectsToRedraw: families, relationships, hyperlinks), and the links of those families, whose
// bend points a move may change.
std::vector<const XmlElement*> movingObjects(const GenogramDocument& doc, const std::vector<FoundObject>& selected,
                                             std::vector<const XmlElement*>& people) {
  std::vector<const XmlElement*> seeds;
  std::unordered_set<std::string_view> peopleIds;
  for (const FoundObject& f : selected) {
    seeds.push_back(f.object);
    if (f.object->tag != "Individual") continue;
    people.push_back(f.object);
    peopleIds.insert(f.object->attr("ID"));
  }
  for (const XmlElement* household : doc.households())
    for (const XmlElement* member : childElements(household))
      if (peopleIds.count(member->attr("ID")) || peopleIds.count(textOf(member))) {
        seeds.push_back(household);
        break;
      }
  std::unordered_set<const XmlElement*> reached = objectsToRedraw(doc, {}, 0, seeds).value_or(
      std::unordered_set<const XmlElement*>(seeds.begin(), seeds.end()));
  std::unordered_set<std::string_view> families;
  for (const XmlElement* e : reached)
    if (e->tag == "Family" && !e->attr("ID").empty()) families.insert(e->attr("ID"));
  for (const XmlElement* link : doc.links())
    if (families.count(link->attr("Family"))) reached.insert(link);
  return std::vector<const XmlElement*>(reached.begin(), reached.end());
}

void addSubtree(const XmlElement* e, std::unordered_set<const XmlElement*>& into) {
  into.insert(e);
  for (const XmlNode& k : e->kids)
    if (k.element) addSubtree(k.element.get(), into);
}

}  // namespace

DrawingView::DrawingView() = default;
DrawingView::~DrawingView() = default;

void DrawingView::startSteps(const GenogramDocument& doc, const std::vector<std::string>& selection,
                             RenderOptions options, std::optional<DrawingRect> visible, Under under) {
  if (visible) options.cullTo = drawnAround(*visible);
  if (stepsGaveUp_) return;
  if (steps_ && steps_->root == doc.root.get() && steps_->selection == selection && steps_->cull == cull_) return;
  steps_.reset();
  if (!doc.root || world_.elements().empty() || liveStroke_ || options.cullTo != cull_ || !cull_) return;
  if (!underCount_ || !overCount_ || (*underCount_ > 0 && under == Under::follows)) return;
  auto steps = std::make_unique<Steps>();
  steps->root = doc.root.get();
  steps->selection = selection;
  steps->cull = cull_;
  std::unordered_set<std::string> selected(selection.begin(), selection.end());
  steps->renderer = std::make_unique<SvgRenderer>(doc, doc.activeMap(), std::move(selected), options);
  steps->objects = movingObjects(doc, findObjects(doc, selection), steps->people);
  for (const XmlElement* e : steps->objects) addSubtree(e, steps->inside);
  // The object groups lie between the canvas's markup under and over the drawing.
  const std::vector<MarkupItem>& drawnGroups = world_.elements();
  for (std::size_t i = *underCount_; i + *overCount_ < drawnGroups.size(); ++i) steps->item.emplace(drawnGroups[i].key, i);
  steps_ = std::move(steps);
}

bool DrawingView::drawStep(const GenogramDocument& doc, const XmlJournal& changes,
                           const std::vector<std::string>& selection, Host& host) {
  if (steps_ && steps_->renderer && steps_->root == doc.root.get() && steps_->selection == selection &&
      patchStep(changes, host))
    return true;
  steps_.reset();
  stepsGaveUp_ = true;
  return false;
}

void DrawingView::endSteps() {
  steps_.reset();
  stepsGaveUp_ = false;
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
  const std::vector<MarkupItem>& drawnGroups = world_.elements();
  std::vector<std::pair<std::size_t, std::string>> redrawn;
  for (const XmlElement* object : steps.objects) {
    const std::string key = steps.renderer->idOf(object);
    std::string markup = steps.renderer->objectMarkup(*object);
    auto at = steps.item.find(key);
    // Drawn before and not now, or the other way round (culled, on another map): drawn whole.
    if ((at == steps.item.end()) != markup.empty()) return false;
    if (markup.empty()) continue;
    const std::optional<std::vector<MarkupItem>> groups = topLevelElements(markup);
    if (!groups || groups->size() != 1 || (*groups)[0].key != drawnGroups[at->second].key) return false;
    if (markup != drawnGroups[at->second].markup) redrawn.emplace_back(at->second, std::move(markup));
  }
  // The handles go at the first step; the object groups before them keep their places.
  world_.removeLast(*overCount_, host);
  overCount_ = 0;
  world_.replaceElements(std::move(redrawn), host);
  drawn_.reset();  // the page now holds a step's drawing
  return true;
}

namespace {

// The span of the one element written from `begin` to the end of the markup, keyed by its
// opening tag's data-id; nothing without one.
std::optional<PatchedRegion::Span> elementSpan(std::string_view markup, std::size_t begin) {
  const std::string_view element = markup.substr(begin);
  const std::optional<std::string_view> key = dataId(element.substr(0, element.find('>')));
  if (!key) return std::nullopt;
  const std::size_t keyBegin = begin + static_cast<std::size_t>(key->data() - element.data());
  return PatchedRegion::Span{begin, markup.size(), keyBegin, keyBegin + key->size()};
}

// Adds the top-level elements of markup written at `offset` (the canvas's own markup) to the
// spans, and tells how many there are; nothing when the markup is not a run of elements.
std::optional<std::size_t> addSpans(std::string_view markup, std::size_t offset, std::vector<PatchedRegion::Span>& spans) {
  if (markup.empty()) return 0;
  const std::optional<std::vector<MarkupItem>> items = topLevelElements(markup);
  if (!items) return std::nullopt;
  for (const MarkupItem& item : *items) {
    const std::size_t begin = offset + static_cast<std::size_t>(item.markup.data() - markup.data());
    const std::size_t keyBegin = offset + static_cast<std::size_t>(item.key.data() - markup.data());
    spans.push_back({begin, begin + item.markup.size(), keyBegin, keyBegin + item.key.size()});
  }
  return items->size();
}

}  // namespace

std::optional<std::unordered_set<const XmlElement*>> DrawingView::reusable(
    const GenogramDocument& doc, const std::unordered_set<std::string>& selected, RenderOptions& options,
    std::optional<DrawingRect> visible, const std::string& under, const DocumentSession* session) const {
  if (!drawn_ || !session || &doc != &session->document() || drawn_->under != under) return std::nullopt;
  // The drawn part stays while it covers the view.
  if (visible.has_value() != cull_.has_value()) return std::nullopt;
  if (visible && cull_ && !needsDrawing(visible, options.smallestText)) options.cullTo = cull_;
  if (!drawSame(drawn_->options, options) || drawn_->map != doc.activeMap() || drawn_->today != todayKey())
    return std::nullopt;
  const std::optional<std::vector<const XmlJournal*>> changes = session->journalsSince(drawn_->moment);
  if (!changes) return std::nullopt;
  // Objects selected before or now and not both look different.
  std::vector<const XmlElement*> reselected;
  for (const auto* keys : {&drawn_->selection, &selected})
    for (const std::string& key : *keys)
      if (!(keys == &selected ? drawn_->selection : selected).count(key))
        reselected.push_back(findObject(doc, key).object);
  return objectsToRedraw(doc, *changes, drawn_->moment.stamp, reselected);
}

void DrawingView::draw(const GenogramDocument& doc, const std::vector<std::string>& selection, RenderOptions options,
                       std::optional<DrawingRect> visible, Host& host, std::string under, const Overlay& over,
                       const DocumentSession* session) {
  steps_.reset();
  if (visible) options.cullTo = drawnAround(*visible);
  std::unordered_set<std::string> selected(selection.begin(), selection.end());
  const std::optional<std::unordered_set<const XmlElement*>> redrawn =
      reusable(doc, selected, options, visible, under, session);
  SvgRenderer renderer(doc, doc.activeMap(), selected, options);

  // The markup is written into the renderer's buffer: the canvas's markup under the drawing, each
  // object drawn again or as the page holds it, then the markup over the drawing.
  std::vector<PatchedRegion::Span> spans;
  std::unordered_map<const XmlElement*, std::size_t> items;
  std::string& markup = renderer.out;
  markup = under;
  underCount_ = addSpans(under, 0, spans);
  bool spansKnown = underCount_.has_value();
  const std::size_t drawingBegin = markup.size();
  TextSizes texts = redrawn ? texts_ : TextSizes{};
  // The markup the page holds for an object that need not be drawn again.
  auto kept = [&](const XmlElement* element) -> std::optional<std::string_view> {
    if (!redrawn || redrawn->count(element)) return std::nullopt;
    const auto held = drawn_->items.find(element);
    if (held == drawn_->items.end()) return std::nullopt;
    return world_.elements()[held->second].markup;
  };
  for (const DrawnObject& object : renderer.drawOrder()) {
    const std::size_t begin = markup.size();
    if (const std::optional<std::string_view> held = kept(object.element)) markup += *held;
    else renderer.draw(object);
    if (markup.size() == begin || !spansKnown) continue;
    const std::optional<PatchedRegion::Span> span = elementSpan(markup, begin);
    spansKnown = span.has_value();
    if (!spansKnown) continue;
    items.emplace(object.element, spans.size());
    spans.push_back(*span);
  }
  texts.add(renderer.textSizes());
  const std::string added = over ? over(std::string_view(markup).substr(drawingBegin)) : std::string();
  overCount_ = addSpans(added, markup.size(), spans);
  spansKnown = spansKnown && overCount_.has_value();
  markup += added;

  std::string shown = std::move(markup);
  const bool replaced = spansKnown ? world_.show(std::move(shown), spans, host) : world_.show(std::move(shown), host);
  if (replaced) liveStroke_ = false;
  cull_ = options.cullTo;
  texts_ = texts;
  if (!spansKnown || !session || &doc != &session->document()) {
    drawn_.reset();
    return;
  }
  options.pictures = nullptr;
  drawn_ = Drawn{session->moment(), doc.activeMap(), renderer.today(), std::move(under), std::move(selected),
                 std::move(options), std::move(items)};
}

bool DrawingView::needsDrawing(std::optional<DrawingRect> visible, double smallestText) const {
  if (texts_.differ(smallestText)) return true;
  if (!visible) return cull_.has_value();  // drawn culled, now the view is unknown: draw it whole
  if (!cull_) return false;                // drawn whole
  const DrawingRect& drawnPart = *cull_;
  const bool inside = visible->left >= drawnPart.left && visible->right <= drawnPart.right &&
                      visible->top >= drawnPart.top && visible->bottom <= drawnPart.bottom;
  const bool oversized = (drawnPart.right - drawnPart.left) > kOversizeFactor * (visible->right - visible->left);
  return !inside || oversized;
}

void DrawingView::fade(std::string_view key, Host& host) {
  // The paths inherit fill and stroke opacities from the group. An opacity of the group itself
  // would make it a compositing effect of its own in the page, which made the frames of an
  // erasing drag miss their time about three times as often in Chromium.
  for (std::string_view name : {"fill-opacity", "stroke-opacity"}) world_.setElementAttribute(key, name, "0.15", host);
  drawn_.reset();  // the faded group is not the object's drawing
}

void DrawingView::showLiveStroke(std::string_view pathData, std::string_view colour, Host& host) {
  if (liveStroke_) {
    host.setAttr("inkLive", "d", pathData);
    return;
  }
  std::string path = "<path id=\"inkLive\" class=\"ink-live\" fill=\"";
  appendEscaped(path, colour);
  path += "\" d=\"";
  path += pathData;
  path += "\"/>";
  host.patchHtml(world_.id(), {HtmlPatch{HtmlPatch::Kind::insert, world_.elements().size(), path}});
  liveStroke_ = true;
}

void DrawingView::removeLiveStroke(Host& host) {
  if (!liveStroke_) return;
  host.patchHtml(world_.id(), {HtmlPatch{HtmlPatch::Kind::remove, world_.elements().size(), {}}});
  liveStroke_ = false;
}

}  // namespace rw::ui
