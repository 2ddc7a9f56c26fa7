// Encrypted copies (.rootweaver) as a document format of the command-line tool. An encrypted
// file is recognised by its signature whatever its name, and written when the output ends in
// ".rootweaver". The password comes from --password-file FILE (its first line) or the environment
// variable ROOTWEAVER_PASSWORD, never from the command line, and is never printed or written.
#include <cstdlib>
#include <string>

#include "cli/cli.h"
#include "model/container.h"
#include "model/crypto.h"

namespace rw::cli {

namespace {

using platform::Bytes;

// Holds the password and wipes it when it goes out of scope.
struct Password {
  std::string text;
  ~Password() { wipeSecret(text); }
};

Password readPassword(const FormatContext& ctx) {
  const Args* args = ctx.args;
  if (args && args->options.count("password"))
    throw CliError("Passwords are not accepted on the command line: use --password-file FILE or ROOTWEAVER_PASSWORD");
  Password pw;
  if (args && args->options.count("password-file")) {
    const std::string file = args->option("password-file");
    Bytes bytes;
    try {
      bytes = readFileBytes(file);
    } catch (const std::exception& e) {
      throw std::runtime_error("Could not read the password file: " + std::string(e.what()));
    }
    pw.text.assign(bytes.begin(), bytes.end());
    wipeSecret(bytes);
    // The password is the file's first line, without its line ending.
    std::size_t end = pw.text.find('\n');
    if (end != std::string::npos) {
      std::size_t cut = end > 0 && pw.text[end - 1] == '\r' ? end - 1 : end;
      for (std::size_t i = cut; i < pw.text.size(); ++i) pw.text[i] = '\0';
      pw.text.resize(cut);
    }
  } else if (const char* env = std::getenv("ROOTWEAVER_PASSWORD")) {
    pw.text = env;
  } else {
    throw std::runtime_error("No password: give --password-file FILE or set ROOTWEAVER_PASSWORD");
  }
  if (pw.text.empty()) throw std::runtime_error("The password is empty");
  return pw;
}

GenogramDocument readEncrypted(Bytes bytes, const FormatContext& ctx) {
  Password pw = readPassword(ctx);
  Bytes gno = platform::await<Bytes>([&](auto done) { decryptBytes(std::move(bytes), pw.text, done); });
  return readGenoProBytes(std::move(gno), ctx);
}

Bytes writeEncrypted(const GenogramDocument& doc, const FormatContext& ctx) {
  Password pw = readPassword(ctx);
  std::string xml = doc.toXml();
  Bytes gno = platform::await<Bytes>([&](auto done) { writeContainer(xml, done); });
  return platform::await<Bytes>([&](auto done) { encryptBytes(std::move(gno), pw.text, done); });
}

const InputFormatRegistration encryptedIn{{std::string(kEncryptedExtension), readEncrypted,
                                           [](const Bytes& bytes) { return isEncrypted(bytes); }}};
const OutputFormatRegistration encryptedOut{{std::string(kEncryptedExtension), writeEncrypted}};

}  // namespace

}  // namespace rw::cli
