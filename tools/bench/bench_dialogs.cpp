// The work behind the program's dialogs, natively:
//   - "WizardFamily": the Family Wizard's edit alone, two named partners and ten named children
//     created and arranged on an empty GenoMap (createPlannedFamily);
//   - "WizardCommand": the same through the editor, from the dialog's answer to the end of the
//     redraw (the change transaction with its undo snapshot, the edit, the drawing and panels),
//     on an empty document and on IvarKingOfDublin.ged (1,288 people) open beside it;
//   - "NewPersonCommand": the editor's `male` command on the same documents, the baseline: one
//     person in one change transaction with its redraw;
//   - "OpenDialog": each dialog's command, to the dialog's markup handed to the window;
//   - "ListCases/200": the case library listing 200 cases with the password: the check record's
//     key, then one key per case (every record carries its own salt), derived side by side by
//     the crypto service (one worker per core the process may use), each description decrypted
//     once; against "Pbkdf2": one bare key derivation, and "Pbkdf2Each/201": the listing's 201
//     bare key derivations through the same service call, the floor of the listing;
//   - "SaveCase": one save of a small case (the check record opened, the description and the
//     document sealed under their own salts).
// Pin the process (taskset -c) to choose how many cores the derivations may use.
// The window is a host that shows nothing, so the times are the app's own work.
//
//   build/native/bin/bench_dialogs --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "../../tests/common/memory_database.h"
#include "edit/family_wizard.h"
#include "edit/gedcom_import.h"
#include "model/crypto.h"
#include "model/gedcom.h"
#include "model/library.h"
#include "platform/base64.h"
#include "platform/native/native_services.h"
#include "platform/services.h"
#include "ui/app.h"
#include "ui/quiet_host.h"

