// The drawing of one person: its symbol in the notation in effect, the marks on and around it,
// its texts and its hit areas, as one group of class "obj ind".
#include <algorithm>
#include <cmath>

#include "layout/metrics.h"
#include "model/values.h"
#include "model/vocabulary.h"
#include "render/renderer.h"

namespace rw {

namespace {

// Draws one person as an SVG group of class "obj ind" ("obj ind sel" when selected).
// SvgRenderer::individual finds the person's layout record and hands it to PersonDrawing. Its
// constructor reads gender, death cause, display flags, medical symbol and colours once. draw()
// then appends each mark to the renderer's output in a fixed painting order, so later marks lie on
// top of earlier ones. drawSymbol stores the clip URL that the picture, quadrants, half lines and
// hatching use. personKind chooses the shape, and appendShape writes it as an open element that
// each caller finishes with its own attributes.
bool contains(std::string_view s, char c) { return s.find(c) != std::string_view::npos; }

// These three causes count as pregnancy losses: they choose the shape in personKind, turn the
// symbol red in McGoldrick, suppress the age and identity marks, and give the NSGC tags SAB, TOP
// and ECT.
bool isLoss(std::string_view cause) {
  return cause == "Miscarriage" || cause == "Abortion" || cause == "EctopicPregnancy";
}

// The first units of a UTF-8 text, at most limit UTF-16 units (a character is never split).
std::string_view firstUnits(std::string_view s, std::size_t limit) {
  // Counts UTF-16 units: a 4-byte UTF-8 sequence is a surrogate pair (2 units) and every shorter
  // one is 1. For example "a😀b" with limit 2 keeps only "a", because "a" uses 1 unit and the emoji
  // would bring the count to 3.
  std::size_t units = 0, i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the sequence length: below 0x80 one byte, below 0xE0 two, below 0xF0
    // three, otherwise four.
    std::size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    if (c >= 0x80 && c < 0xC0) length = 1;  // stray continuation byte: one unit
    const std::size_t characterUnits = length == 4 ? 2 : 1;
    if (units + characterUnits > limit) break;
    units += characterUnits;
    // The clamp stops a sequence cut short at the end of the text from running the index past the
    // size.
    i = std::min(s.size(), i + length);
  }
  return s.substr(0, i);
}

// Font size of the age inside a symbol, by size number.
int ageFontSize(int sizeNumber) {
  // Size numbers not listed, including the common ones, get 8; the smallest sizes 3 and 5 get 6.
  switch (sizeNumber) {
    case 3:
    case 5: return 6;
    case 9: return 11;
    case 11: return 16;
    case 12: return 22;
    case 13: return 32;
    case 14: return 48;
    default: return 8;
  }
}

// McGoldrick fill masks that mean a red-and-black (substance and mental illness) split.
bool isRedBlackMask(int mask) { return mask == 4 || mask == 5 || mask == 12 || mask == 13; }

// Sexual orientations drawn as a triangle inside the symbol.
bool hasOrientationMark(std::string_view orientation) {
  // "Intersex" draws the triangle here but gets no text in drawTagLine.
  return orientation == "Homosexual" || orientation == "Bisexual" || orientation == "Queer" ||
         orientation == "Asexual" || orientation == "Pansexual" || orientation == "Intersex";
}

}  // namespace

// What one person's drawing reads from the person, the person it stands for and the document,
// read once; and the steps that draw it, in drawing order.
class PersonDrawing {
 public:
  PersonDrawing(SvgRenderer& renderer, const XmlElement& person, const IndRecord& record);
  void draw();

 private:
  void drawSelectionFrame();
  void drawIndexBackground();
  void drawSymbol();
  bool drawPicture();
  void drawFillQuadrants();
  void drawHalfLines();
  void drawGenderIdentityMarks();
  void drawCarrierHatching();
  void drawUnknownSymbol();
  void drawIndexMark();
  void drawDeathMark();
  void drawAdoptionBrackets();
  void drawAge();
  void drawStatusCircle();
  void drawPregnancyMark();
  // Gives whether a tag line was drawn (the name block moves down under it).
  bool drawTagLine();
  void drawAnnotation();
  void drawLifeYears();
  void drawHitArea();
  void drawNameBlock(bool belowTagLine);

  SvgRenderer& renderer_;
  // Every step appends its markup to this renderer-owned string.
  std::string& out_;
  const XmlElement& person_;
  const XmlElement* real_;  // the person a hyperlink stands for, or the person itself
  const Notation notation_;
  const bool nsgc_, mcgoldrick_, genopro_;
  const double x_, y_, half_;  // drawing centre and half-size
  const int size_;             // size number
  const PersonKind kind_;
  // False only for PersonKind::unknown; draw() then shows a question mark instead of drawSymbol,
  // and drawIndexMark skips the second outline.
  const bool hasShape_;
  const std::string id_;
  const bool selected_;

