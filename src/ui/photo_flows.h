// Linking photos from the window: a folder or several files chosen in the shell's dialog or the
// page's hidden pickers, files dropped on the window, and one photo attached to a person. The
// photos go into the process's table (model/pictures.h); nothing about them is saved.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/pictures.h"
#include "ui/app.h"

namespace rw::ui {

// The file types offered for linking (the filter "Images").
inline constexpr std::string_view kImageFilterName = "Images";
inline constexpr std::string_view kImageExtensions[] = {"jpg", "jpeg", "png", "gif", "bmp", "webp"};

// Whether the device is a phone or tablet: it names itself Android, iPhone, iPad or iPod, or is a
// Macintosh with more than one touch point. Such devices link several files instead of a folder.
bool isPhoneOrTablet(const StartFacts& facts);

// The extension of a file name for the filter: the text after the last ".", lower-cased; a name
// without a dot is its own extension.
std::string filterExtension(std::string_view name);

// Asks for the photos to link: the shell's open dialog (a folder, or several files on a phone
// or tablet), else the hidden picker `photoFolder` or `photoPick`. The files chosen are linked
// as linkChosenPhotos does.
void choosePhotosToLink(App& app);

// Links the files chosen in a picker or dialog, or dropped, and says what happened: the count
// followed by " photos linked" (with the image files skipped and why), or, when nothing among
// them was an image, "No images found" (dialog), "No images found in that folder" (photoFolder)
// or "No images selected" (photoPick); a drop always gives the count. Then the window redraws.
void linkChosenPhotos(App& app, FileSource source, std::vector<PhotoFile> files);

// The first image among the files (the picker `photoFile`) becomes the primary photo of the one
// selected person, in one change, once it has been linked.
void attachChosenPhoto(App& app, std::vector<PhotoFile> files);

}  // namespace rw::ui
