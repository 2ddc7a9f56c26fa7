// The work behind the program's dialogs, natively:
//   - "WizardFamily": the Family Wizard's edit alone, two named partners and ten named children
//     created and arranged on an empty GenoMap (createPlannedFamily);
//   - "WizardCommand": the same through the editor, from the dialog's answer to the end of the
//     redraw (the change transaction with its undo snapshot, the edit, the drawing and panels),
//     on an empty document and on IvarKingOfDublin.ged (1,288 people) open beside it;
//   - "NewPersonCommand": the editor's `male` command on the same documents, the baseline: one
//     person in one change transaction with its redraw;
//   - "OpenDialog": each dialog's command, to the dialog's markup handed to the window;
//   - "ListCases/200": the case library listing 200 cases with the password (the check record's
//     key derived once, every description decrypted once), against "Pbkdf2": one bare key
//     derivation, which the listing needs once.
// The window is a host that shows nothing, so the times are the app's own work.
//
//   build/native/bin/bench_dialogs --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "../../tests/common/memory_database.h"
#include "edit/family_wizard.h"
#include "edit/gedcom_import.h"
#include "model/crypto.h"
#include "model/gedcom.h"
#include "model/library.h"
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

void BM_ListCases(benchmark::State& state) {
  installQuietServices();
  auto database = std::make_shared<MemoryDatabase>();
  rw::platform::services().library = database;
  // The cases, saved as the library dialog saves them: one task, one key.
  rw::KeyRingPtr keys = rw::KeyRing::make(kPassword);
  rw::platform::await<bool>([&](auto done) { rw::checkLibraryPassword(keys, done); });
  const Bytes gno(20000, 0x42);  // a small document's .gno
  for (int i = 0; i < state.range(0); ++i) {
    rw::platform::await<rw::CaseInfo>([&](auto done) {
      rw::saveCase(keys, {"case-" + std::to_string(i), "Case " + std::to_string(i), 12}, gno, done);
    });
  }
  auto counting = std::make_shared<CountingCrypto>(rw::platform::services().crypto);
  rw::platform::services().crypto = counting;
  // Argument 1: with the keys of a task that has already opened the library (no derivation).
  const bool keyKnown = state.range(1) != 0;
  for (auto _ : state) {
    rw::CaseListing listing = rw::platform::await<rw::CaseListing>([&](auto done) {
      if (keyKnown) rw::listCases(keys, done);
      else rw::listCases(kPassword, done);
    });
    if (listing.cases.size() != static_cast<std::size_t>(state.range(0))) state.SkipWithError("cases missing");
  }
  state.counters["derivations"] = benchmark::Counter(static_cast<double>(counting->derivations), benchmark::Counter::kAvgIterations);
  state.counters["decryptions"] = benchmark::Counter(static_cast<double>(counting->decryptions), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ListCases)->Args({200, 0})->Args({200, 1})->Unit(benchmark::kMillisecond);

void BM_Pbkdf2(benchmark::State& state) {
  installQuietServices();
  const Bytes salt(16, 7);
  for (auto _ : state)
    benchmark::DoNotOptimize(rw::platform::await<Bytes>([&](auto done) { rw::deriveKey(kPassword, salt, done); }));
}
BENCHMARK(BM_Pbkdf2)->Unit(benchmark::kMillisecond);

}  // namespace