  std::string gender_, cause_, sexAtBirth_, orientation_;
  bool dead_ = false, loss_ = false, pregnancy_ = false, indexPerson_ = false;
  // Views of the Display/Flags Enable and Display/Medical Symbol attributes. Flag letters: 'p'
  // pregnancy, 'b' index person, 'V' and 'H' half lines.
  std::string_view flags_, medical_;
  const XmlElement* genderColours_ = nullptr;  // the person's Display/Colors/Gender
  const XmlElement* labelColours_ = nullptr;   // the person's Display/Colors/Label
  std::string_view symbolColour_, fillColour_, topTextColour_, nameColour_;
  double strokeWidth_ = 1;
  int fontKey_ = 0;
  // Set only by drawSymbol; it stays empty for a person drawn with the question mark.
  std::string clipUrl_;
};

// Initialisers run in declaration order, so notation_ is set before nsgc_, mcgoldrick_ and
// genopro_ read it, and id_ before selected_. Reordering the member declarations would break this.
PersonDrawing::PersonDrawing(SvgRenderer& renderer, const XmlElement& person, const IndRecord& record)
    : renderer_(renderer),
      out_(renderer.out),
      person_(person),
      real_(renderer.real(&person)),
      notation_(renderer.notation_),
      nsgc_(notation_ == Notation::nsgc),
      mcgoldrick_(notation_ == Notation::mcgoldrick),
      genopro_(notation_ == Notation::genopro),
      x_(record.x),
      y_(record.y),
      half_(record.h),
      size_(record.size),
      kind_(record.kind),
      hasShape_(record.kind != PersonKind::unknown),
      id_(renderer.idOf(&person)),
      selected_(renderer.selected(id_)) {
  gender_ = renderer.gender(&person);
  cause_ = pathText(real_, "Death/Cause");
  // Counts as dead when IsDead is "Y" or any Death element is present, even one without a date.
  dead_ = pathText(real_, "IsDead") == "Y" || firstChild(real_, "Death") != nullptr;
  loss_ = isLoss(cause_);
  flags_ = attrOf(getPath(&person, "Display/Flags"), "Enable");
  pregnancy_ = contains(flags_, 'p');
  indexPerson_ = contains(flags_, 'b');
  sexAtBirth_ = pathText(real_, "SexAssignedAtBirth");
  orientation_ = pathText(real_, "SexualOrientation");
  medical_ = attrOf(getPath(&person, "Display/Medical"), "Symbol");

  genderColours_ = getPath(&person, "Display/Colors/Gender");
  labelColours_ = getPath(&person, "Display/Colors/Label");
  const XmlElement* documentGender = renderer.docGender_;
  const XmlElement* documentLabel = renderer.docLabel_;
  // Each colour falls back from the person's setting to the document's, then to a default. The
  // symbol default is red in McGoldrick for a pregnancy or loss, and black otherwise.
  symbolColour_ = colorOr(attrOf(genderColours_, "Symbol"),
                          colorOr(attrOf(documentGender, "Symbol"),
                                  mcgoldrick_ && (pregnancy_ || loss_) ? "#FF0000" : "#000000"));
  // A dot (a miscarriage outside NSGC) and an NSGC affected person are filled solid with the
  // symbol colour, ignoring any fill setting.
  fillColour_ = (kind_ == PersonKind::dot || (nsgc_ && medical_ == "Affected"))
                    ? symbolColour_
                    : colorOr(attrOf(genderColours_, "Fill"), colorOr(attrOf(documentGender, "Fill"), "#FFFFFF"));
  strokeWidth_ = strokeWidth(size_, notation_);
  topTextColour_ = colorOr(attrOf(labelColours_, "Top"), colorOr(attrOf(documentLabel, "Top"), "#000000"));
  nameColour_ = colorOr(attrOf(labelColours_, "Bottom"), colorOr(attrOf(documentLabel, "Bottom"), "#000000"));
  fontKey_ = fontKeyFor(size_);
}

// The order of calls is the painting order. The hit area comes after every visible mark of the
// symbol, and the name block comes last because it needs the tag line's result to place itself.
void PersonDrawing::draw() {
  MarkupWriter w(out_);
  w.open("g").raw("class", selected_ ? "obj ind sel" : "obj ind").text("data-id", id_).content();
  drawSelectionFrame();
  drawIndexBackground();
  if (hasShape_) drawSymbol();
  else drawUnknownSymbol();
  drawIndexMark();
  drawDeathMark();
  drawAdoptionBrackets();
  drawAge();
  drawStatusCircle();
  drawPregnancyMark();
  const bool tagLine = drawTagLine();
  drawAnnotation();
  drawLifeYears();
  drawHitArea();
  drawNameBlock(tagLine);
  w.close("g");
}

