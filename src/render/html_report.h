#pragma once

// The printable HTML report of a whole document: every GenoMap as an embedded picture, then the
// tables of people, couples and relationships with links between people. The page is one
// self-contained file: it carries no script, and its content-security policy forbids every source
// but embedded data images and inline style, so opening it loads nothing.

#include <map>
#include <span>
#include <string>
#include <string_view>

#include "model/document.h"
#include "render/renderer.h"

namespace rw {

// The report's wording: a phrase key and its English default.
struct ReportPhrase {
  std::string_view key;
  std::string_view wording;
};

// Every phrase of the report, in the order the Phrase Editor lists them.
std::span<const ReportPhrase> reportPhrases();

// User wording by phrase key (the `phrases` preference).
using UserPhrases = std::map<std::string, std::string>;

// The user's phrase for the key when it is not empty, else the default; a key without a default
// gives the key itself.
std::string reportPhrase(std::string_view key, const UserPhrases& userPhrases);

// The report of the document under the title (the document's base name), the maps drawn with the
// options, time-stamped with the given text. Never fails on odd documents: links to objects that
// do not exist are written as plain text.
std::string htmlReport(const GenogramDocument& doc, std::string_view title, const RenderOptions& options,
                       const UserPhrases& userPhrases, std::string_view timeStamp);
// The same, time-stamped now, as the platform's local time service writes it.
std::string htmlReport(const GenogramDocument& doc, std::string_view title, const RenderOptions& options,
                       const UserPhrases& userPhrases);

// The picture with its opening svg tag's width and height attributes (and the blank before each)
// left out, so that it scales to the page; appended to `out`, or given as a new text.
void appendWithoutPictureSize(std::string& out, std::string_view svg);
std::string withoutPictureSize(std::string_view svg);

}  // namespace rw
