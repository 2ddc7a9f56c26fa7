// Links only when the compiler has libFuzzer and the sanitizers: the native build checks this
// before it adds the harnesses.
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return 0; }
