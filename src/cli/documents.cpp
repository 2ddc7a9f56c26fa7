// Loading and saving documents by format, and the GenoPro formats: .gno (ZIP container or bare
// XML) and .xml.
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "cli/cli.h"
#include "model/container.h"
#include "platform/native/read_file.h"
#include "platform/native/replace_file.h"

namespace rw::cli {

namespace fs = std::filesystem;
using platform::Bytes;

namespace {

// Function-local statics exist on first use, so the registration objects of the other files can
// push into them whatever order the static objects of those files are initialised in.
std::vector<InputFormat>& inputFormats() {
  static std::vector<InputFormat> table;
  return table;
}
std::vector<OutputFormat>& outputFormats() {
  static std::vector<OutputFormat> table;
  return table;
}

// Set once the run has read an encrypted copy: the plain outputs it writes hold what was sealed.
bool readEncryptedInput = false;

// .gno and .xml both go through readGenoProBytes, which accepts a container or bare XML. The
// extension only decides which entry claims the file.
GenogramDocument readGenoPro(Bytes bytes, const FormatContext& ctx) { return readGenoProBytes(std::move(bytes), ctx); }

// Serialises the whole document to XML, then waits for the asynchronous container writer to hand
// back the packed bytes.
Bytes writeGno(const GenogramDocument& doc, const FormatContext&) {
  std::string xml = doc.toXml();
  return platform::await<Bytes>([&](auto done) { writeContainer(xml, done); });
}

Bytes writeXml(const GenogramDocument& doc, const FormatContext&) {
  // A document with no root writes an empty file instead of failing.
  if (!doc.root) return {};
  // The buffer is sized by serializedSize first, so serializeInto fills it in place without
  // growing it.
  Bytes bytes(serializedSize(*doc.root));
  serializeInto(*doc.root, reinterpret_cast<char*>(bytes.data()));
  return bytes;
}

const InputFormatRegistration gnoIn{{".gno", readGenoPro, nullptr}};
const InputFormatRegistration xmlIn{{".xml", readGenoPro, nullptr}};
const OutputFormatRegistration gnoOut{{".gno", writeGno}};
const OutputFormatRegistration xmlOut{{".xml", writeXml}};

}  // namespace

// Repairs are counted while parsing and reported afterwards, one warning per kind with its count;
// three repairs of one kind give a single line. A checksum mismatch is warned about before any
// repair.
GenogramDocument readGenoProBytes(Bytes bytes, const FormatContext& ctx) {
  ContainerText text = platform::await<ContainerText>([&](auto done) { readContainer(std::move(bytes), done); });
  XmlRepairs repairs;
  GenogramDocument doc = GenogramDocument::parse(std::move(text.xml), &repairs);
  const std::string name = fileNameOf(ctx.path);
  if (text.checksumMismatch) warn(checksumMismatchMessage(name));
  for (std::size_t kind = 0; kind < kXmlRepairKinds; ++kind) {
    if (std::size_t count = repairs.counts[kind])
      warn(name + ": " + describeXmlRepair(static_cast<XmlRepair>(kind), count));
  }
  return doc;
}

void warn(std::string_view message) {
  std::fprintf(stderr, "warning: %.*s\n", static_cast<int>(message.size()), message.data());
}

void note(std::string_view message) {
  std::fprintf(stderr, "note: %.*s\n", static_cast<int>(message.size()), message.data());
}

void registerInputFormat(InputFormat format) { inputFormats().push_back(std::move(format)); }
void registerOutputFormat(OutputFormat format) { outputFormats().push_back(std::move(format)); }

std::string fileNameOf(const std::string& path) { return fs::path(path).filename().string(); }

// Only ASCII letters are lowered, so ".GNO" and ".Gno" both give ".gno". A name without a dot
// gives "" and matches no registered format.
std::string extensionOf(const std::string& path) {
  std::string ext = fs::path(path).extension().string();
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return ext;
}

Bytes readFileBytes(const std::string& path) {
  std::error_code ec;
  // The error code is ignored, so a path whose type cannot be checked goes on to be read.
  if (fs::is_directory(path, ec)) throw std::runtime_error("It is a folder");
  return platform::readWholeFile<Bytes>(path);
}

void writeFileAtomically(const std::string& path, const Bytes& bytes, bool ownerOnly) {
  platform::ReplaceOptions options;
  // Both modes are before the umask. 0600 keeps the file to its owner; 0666 leaves the umask to
  // decide.
  options.mode = ownerOnly ? 0600 : 0666;
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // replaceFile reports failure as a message, not an exception. It is thrown here so saveDocument
  // can prefix the file name.
  if (std::optional<std::string> error = platform::replaceFile(path, text, options)) throw std::runtime_error(*error);
}

void refuseToOverwriteInput(const std::string& in, const std::string& out) {
  std::error_code ec;
  // Only an existing OUT is compared. With ec, a failed check counts as different and the write
  // goes ahead.
  if (fs::exists(out, ec) && fs::equivalent(in, out, ec))
    throw CliError("Could not save " + fileNameOf(out) + ": it is the input file");
}

GenogramDocument loadDocument(const std::string& path, const Args* args) {
  try {
    Bytes bytes = readFileBytes(path);
    FormatContext ctx{path, args};
    // The flag only ever turns on, so once any load of the run used an encrypted format, later
    // plain outputs of that run stay owner-only.
    auto read = [&](const InputFormat& f) {
      readEncryptedInput = readEncryptedInput || f.encrypted;
      progress((f.extension == ".ged" ? "Importing " : "Reading ") + fileNameOf(path));
      // bytes is moved into the format, so read runs at most once per load.
      return f.read(std::move(bytes), ctx);
    };
    // Content sniffing wins over the extension, so a file claimed by its bytes is read by that
    // format whatever its name. Formats are tried in table order.
    for (const InputFormat& f : inputFormats())
      if (f.sniff && f.sniff(bytes)) return read(f);
    std::string ext = extensionOf(path);
    for (const InputFormat& f : inputFormats())
      if (f.extension == ext) return read(f);
    throw std::runtime_error("Unknown file type \"" + ext + "\"");
  } catch (const CliError&) {
    throw;
  } catch (const std::exception& e) {
    throw CliError("Could not open " + fileNameOf(path) + ": " + e.what());
  }
}

void saveDocument(const GenogramDocument& doc, const std::string& path, const Args* args) {
  try {
    std::string ext = extensionOf(path);
    for (const OutputFormat& f : outputFormats()) {
      if (f.extension == ext) {
        progress("Writing " + fileNameOf(path));
        // The format's bytes are built first and only then written, so a format that throws leaves
        // any existing target untouched.
        writeFileAtomically(path, f.write(doc, FormatContext{path, args}), readEncryptedInput && !f.encrypted);
        return;
      }
    }
    throw std::runtime_error("Unknown file type \"" + ext + "\"");
  } catch (const CliError&) {
    throw;
  } catch (const std::exception& e) {
    throw CliError("Could not save " + fileNameOf(path) + ": " + e.what());
  }
}

}  // namespace rw::cli