void PersonDrawing::drawSelectionFrame() {
  if (!selected_) return;
  // The layout rectangle holds offsets from the person's centre, so they are added to x_ and y_.
  const IntRect occupied = layoutRect(renderer_.doc_, &person_);
  MarkupWriter(out_).open("rect").raw("class", "selbox").num("x", x_ + occupied.left).num("y", y_ + occupied.top)
      .num("width", occupied.right - occupied.left).num("height", occupied.bottom - occupied.top).end();
}

// The GenoPro notation marks the index person with a framed background behind its symbol.
void PersonDrawing::drawIndexBackground() {
  if (!(genopro_ && indexPerson_)) return;
  const IntRect occupied = layoutRect(renderer_.doc_, &person_);
  const XmlElement* personBorder = getPath(&person_, "Display/Colors/Border");
  const XmlElement* documentBorder = renderer_.docBorder_;
  const std::string personFill = pathText(personBorder, "Fill"), documentFill = pathText(documentBorder, "Fill");
  // Inset by 4 on each side, hence the 8 taken from the width and height. The defaults are a pale
  // yellow fill and a navy outline.
  MarkupWriter(out_).open("rect").num("x", x_ + occupied.left + 4).num("y", y_ + occupied.top + 4)
      .num("width", occupied.right - occupied.left - 8).num("height", occupied.bottom - occupied.top - 8)
      .text("fill", colorOr(personFill, colorOr(documentFill, "#FFFF80")))
      .text("stroke", colorOr(attrOf(personBorder, "Outline"), colorOr(attrOf(documentBorder, "Outline"), "#000080")))
      .num("stroke-width", strokeWidth_).end();
}

// The symbol: its clip path, fill, picture or fill quadrants, half lines, outline, gender
// identity marks and carrier hatching.
void PersonDrawing::drawSymbol() {
  MarkupWriter w(out_);
  // The clip id is built from the ID attribute. It is escaped into clipUrl_ because later steps
  // write that URL raw.
  const std::string clip = "c_" + std::string(person_.attr("ID"));
  clipUrl_ = "url(#";
  appendEscaped(clipUrl_, clip);
  clipUrl_ += ")";
  w.open("clipPath").text("id", clip).content();
  // appendShape leaves the element open; the following end() closes it inside the clip path.
  renderer_.appendShape(kind_, x_, y_, half_);
  w.end();
  w.close("clipPath");
  // The shape is drawn twice more: filled without a stroke here, and outlined last, so the
  // picture, quadrants and half lines lie between fill and outline.
  renderer_.appendShape(kind_, x_, y_, half_);
  w.text("fill", fillColour_).raw("stroke", "none").end();
  if (!drawPicture()) drawFillQuadrants();
  drawHalfLines();
  renderer_.appendShape(kind_, x_, y_, half_);
  w.raw("fill", "none").text("stroke", symbolColour_).num("stroke-width", strokeWidth_).end();
  drawGenderIdentityMarks();
  drawCarrierHatching();
}

// In picture mode, the person's primary picture fills the symbol; gives whether it was drawn.
bool PersonDrawing::drawPicture() {
  // NSGC never shows pictures, so it always falls back to the fill quadrants.
  if (!renderer_.opts_.pictureMode || nsgc_) return false;
  std::optional<std::string> reference = renderer_.picUrl(attrOf(firstChild(real_, "Pictures"), "Primary"));
  if (!reference) return false;
  // "slice" scales the picture to cover the whole square, and the clip path trims it to the shape.
  MarkupWriter(out_).open("image").text("href", *reference).num("x", x_ - half_).num("y", y_ - half_)
      .num("width", 2 * half_).num("height", 2 * half_).raw("preserveAspectRatio", "xMidYMid slice")
      .raw("clip-path", clipUrl_).end();
  return true;
}

