// Loading and saving documents by format, and the GenoPro formats: .gno (ZIP container or bare
// XML) and .xml.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "cli/cli.h"
#include "model/container.h"

namespace rw::cli {

namespace fs = std::filesystem;
using platform::Bytes;

namespace {

std::vector<InputFormat>& inputFormats() {
  static std::vector<InputFormat> table;
  return table;
}
std::vector<OutputFormat>& outputFormats() {
  static std::vector<OutputFormat> table;
  return table;
}

GenogramDocument readGenoPro(Bytes bytes, const FormatContext& ctx) { return readGenoProBytes(std::move(bytes), ctx); }

Bytes writeGno(const GenogramDocument& doc, const FormatContext&) {
  std::string xml = doc.toXml();
  return platform::await<Bytes>([&](auto done) { writeContainer(xml, done); });
}

Bytes writeXml(const GenogramDocument& doc, const FormatContext&) {
  std::string xml = doc.toXml();
  return Bytes(xml.begin(), xml.end());
}

const InputFormatRegistration gnoIn{{".gno", readGenoPro, nullptr}};
const InputFormatRegistration xmlIn{{".xml", readGenoPro, nullptr}};
const OutputFormatRegistration gnoOut{{".gno", writeGno}};
const OutputFormatRegistration xmlOut{{".xml", writeXml}};

}  // namespace

GenogramDocument readGenoProBytes(Bytes bytes, const FormatContext& ctx) {
  ContainerText text = platform::await<ContainerText>([&](auto done) { readContainer(std::move(bytes), done); });
  XmlRepairs repairs;
  GenogramDocument doc = GenogramDocument::parse(text.xml, &repairs);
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

std::string extensionOf(const std::string& path) {
  std::string ext = fs::path(path).extension().string();
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return ext;
}

Bytes readFileBytes(const std::string& path) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) throw std::runtime_error("It is a folder");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(std::strerror(errno));
  Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw std::runtime_error("Read error");
  return bytes;
}

void writeFileAtomically(const std::string& path, const Bytes& bytes) {
  fs::path target(path);
  fs::path dir = target.parent_path();
  if (dir.empty()) dir = ".";
  std::string pattern = (dir / ("." + target.filename().string() + ".tmp-XXXXXX")).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int fd = mkstemp(name.data());
  if (fd < 0) throw std::runtime_error(std::strerror(errno));
  std::string temp(name.data());
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      ::unlink(temp.c_str());
      throw std::runtime_error(std::strerror(err));
    }
    done += static_cast<std::size_t>(n);
  }
  // Files are created readable by others, as an ordinary save would create them.
  ::fchmod(fd, 0644);
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    int err = errno;
    ::unlink(temp.c_str());
    throw std::runtime_error(std::strerror(err));
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    int err = errno;
    ::unlink(temp.c_str());
    throw std::runtime_error(std::strerror(err));
  }
}

void refuseToOverwriteInput(const std::string& in, const std::string& out) {
  std::error_code ec;
  if (fs::exists(out, ec) && fs::equivalent(in, out, ec))
    throw CliError("Could not save " + fileNameOf(out) + ": it is the input file");
}

GenogramDocument loadDocument(const std::string& path, const Args* args) {
  try {
    Bytes bytes = readFileBytes(path);
    FormatContext ctx{path, args};
    for (const InputFormat& f : inputFormats())
      if (f.sniff && f.sniff(bytes)) return f.read(std::move(bytes), ctx);
    std::string ext = extensionOf(path);
    for (const InputFormat& f : inputFormats())
      if (f.extension == ext) return f.read(std::move(bytes), ctx);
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
        writeFileAtomically(path, f.write(doc, FormatContext{path, args}));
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
