// Whole files read in one call of their size: what comes back is every byte, whatever the size,
// and a file that cannot be read says why.
#include "platform/native/read_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/services.h"

namespace rw::platform {
namespace {

class ReadWholeFile : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/rw-read-file-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = pattern;
  }
  void TearDown() override { std::system(("rm -rf '" + folder + "'").c_str()); }
  std::string folder;
};

TEST_F(ReadWholeFile, GivesEveryByteWhateverTheSize) {
  for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{65536}, std::size_t{3} << 20}) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131) % 251);
    const std::string path = folder + "/f" + std::to_string(size);
    std::ofstream(path, std::ios::binary) << bytes;
    EXPECT_EQ(readWholeFile<std::string>(path), bytes) << size;
    const Bytes read = readWholeFile<Bytes>(path);
    EXPECT_EQ(std::string(read.begin(), read.end()), bytes) << size;
  }
}

// A pipe has no size: it is read in pieces to its end.
TEST_F(ReadWholeFile, ReadsWhatHasNoSizeToItsEnd) {
  const std::string path = folder + "/pipe";
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  const std::string sent(200000, 'p');
  std::thread writer([&] { std::ofstream(path, std::ios::binary) << sent; });
  EXPECT_EQ(readWholeFile<std::string>(path), sent);
  writer.join();
}

TEST_F(ReadWholeFile, SaysWhyItCannotRead) {
  try {
    readWholeFile<Bytes>(folder + "/missing");
    ADD_FAILURE() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "No such file or directory");
  }
  EXPECT_THROW(readWholeFile<Bytes>(folder), std::runtime_error) << "a folder";
}

}  // namespace
}  // namespace rw::platform