// The quadrants of the fill mask in their colours, with diagonal hatching of the lower ones and,
// in the McGoldrick notation, the dividing lines of the red-and-black masks.
void PersonDrawing::drawFillQuadrants() {
  const XmlElement* personFill = firstChild(genderColours_, "Fill");
  double maskValue = 0;
  // The mask is the leading integer of the person's Fill Mask. No Fill element, an unreadable
  // value, a negative value or one of 1e9 or more all give 0, which draws nothing.
  const int mask = personFill && readLeadingInt(personFill->attr("Mask"), maskValue) && maskValue >= 0 && maskValue < 1e9
                       ? static_cast<int>(maskValue)
                       : 0;
  if (mask == 0) return;
  MarkupWriter w(out_);
  const XmlElement* documentFill = firstChild(renderer_.docGender_, "Fill");
  const double x = x_, y = y_, half = half_;
  struct Quadrant {
    int bit;
    const char* row;
    const char* side;
    double left, top;
  };
  const Quadrant quadrants[4] = {{1, "Top", "Left", x - half, y - half},
                                 {2, "Top", "Right", x, y - half},
                                 {4, "Bottom", "Left", x - half, y},
                                 {8, "Bottom", "Right", x, y}};
  const bool redBlack = mcgoldrick_ && isRedBlackMask(mask);
  for (const Quadrant& quadrant : quadrants) {
    if (!(mask & quadrant.bit)) continue;
    // Each quadrant's colour is the Side attribute of the Row child (for example Fill/Top Left),
    // taken from the person, then the document, then red.
    std::string_view colour = colorOr(attrOf(firstChild(personFill, quadrant.row), quadrant.side),
                                      colorOr(attrOf(firstChild(documentFill, quadrant.row), quadrant.side), "#FF0000"));
    // In a McGoldrick red-and-black mask, a quadrant set to black is drawn red; the dividing lines
    // below mark the split.
    if (redBlack && colour == "#000000") colour = "#FF0000";
    w.open("rect").raw("clip-path", clipUrl_).num("x", quadrant.left).num("y", quadrant.top).num("width", half)
        .num("height", half).text("fill", colour).end();
  }
  // personFill cannot be null here, because a non-zero mask requires it.
  if (personFill->attr("Pattern") == "Diagonal" && firstChild(personFill, "Bottom")) {
    const double step = std::max(2.0, half / 3);
    for (const Quadrant& quadrant : quadrants) {
      // Only the lower quadrants (bits 4 and 8) that are set in the mask get hatching.
      if (quadrant.bit < 4 || !(mask & quadrant.bit)) continue;
      for (double offset = -half; offset < half; offset += step) {
        // The from and to values clip each line of slope one to its quadrant square. With half 9
        // and offset 0 the line runs from (left, top+9) to (left+9, top), which is the square's
        // diagonal. With offset 3 it runs from (left, top+6) to (left+6, top).
        const double from = std::max(0.0, -offset), to = std::min(half, half - offset);
        PathWriter d;
        d.M(quadrant.left + from, quadrant.top + half - from - offset).L(quadrant.left + to, quadrant.top + half - to - offset);
        w.open("path").raw("clip-path", clipUrl_).raw("d", d.str()).text("stroke", symbolColour_)
            .raw("stroke-width", "0.7").raw("fill", "none").end();
      }
    }
  }
  if (redBlack) {
    PathWriter d;
    // Mask 4 traces the bottom-left quadrant's inner edges, 5 a full vertical line, 12 a full
    // horizontal line, and 13 the top-right quadrant's inner edges.
    if (mask == 4) d.M(x, y).V(y + half).M(x - half, y).H(x);
    if (mask == 5) d.M(x, y - half).V(y + half);
    if (mask == 12) d.M(x - half, y).H(x + half);
    if (mask == 13) d.M(x, y - half).V(y).H(x + half);
    w.open("path").raw("clip-path", clipUrl_).raw("d", d.str()).text("stroke", symbolColour_).end();
  }
}

// The display flags V and H split the symbol with a vertical or horizontal line.
void PersonDrawing::drawHalfLines() {
  MarkupWriter w(out_);
  // Both flags may be set, which gives a cross. Each line is clipped to the shape.
  if (contains(flags_, 'V')) {
    PathWriter d;
    d.M(x_, y_ - half_).V(y_ + half_);
    w.open("path").raw("clip-path", clipUrl_).raw("d", d.str()).text("stroke", symbolColour_)
        .num("stroke-width", strokeWidth_).end();
  }
  if (contains(flags_, 'H')) {
    PathWriter d;
    d.M(x_ - half_, y_).H(x_ + half_);
    w.open("path").raw("clip-path", clipUrl_).raw("d", d.str()).text("stroke", symbolColour_)
        .num("stroke-width", strokeWidth_).end();
  }
}

