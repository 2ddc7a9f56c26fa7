// Commands on linked photos and the people's pictures.
#include "model/pictures.h"
#include "ui/app.h"
#include "ui/command.h"
#include "ui/photo_flows.h"

namespace rw::ui {

namespace {

// Differs from noSinglePerson only by the message, shown for addPhoto, while removePhoto is
// refused silently.
std::optional<Refusal> noSinglePersonSaySo(const App& app, std::string_view) {
  if (!app.singleSelected("Individual")) return Refusal{"Select a person first."};
  return std::nullopt;
}

std::optional<Refusal> noSinglePerson(const App& app, std::string_view) {
  if (!app.singleSelected("Individual")) return Refusal{};
  return std::nullopt;
}

void togglePictureMode(App& app, std::string_view) {
  bool& on = app.preferences().pictureMode;
  // The toast appears only when the mode is turned on and no photo folder is linked; turning it
  // off is silent.
  on = !on;
  if (on && photoLinks().size() == 0) app.toast("Link the photo folder (File menu) to see photos.");
}

// addPhoto only asks the host to click its "photoFile" element; the refusal makes sure one person
// is selected first.
constexpr Command kCommands[] = {
    {.id = "linkPhotos", .label = "Link Photo Folder\xE2\x80\xA6", .icon = "photo",
     .action = [](App& app, std::string_view) { choosePhotosToLink(app); }},
    {.id = "addPhoto", .label = "New Picture\xE2\x80\xA6", .icon = "photo", .refusal = noSinglePersonSaySo,
     .action = [](App& app, std::string_view) { app.host().click("photoFile"); }},
    // The person keeps the list of pictures and the Picture objects; only the primary mark goes.
    {.id = "removePhoto", .label = "Remove Photo", .touches = Touches::document, .refusal = noSinglePerson,
     .action = [](App& app, std::string_view) {
       // Only the primary picture mark is removed, from the single selected person.
       if (XmlElement* person = app.singleSelected("Individual")) removePrimaryPicture(*person);
     }},
    {.id = "pictureMode", .label = "Picture Mode", .touches = Touches::preferences, .action = togglePictureMode,
     .checked = [](const App& app, std::string_view) { return app.preferences().pictureMode; }},
};

}  // namespace

std::span<const Command> pictureCommands() { return kCommands; }

}  // namespace rw::ui
