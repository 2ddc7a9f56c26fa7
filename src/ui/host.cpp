/*
 * Maps the Timer and FileSource enums to the names the page uses and back, through two fixed
 * tables searched one entry at a time in either direction.
 */
#include "ui/host.h"

#include <array>
#include <utility>

namespace rw::ui {

namespace {

// kindNamed returns the first match, so each name must be unique within its table. Some names
// differ from their enumerators: warmUp is "warm" and longWork is "long".
constexpr std::array<std::pair<Timer, std::string_view>, 9> kTimerNames{{
    {Timer::toast, "toast"},
    {Timer::recovery, "recovery"},
    {Timer::warmUp, "warm"},
    {Timer::fit, "fit"},
    {Timer::print, "print"},
    {Timer::toolHold, "toolHold"},
    {Timer::glyphs, "glyphs"},
    {Timer::longPress, "longPress"},
    {Timer::longWork, "long"},
}};

constexpr std::array<std::pair<FileSource, std::string_view>, 7> kFileSourceNames{{
    {FileSource::open, "open"},
    {FileSource::file, "file"},
    {FileSource::drop, "drop"},
    {FileSource::photoFile, "photoFile"},
    {FileSource::photoFolder, "photoFolder"},
    {FileSource::photoPick, "photoPick"},
    {FileSource::pickFile, "pickFile"},
}};

// Gives an empty view for a kind that is not in the table.
template <typename Kind, std::size_t N>
std::string_view nameOf(const std::array<std::pair<Kind, std::string_view>, N>& names, Kind kind) {
  for (const auto& [k, name] : names)
    if (k == kind) return name;
  return {};
}

// Gives nothing for an unknown name; names are compared exactly, with case.
template <typename Kind, std::size_t N>
std::optional<Kind> kindNamed(const std::array<std::pair<Kind, std::string_view>, N>& names, std::string_view name) {
  for (const auto& [kind, n] : names)
    if (n == name) return kind;
  return std::nullopt;
}

}  // namespace

std::string_view timerName(Timer timer) { return nameOf(kTimerNames, timer); }
std::optional<Timer> timerNamed(std::string_view name) { return kindNamed(kTimerNames, name); }
std::string_view fileSourceName(FileSource source) { return nameOf(kFileSourceNames, source); }
std::optional<FileSource> fileSourceNamed(std::string_view name) { return kindNamed(kFileSourceNames, name); }

}  // namespace rw::ui