// A sex assigned at birth other than the gender shows as the other shape inside the symbol; a
// sexual orientation as a triangle.
void PersonDrawing::drawGenderIdentityMarks() {
  // Skipped in NSGC and for losses and pregnancies. In NSGC the same facts appear as tag-line
  // text.
  if (nsgc_ || loss_ || pregnancy_) return;
  MarkupWriter w(out_);
  // A circle at 0.8 of the half-size sits inside a male square, and a square 1.3 half-sizes wide
  // sits inside a female circle.
  if (gender_ == "M" && sexAtBirth_ == "Female")
    w.open("circle").num("cx", x_).num("cy", y_).num("r", 0.8 * half_).raw("fill", "none").text("stroke", symbolColour_).end();
  else if (gender_ == "F" && sexAtBirth_ == "Male")
    w.open("rect").num("x", x_ - 0.65 * half_).num("y", y_ - 0.65 * half_).num("width", 1.3 * half_)
        .num("height", 1.3 * half_).raw("fill", "none").text("stroke", symbolColour_).end();
  if (hasOrientationMark(orientation_)) {
    PathWriter d;
    // A downward-pointing triangle: a top edge from -0.7 to +0.7 half-sizes, closing at an apex
    // below the centre.
    d.M(x_ - 0.7 * half_, y_ - 0.65 * half_).H(x_ + 0.7 * half_).L(x_, y_ + 0.7 * half_).Z();
    w.open("path").raw("d", d.str()).raw("fill", "none")
        .text("stroke", mcgoldrick_ ? std::string_view("#FF0000") : symbolColour_).end();
  }
}

// NSGC carriers: hatching across the symbol.
void PersonDrawing::drawCarrierHatching() {
  if (!(nsgc_ && medical_ == "Carrier")) return;
  MarkupWriter w(out_);
  const double step = std::max(2.0, half_ / 3);
  // Each line runs from the left edge to the centre line at slope one, so only the left half is
  // hatched. With half 9, offsets from -27 to 6 in steps of 3 cover it, and the clip trims the
  // lines to the shape.
  for (double offset = -3 * half_; offset < half_; offset += step) {
    PathWriter d;
    d.M(x_ - half_, y_ + offset).L(x_, y_ + offset + half_);
    w.open("path").raw("clip-path", clipUrl_).raw("d", d.str()).text("stroke", symbolColour_)
        .raw("stroke-width", "1").raw("fill", "none").end();
  }
}

// A person without a shape in this notation shows as a question mark.
void PersonDrawing::drawUnknownSymbol() {
  // The question mark is four font keys larger and is lowered by half its ascent so that it sits
  // centred on the person's centre.
  renderer_.text(x_, y_ + SvgRenderer::asc(fontKey_ + 4) / 2, "?", fontKey_ + 4, symbolColour_, "middle");
}

// The index person outside the GenoPro notation: an arrow (NSGC, with "P" when affected) or a
// second outline.
void PersonDrawing::drawIndexMark() {
  if (!indexPerson_ || genopro_) return;
  if (nsgc_) {
    // The arrow runs from 12 units below and left of the symbol's lower-left corner to 1 unit
    // short of that corner.
    const Point head[2] = {{x_ - half_ - 12, y_ + half_ + 12}, {x_ - half_ - 1, y_ + half_ + 1}};
    appendArrowHead(out_, head, symbolColour_);
    if (medical_ == "Affected") renderer_.text(x_ - half_ - 12, y_ + half_ + 10, "P", 8, symbolColour_, "end");
  } else if (hasShape_) {
    // The second outline is 4 units larger than the symbol and always 1 wide.
    renderer_.appendShape(kind_, x_, y_, half_ + 4);
    MarkupWriter(out_).raw("fill", "none").text("stroke", symbolColour_).raw("stroke-width", "1").end();
  }
}

// A diagonal (NSGC, the diagonal option, terminations, ectopic pregnancies) or a cross over the
// symbol of the deceased.
void PersonDrawing::drawDeathMark() {
  // Both kinds of mark reach half a half-size beyond each corner. With half 10 the diagonal runs
  // from (x-15, y+15) to (x+15, y-15).
  const double x = x_, y = y_, half = half_, beyond = half_ / 2;  // the mark reaches beyond the symbol
  const double width = std::max(1.0, strokeWidth_ / 2);
  const bool diagonalOption = renderer_.opts_.medical && renderer_.opts_.medical->diagonal;
  const bool diedAfterBirth = dead_ && !loss_ && !pregnancy_;
  PathWriter d;
  // The diagonal is drawn for a death after birth under NSGC or the diagonal option, for an NSGC
  // abortion, and for any ectopic pregnancy. Any other death after birth gets the cross, and every
  // remaining person gets no mark.
  if ((diedAfterBirth && (nsgc_ || diagonalOption)) || (nsgc_ && cause_ == "Abortion") || cause_ == "EctopicPregnancy")
    d.M(x - half - beyond, y + half + beyond).L(x + half + beyond, y - half - beyond);
  else if (diedAfterBirth)
    d.M(x - half - beyond, y - half - beyond).L(x + half + beyond, y + half + beyond)
        .M(x + half + beyond, y - half - beyond).L(x - half - beyond, y + half + beyond);
  else
    return;
  MarkupWriter(out_).open("path").raw("d", d.str()).text("stroke", symbolColour_).num("stroke-width", width).end();
}