namespace {

using rw::platform::Bytes;
using rw::platform::Completion;
using rw::platform::Outcome;

std::string readIvar() {
  std::ifstream in(std::string(RW_FIXTURES) + "/gedcom/IvarKingOfDublin.ged", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (text.empty()) throw std::runtime_error("fixture missing: IvarKingOfDublin.ged");
  return text;
}

// The services of this machine, without its stores: nothing is written to the user's folders.
void installQuietServices() {
  rw::platform::installNativeServices();
  rw::platform::Services services = rw::platform::services();
  services.store = nullptr;
  services.library = nullptr;
  rw::platform::installServices(services);
}

rw::FamilyPlan tenChildren() {
  rw::FamilyPlan plan;
  plan.fatherFirst = "John";
  plan.fatherLast = "Smith";
  plan.motherFirst = "Mary";
  plan.motherLast = "Smith";
  plan.sons = {"Tom", "Bill", "Sam", "Joe", "Ned"};
  plan.daughters = {"Ann", "Eve", "Sue", "Kim", "Liz"};
  return plan;
}

void BM_WizardFamily(benchmark::State& state) {
  installQuietServices();
  const rw::FamilyPlan plan = tenChildren();
  for (auto _ : state) {
    state.PauseTiming();
    rw::GenogramDocument doc = rw::GenogramDocument::blank();
    const std::string map = doc.activeMap();
    state.ResumeTiming();
    benchmark::DoNotOptimize(rw::createPlannedFamily(doc, plan, {0, 0}, map));
  }
}
BENCHMARK(BM_WizardFamily)->Unit(benchmark::kMillisecond);

// The editor on an empty document (argument 0) or on the 1,288 people of IvarKingOfDublin.
struct Editor {
  rw::ui::QuietHost host;
  std::unique_ptr<rw::ui::App> app;

  explicit Editor(bool large) {
    installQuietServices();
    app = std::make_unique<rw::ui::App>(host);
    rw::ui::StartFacts facts;
    facts.canvas.width = 1000;
    facts.canvas.height = 700;
    app->boot(facts);
    if (large) app->openDocument(rw::readGedcom(readIvar()), "IvarKingOfDublin.gno");
  }
};

void BM_WizardCommand(benchmark::State& state) {
  Editor editor(state.range(0) != 0);
  const std::map<std::string, std::string> answer{
      {"fatherFirst", "John"}, {"fatherLast", "Smith"},           {"motherFirst", "Mary"},
      {"relation", "Marriage"}, {"sons", "Tom, Bill, Sam, Joe, Ned"}, {"daughters", "Ann, Eve, Sue, Kim, Liz"}};
  for (auto _ : state) {
    state.PauseTiming();
    editor.app->runCommand("wizard");
    state.ResumeTiming();
    editor.app->onDialog({"create", answer});
    state.PauseTiming();
    editor.app->undo();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_WizardCommand)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_NewPersonCommand(benchmark::State& state) {
  Editor editor(state.range(0) != 0);
  for (auto _ : state) {
    editor.app->runCommand("male");
    state.PauseTiming();
    editor.app->undo();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_NewPersonCommand)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Opening each dialog and closing it again, natively: the app's own share of the page's figure.
constexpr const char* kDialogCommands[] = {"about", "wizard", "pageLayout", "alphabets", "phrases", "translate",
                                           "tagEditor", "backup"};

void BM_OpenDialog(benchmark::State& state) {
  Editor editor(false);
  const char* command = kDialogCommands[state.range(0)];
  state.SetLabel(command);
  for (auto _ : state) {
    editor.app->runCommand(command);
    state.PauseTiming();
    editor.app->onDialog({"", {}});
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenDialog)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);

// The library's records in memory, so the listing measures the library's own work.
using rw::testing::MemoryDatabase;

constexpr const char* kPassword = "library password";

// The installed crypto service, counting the key derivations and decryptions asked of it.
class CountingCrypto final : public rw::platform::Crypto {
 public:
  explicit CountingCrypto(std::shared_ptr<rw::platform::Crypto> real) : real_(std::move(real)) {}
  void pbkdf2Sha256(std::string password, Bytes salt, std::uint32_t iterations, std::size_t keyBytes,
                    Completion<Bytes> done) override {
    ++derivations;
    real_->pbkdf2Sha256(std::move(password), std::move(salt), iterations, keyBytes, std::move(done));
  }
  void pbkdf2Sha256Each(std::string password, std::vector<Bytes> salts, std::uint32_t iterations, std::size_t keyBytes,
                        KeyHandler derived) override {
    derivations += static_cast<long>(salts.size());
    real_->pbkdf2Sha256Each(std::move(password), std::move(salts), iterations, keyBytes, std::move(derived));
  }
  void aesGcmEncrypt(Bytes key, Bytes iv, Bytes plain, Completion<Bytes> done) override {
    real_->aesGcmEncrypt(std::move(key), std::move(iv), std::move(plain), std::move(done));
  }
  void aesGcmDecrypt(Bytes key, Bytes iv, Bytes sealed, Completion<Bytes> done) override {
    ++decryptions;
    real_->aesGcmDecrypt(std::move(key), std::move(iv), std::move(sealed), std::move(done));
  }
  Bytes randomBytes(std::size_t count) override { return real_->randomBytes(count); }
  std::string randomUuid() override { return real_->randomUuid(); }
  long derivations = 0, decryptions = 0;

 private:
  std::shared_ptr<rw::platform::Crypto> real_;
};

// A library of `count` cases as saveCase stores them, each description sealed under its own salt.
// The documents are container-shaped random bytes of a small .gno's size: a listing reads past
// them and never decrypts them, and sealing 200 of them would only lengthen the set-up.
std::shared_ptr<MemoryDatabase> libraryOf(int count) {
  auto database = std::make_shared<MemoryDatabase>();
  rw::platform::services().library = database;
  rw::platform::await<bool>([&](auto done) { rw::checkLibraryPassword(kPassword, done); });
  std::vector<Bytes> descriptions;
  for (int i = 0; i < count; ++i) {
    const std::string id = "case-" + std::to_string(i);
    const std::string json = rw::caseInfoJson({id, "Case " + std::to_string(i), 12, rw::isoTimestamp(std::chrono::system_clock::now())});
    descriptions.emplace_back(json.begin(), json.end());
  }
  std::vector<Bytes> sealed(descriptions.size());
  rw::encryptEach(std::move(descriptions), kPassword, [&](std::size_t index, Outcome<Bytes> container) {
    if (!container.ok) throw std::runtime_error(container.error);
    sealed[index] = std::move(container.value);
  });
  Bytes document(rw::kEncryptionSignature.begin(), rw::kEncryptionSignature.end());
  const Bytes noise = rw::platform::services().crypto->randomBytes(20000);
  document.insert(document.end(), noise.begin(), noise.end());
  const std::string data = rw::platform::base64Encode(document);
  for (int i = 0; i < count; ++i) {
    const std::string id = "case-" + std::to_string(i);
    database->records[id] = R"({"id":")" + id + R"(","meta":")" + rw::platform::base64Encode(sealed[i]) +
                            R"(","data":")" + data + R"("})";
  }
  return database;
}

void BM_ListCases(benchmark::State& state) {
  installQuietServices();
  const std::shared_ptr<MemoryDatabase> database = libraryOf(static_cast<int>(state.range(0)));
  auto counting = std::make_shared<CountingCrypto>(rw::platform::services().crypto);
  rw::platform::services().crypto = counting;
  for (auto _ : state) {
    rw::CaseListing listing = rw::platform::await<rw::CaseListing>([&](auto done) { rw::listCases(kPassword, done); });
    if (listing.cases.size() != static_cast<std::size_t>(state.range(0))) state.SkipWithError("cases missing");
  }
  state.counters["derivations"] = benchmark::Counter(static_cast<double>(counting->derivations), benchmark::Counter::kAvgIterations);
  state.counters["decryptions"] = benchmark::Counter(static_cast<double>(counting->decryptions), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ListCases)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SaveCase(benchmark::State& state) {
  installQuietServices();
  const std::shared_ptr<MemoryDatabase> database = libraryOf(0);
  const Bytes gno(20000, 0x42);  // a small document's .gno
  for (auto _ : state) {
    benchmark::DoNotOptimize(rw::platform::await<rw::CaseInfo>(
        [&](auto done) { rw::saveCase(kPassword, {"case", "Case", 12}, gno, done); }));
  }
}
BENCHMARK(BM_SaveCase)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Pbkdf2(benchmark::State& state) {
  installQuietServices();
  const Bytes salt(16, 7);
  for (auto _ : state)
    benchmark::DoNotOptimize(rw::platform::await<Bytes>([&](auto done) { rw::deriveKey(kPassword, salt, done); }));
}
BENCHMARK(BM_Pbkdf2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Pbkdf2Each(benchmark::State& state) {
  installQuietServices();
  const std::vector<Bytes> salts(static_cast<std::size_t>(state.range(0)), Bytes(16, 7));
  for (auto _ : state) {
    std::size_t keys = 0;
    rw::platform::services().crypto->pbkdf2Sha256Each(kPassword, salts, rw::kPbkdf2Iterations, rw::kKeyBytes,
                                                      [&](std::size_t, Outcome<Bytes> key) {
                                                        keys += key.ok;
                                                        return true;
                                                      });
    if (keys != salts.size()) state.SkipWithError("keys missing");
  }
}
BENCHMARK(BM_Pbkdf2Each)->Arg(201)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