void PersonDrawing::drawAdoptionBrackets() {
  const bool bracketsShown = nsgc_ || (renderer_.opts_.medical && renderer_.opts_.medical->brackets);
  // Brackets appear only for IDs in the renderer's adopted set, and only under NSGC or the
  // brackets option.
  if (!bracketsShown || !renderer_.adopted_.count(person_.attr("ID"))) return;
  // With half 10: reach is 15 and arm is 5, so the left bracket runs from (x-10, y-15) left to
  // x-15, down to y+15, and back to x-10.
  const double reach = half_ + 5, arm = half_ / 2;
  PathWriter d;
  d.M(x_ - reach + arm, y_ - reach).H(x_ - reach).V(y_ + reach).H(x_ - reach + arm);
  d.M(x_ + reach - arm, y_ - reach).H(x_ + reach).V(y_ + reach).H(x_ + reach - arm);
  MarkupWriter(out_).open("path").raw("d", d.str()).raw("fill", "none").text("stroke", symbolColour_)
      .num("stroke-width", std::max(1.0, strokeWidth_ / 2)).end();
}

// The age inside the symbol, when nothing else is drawn there.
void PersonDrawing::drawAge() {
  // The age is left out whenever a medical symbol, pregnancy or loss could occupy the symbol's
  // inside.
  if (!hasShape_ || !medical_.empty() || pregnancy_ || loss_) return;
  // Outside NSGC, any orientation or sex at birth also suppresses the age, since those may draw
  // marks inside the shape.
  if (!nsgc_ && !(orientation_.empty() && sexAtBirth_.empty())) return;
  const std::string age =
      ageText(pathText(real_, "Birth/Date"), pathText(real_, "Death/Date"), dead_, renderer_.today());
  // An empty text from ageText means there is no age to show.
  if (age.empty()) return;
  const int fontSize = ageFontSize(size_);
  // The baseline is lowered by half the ascent and raised by one unit so the digits sit centred.
  renderer_.text(x_, y_ + SvgRenderer::asc(fontSize) / 2 - 1, age, fontSize, symbolColour_, "middle");
}

// The GenoPro notation's medical status circle, written with a blank before its end.
void PersonDrawing::drawStatusCircle() {
  if (!genopro_ || medical_.empty()) return;
  // Radius is a third of the half-size. A carrier gets a hollow circle, and every other status a
  // filled one.
  MarkupWriter(out_).open("circle").num("cx", x_).num("cy", y_).num("r", half_ / 3)
      .text("fill", medical_ == "Carrier" ? std::string_view("none") : symbolColour_).text("stroke", symbolColour_)
      .raw("stroke-width", "1");
  // The element is closed by hand rather than with end(), so a possibly affected status can add a
  // dotted dash pattern before the closing "/>".
  out_.append(medical_ == "PossiblyAffected" ? " stroke-dasharray=\"1 1\"/>" : " />");
}

void PersonDrawing::drawPregnancyMark() {
  // The font size follows the half-size but is never below 6.
  if (nsgc_ && pregnancy_ && !loss_) renderer_.text(x_, y_ + half_ / 2, "P", std::max(6.0, half_), symbolColour_, "middle");
}

// Tags are gathered in a fixed order and joined with a middle dot. For example, NSGC with gender
// M, sex at birth Female and orientation Homosexual gives "AFAB · Gay". The line sits 10 units
// below the symbol's foot at size 8.
bool PersonDrawing::drawTagLine() {
  std::vector<std::string_view> tags;
  if (nsgc_ && gender_ == "N" && sexAtBirth_.empty()) tags.push_back("Nonbinary");
  if (nsgc_ && gender_ == "P") tags.push_back("Pet");
  if (nsgc_ && !sexAtBirth_.empty() &&
      (gender_ == "N" || sexAtBirth_ == "Unassigned" || (gender_ == "M" && sexAtBirth_ == "Female") ||
       (gender_ == "F" && sexAtBirth_ == "Male")))
    tags.push_back(sexAtBirth_ == "Male" ? "AMAB" : sexAtBirth_ == "Female" ? "AFAB" : "UAAB");
  if (nsgc_ && cause_ == "Stillbirth") tags.push_back("SB");
  if (nsgc_ && loss_) tags.push_back(cause_ == "Miscarriage" ? "SAB" : cause_ == "Abortion" ? "TOP" : "ECT");
  if (!nsgc_ && cause_ == "EctopicPregnancy") tags.push_back("ECT (NSGC)");
  if (orientation_ == "Homosexual")
    tags.push_back(gender_ == "M" ? "Gay" : gender_ == "F" ? "Lesbian" : "Gay / lesbian");
  else if (orientation_ == "Bisexual" || orientation_ == "Queer" || orientation_ == "Asexual" || orientation_ == "Pansexual")
    tags.push_back(orientation_);
  // The medical symbol appears as text except in GenoPro, which uses the status circle, and for
  // NSGC Affected and Carrier, which use the fill and hatching. Any other value is shown as
  // written.
  if (!medical_.empty() && !genopro_ && !(nsgc_ && (medical_ == "Affected" || medical_ == "Carrier")))
    tags.push_back(medical_ == "AffectedByHearsay" ? "Reported affected"
                   : medical_ == "PossiblyAffected" ? "Possibly affected"
                                                    : medical_);
  if (tags.empty()) return false;
  std::string joined;
  for (std::size_t i = 0; i < tags.size(); ++i) {
    if (i) joined += " \u00B7 ";
    joined += tags[i];
  }
  renderer_.text(x_, y_ + half_ + 10, joined, 8, symbolColour_, "middle");
  return true;
}

// The first 24 units of the annotation, right of the symbol's foot.
void PersonDrawing::drawAnnotation() {
  const std::string annotation = pathText(&person_, "Display/Annotations");
  // Limited to 24 UTF-16 units, never splitting a character. An empty or missing annotation draws
  // nothing.
  std::string_view shown = firstUnits(annotation, 24);
  if (!shown.empty()) renderer_.text(x_ + half_ + 4, y_ + half_, shown, 8, symbolColour_, "start");
}

// Birth and death years (or dates, by the document's tag mode) above the symbol.
void PersonDrawing::drawLifeYears() {
  const std::string& mode = renderer_.tagMode_;
  // "Nothing" hides the line. An empty mode or "YoB_YoD" reduces both dates to years, and any
  // other mode shows the dates as stored.
  if (mode == "Nothing") return;
  std::string birth = pathText(real_, "Birth/Date"), death = pathText(real_, "Death/Date");
  if (mode.empty() || mode == "YoB_YoD") {
    birth = yearOf(birth);
    death = yearOf(death);
  }
  const int key = fontKey_;
  const int height = lineHeight(key);
  // With half 10 the baseline is y + 2 - 5 - 10 - 1, less the line height beyond the ascent. The
  // truncations keep the offsets whole numbers.
  const double baseline = y_ + std::trunc(half_ / 4) - std::trunc(half_ / 2) - half_ - 1 - (height - ascent(key));
  // With both years present, the dash is centred and the years stand a quarter line height to each
  // side of it, aligned away from the dash.
  const int gap = height / 4;
  if (!birth.empty() && !death.empty()) {
    renderer_.text(x_, baseline, "-", key, topTextColour_, "middle");
    renderer_.text(x_ - gap, baseline, birth, key, topTextColour_, "end");
    renderer_.text(x_ + gap, baseline, death, key, topTextColour_, "start");
  } else if (!birth.empty()) {
    renderer_.text(x_, baseline, birth, key, topTextColour_, "middle");
  } else if (!death.empty()) {
    // A death year alone is prefixed "D. " so that it is not read as a birth year.
    renderer_.text(x_, baseline, "D. " + death, key, topTextColour_, "middle");
  }
}

void PersonDrawing::drawHitArea() {
  // Pads the symbol by half its half-size on every side, but by at least 3 units, so small symbols
  // stay easy to hit.
  const double padding = std::max(3.0, half_ / 2);
  MarkupWriter(out_).open("rect").raw("class", "hit").num("x", x_ - half_ - padding).num("y", y_ - half_ - padding)
      .num("width", 2 * (half_ + padding)).num("height", 2 * (half_ + padding)).end();
}

// The displayed name, wrapped to four half-sizes, on its background, with its own hit area.
void PersonDrawing::drawNameBlock(bool belowTagLine) {
  const int key = fontKey_;
  // The name wraps to four half-sizes of width. Its line limit is the document's display-lines
  // value masked to 0–7. A missing result draws no name at all.
  std::optional<WrapResult> name = wrapText(renderer_.displayName(&person_), key, static_cast<int>(4 * half_),
                                            renderer_.doc_.displayLines(&person_) & 7, true);
  if (!name) return;
  MarkupWriter w(out_);
  // The name starts half a half-size below the symbol. It drops 12 more when a tag line is
  // present, since that line's baseline is 10 below the foot.
  const double top = y_ + half_ + std::trunc(half_ / 2) + (belowTagLine ? 12 : 0);
  const std::string_view background = colorOr(attrOf(firstChild(labelColours_, "Fill"), "Bottom"),
                                              colorOr(attrOf(firstChild(renderer_.docLabel_, "Fill"), "Bottom"), "#FFFFFF"));
  const double lines = static_cast<double>(name->lines.size());
  const double halfWidth = (name->w + 1) / 2.0;
  // A background of "none" draws no rectangle. Otherwise the rectangle reaches one unit past the
  // text on each side.
  if (background != "none")
    w.open("rect").num("x", x_ - halfWidth - 1).num("y", top).num("width", name->w + 2).num("height", name->lineH * lines)
        .text("fill", background).end();
  const int ascentOfKey = ascent(key);
  // Each line's baseline is its line's top plus the font ascent.
  for (std::size_t line = 0; line < name->lines.size(); ++line)
    renderer_.text(x_, top + static_cast<double>(line) * name->lineH + ascentOfKey, name->lines[line], key, nameColour_,
                   "middle");
  // The name's own hit area matches the wrapped text's extent, without the background margin.
  w.open("rect").raw("class", "hit").num("x", x_ - halfWidth).num("y", top).num("width", name->w)
      .num("height", name->lineH * lines).end();
}

// ---- The renderer's person entry points ----

PersonKind SvgRenderer::personKind(const XmlElement& individual) const {
  // Losses are checked first: NSGC draws every loss as a triangle, and ectopic pregnancies are
  // triangles everywhere. Other notations draw a miscarriage as a dot and an abortion as a cross.
  // A pregnancy flag comes next, then gender. For example, gender N under GenoPro without the
  // diamond option gives unknown, which draws a question mark.
  const XmlElement* realPerson = real(&individual);
  const bool nsgc = notation_ == Notation::nsgc;
  const std::string cause = pathText(realPerson, "Death/Cause");
  if (isLoss(cause)) {
    if (nsgc || cause == "EctopicPregnancy") return PersonKind::triangle;
    return cause == "Miscarriage" ? PersonKind::dot : PersonKind::cross;
  }
  if (contains(attrOf(getPath(&individual, "Display/Flags"), "Enable"), 'p') && !nsgc) return PersonKind::triangle;
  const std::string g = gender(&individual);
  if (g == "M") return opts_.kinship ? PersonKind::triangle : PersonKind::square;
  if (g == "F") return PersonKind::circle;
  if (g == "N" && notation_ == Notation::mcgoldrick) return PersonKind::arch;
  if (g == "P" || nsgc || (opts_.medical && opts_.medical->diamond)) return PersonKind::diamond;
  return PersonKind::unknown;
}

// The shape of a kind at half-size `half` around (x, y), without closing the element, so that
// the caller can append its own attributes.
void SvgRenderer::appendShape(PersonKind kind, double x, double y, double half) {
  MarkupWriter w(out);
  // Writes one "x,y" pair followed by its separator. The last point passes '"' to close the points
  // attribute.
  auto point = [this](double px, double py, char after) {
    appendNumber(out, px), out.push_back(','), appendNumber(out, py), out.push_back(after);
  };
  switch (kind) {
    case PersonKind::triangle:
      w.open("polygon");
      out.append(" points=\"");
      point(x, y - half, ' '), point(x + half, y + half, ' '), point(x - half, y + half, '"');
      break;
    case PersonKind::square:
      w.open("rect").num("x", x - half).num("y", y - half).num("width", 2 * half).num("height", 2 * half);
      break;
    case PersonKind::circle:
    case PersonKind::dot:
      w.open("circle").num("cx", x).num("cy", y).num("r", half);
      break;
    case PersonKind::diamond:
      w.open("polygon");
      out.append(" points=\"");
      point(x, y - half, ' '), point(x + half, y, ' '), point(x, y + half, ' '), point(x - half, y, '"');
      break;
    case PersonKind::arch: {
      const double control = 0.55228475 * half;  // a quarter circle as a cubic curve
      PathWriter d;
      // An arch: a flat base, straight sides from the foot to the centre line, and a rounded top
      // made of two quarter-circle curves.
      d.M(x - half, y + half).V(y).C(x - half, y - control, x - control, y - half, x, y - half)
          .C(x + control, y - half, x + half, y - control, x + half, y).V(y + half).Z();
      w.open("path").raw("d", d.str());
      break;
    }
    case PersonKind::cross: {
      PathWriter d;
      d.M(x - half, y - half).L(x + half, y + half).M(x - half, y + half).L(x + half, y - half);
      w.open("path").raw("d", d.str());
      break;
    }
    // Nothing is opened for unknown, so callers check hasShape_ before adding attributes and
    // ending the element.
    case PersonKind::unknown:
      break;
  }
}

void SvgRenderer::individual(const XmlElement& person) {
  IndRecord rec;
  auto it = ind.find(person.attr("ID"));
  // A cached record is used only if it belongs to this very element. An entry under the same ID
  // for another element is not used.
  if (it != ind.end() && it->second.element == &person) {
    rec = it->second;
  } else {
    rec = recordOf(person);  // a person drawn outside render(), or a second element with the same ID
  }
  PersonDrawing(*this, person, rec).draw();
}

}  // namespace rw
