// Backups and restores of a shop whose tables are on a database server: one moment of the
// whole database while a till posts, the way through a local folder and back, and a restore
// that refuses while a workstation works and changes nothing when it fails.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "Audit.h"
#include "DbTool.h"
#include "data/engine/AutomaticBackup.h"
#include "data/engine/Backup.h"
#include "data/engine/CommandRecord.h"
#include "data/engine/Engine.h"
#include "data/engine/Postgres.h"
#include "data/engine/ServerBackup.h"
#include "data/engine/Sha256.h"
#include "data/engine/Sqlite.h"
#include "data/engine/Table.h"
#include "support/TestDatabase.h"
#include "support/TestSupport.h"
#include "ui/Error.h"

namespace corvanta::test {
namespace {

namespace fs = std::filesystem;

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// A record of `table` with the fields named, the others empty.
std::vector<Value> record(const std::string& table,
                          std::initializer_list<std::pair<const char*, Value>> fields) {
  const TableDef& def = *findTableDef(table);
  std::vector<Value> values(def.fields.size());
  for (const auto& [name, value] : fields) values.at(def.fieldIndex(name)) = value;
  return values;
}

std::vector<Value> item(const char* part, double quantity, const char* description = "") {
  return record("stock", {{"PartNumber", std::string(part)},
                          {"Description", std::string(description)},
                          {"Price", 2.5},
                          {"Quantity", quantity}});
}

std::vector<Value> client(const char* name) {
  return record("clients", {{"LastName", std::string(name)}});
}

std::vector<Value> saleLine(double order) {
  return record("NewSales", {{"PartNumber", std::string("A100")},
                             {"QuantitySold", 1.0},
                             {"Price", 2.5},
                             {"CustNum", 1.0},
                             {"OrderNumber", order},
                             {"Tax", 0.21},
                             {"Total", 2.5}});
}

std::vector<Value> billingRecord(double order) {
  return record("BillingShipping", {{"OrderNumber", order},
                                    {"CustNum", 1.0},
                                    {"ShippingCharge", 0.0},
                                    {"GrandTotal", 2.5 + 0.21},
                                    {"TotalTax", 0.21}});
}

class ServerBackupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!onDatabaseServer()) GTEST_SKIP() << "runs on the database server only";
    if (const std::string why = backendUnavailable(); !why.empty()) GTEST_SKIP() << why;
    if (const char* v = std::getenv("CORVANTA_ENGINE_CONFIG")) savedConfig_ = v;
    server = testEngineConfig(dir.path() / "server");
    // The second alias names the same tables by another connection string: they are still
    // backed up in one snapshot and restored in one transaction.
    server.setAlias("DatabaseFilesQVX", "postgresql:" + *server.connection("DatabaseFilesQVX") +
                                            " application_name=''");
    local = EngineConfig::forDataDirectory(dir.path() / "local");
    for (EngineConfig* cfg : {&server, &local}) {
      cfg->backups().automatic = false;
      cfg->backups().directory = backups();
    }
    Engine(server).createMissingTables();
    use(server);
  }
  void TearDown() override {
    if (savedConfig_.empty())
      ::unsetenv("CORVANTA_ENGINE_CONFIG");
    else
      ::setenv("CORVANTA_ENGINE_CONFIG", savedConfig_.c_str(), 1);
  }

  // The corvanta-db commands from now on run on this configuration.
  void use(const EngineConfig& cfg) {
    const fs::path file = dir.path() / (&cfg == &server ? "server.ini" : "local.ini");
    cfg.save(file);
    ::setenv("CORVANTA_ENGINE_CONFIG", file.c_str(), 1);
  }
  std::tuple<int, std::string, std::string> tool(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = runDbTool(args, out, err);
    return {status, out.str(), err.str()};
  }
  // Takes a backup by hand, into a directory of its own (two may fall in one second), and
  // gives its folder.
  fs::path backup() {
    const fs::path dest = dir.path() / "taken" / std::to_string(++taken_);
    auto [status, out, err] = tool({"backup", dest.string()});
    EXPECT_EQ(status, 0) << err;
    for (const auto& e : fs::directory_iterator(dest)) return e.path();
    return {};
  }
  fs::path backups() const { return dir.path() / "backups"; }
  std::vector<fs::path> folders() const {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(backups(), ec)) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
  }

  // Every record of every table, with its row id (which a cut-short command's plan names).
  static std::string contents(const EngineConfig& cfg) { return shopContents(cfg, true); }

  std::unique_ptr<TableStore> open(const EngineConfig& cfg, const std::string& table) {
    const TableDef& def = *findTableDef(table);
    return Engine(cfg).openTable(def.alias, def);
  }

  TempDir dir;
  EngineConfig server, local;

 private:
  std::string savedConfig_;
  int taken_ = 0;
};

TEST_F(ServerBackupTest, BackupIsOneMomentOfTheWholeDatabaseWhileATillPosts) {
  open(server, "stock")->insert(item("A100", 1e6));
  open(server, "clients")->insert(client("Walk-in"));
  // Orders enough that reading them takes a while: the till posts meanwhile.
  constexpr int kStored = 5000;
  {
    auto sales = open(server, "NewSales");
    auto billing = open(server, "BillingShipping");
    sales->beginBulk();
    billing->beginBulk();
    for (int order = 1; order <= kStored; ++order) {
      sales->insert(saleLine(order));
      billing->insert(billingRecord(order));
    }
    sales->commitBulk();
    billing->commitBulk();
  }
  // The till: each order's line, then its billing record, each its own transaction.
  std::atomic<bool> stop{false};
  std::atomic<int> posted{kStored};
  std::thread till([&] {
    auto sales = open(server, "NewSales");
    auto billing = open(server, "BillingShipping");
    for (int order = kStored + 1; !stop; ++order) {
      sales->insert(saleLine(order));
      billing->insert(billingRecord(order));
      posted = order;
    }
  });
  while (posted < kStored + 20) std::this_thread::yield();
  std::vector<fs::path> taken;
  for (int i = 0; i < 4; ++i) taken.push_back(backup());
  const int before = posted;
  stop = true;
  till.join();
  ASSERT_GT(posted, before) << "the till was not posting";

  for (const fs::path& folder : taken) {
    SCOPED_TRACE(folder.string());
    // In one moment an order's line may be stored before its billing record, never after.
    const Engine copy(EngineConfig::forDataDirectory(folder));
    const std::int64_t lines =
        copy.openTable("DatabaseFiles", *findTableDef("NewSales"), true)->count();
    const std::int64_t bills =
        copy.openTable("DatabaseFilesQVX", *findTableDef("BillingShipping"), true)->count();
    EXPECT_TRUE(lines == bills || lines == bills + 1) << lines << " lines, " << bills << " bills";
    // And the audit agrees: nothing, or the line whose billing record was still to come.
    std::vector<AuditFinding> findings;
    auditTables(copy, [&](const AuditFinding& f) { findings.push_back(f); });
    EXPECT_LE(findings.size(), 1u);
    for (const auto& f : findings) {
      EXPECT_EQ(f.kind, AuditKind::NoBillingRecord) << f.detail;
      EXPECT_EQ(f.order, std::to_string(lines)) << f.detail;
    }
  }
}

TEST_F(ServerBackupTest, RoundTripThroughALocalFolderKeepsRecordsNumbersAndCommands) {
  open(server, "stock")->insert(item("A100", 10.0, "Widget"));
  open(server, "stock")->insert(item("B200", 5.0, "Gadget\tтwo\\n"));
  {
    auto clients = open(server, "clients");
    for (const char* name : {"Walk-in", "o'Brien", "Gone"}) clients->insert(client(name));
    clients->remove(3);  // its number is never given again
  }
  for (int i = 0; i < 7; ++i) open(server, "NewSales")->insert(saleLine(1000 + i / 3));
  // A sale cut short on the server: its plan (with step 1's mark) stored with step 1's
  // write; step 2, the stock of B200, still to do.
  {
    auto stock = open(server, "stock");
    const auto a100 = stock->findEqual(stock->def().indexes.front(), std::string("A100"));
    const auto b200 = stock->findEqual(stock->def().indexes.front(), std::string("B200"));
    using nlohmann::json;
    const auto step = [](std::int64_t rowid, double quantity, const char* what) {
      return json{{"table", "stock.db"},
                  {"rowid", rowid},
                  {"fields", json::array({json::array({"Quantity", quantity})})},
                  {"what", what}};
    };
    const json plan = json::array(
        {step(a100->rowid, 9.0, "the stock of A100"), step(b200->rowid, 4.0, "the stock of B200")});
    stock->commitWithNextWrite([&](CommandRows& rows) {
      rows.addPlan(77, "Continue", "order 1002", plan.dump());
      rows.addMark(77, 1);
    });
    std::vector<Value> values = a100->values;
    values[3] = 9.0;
    ASSERT_TRUE(stock->update(a100->rowid, values));
  }
  const std::string original = contents(server);

  const fs::path fromServer = backup();
  use(local);
  ASSERT_EQ(std::get<0>(tool({"create", (dir.path() / "local").string()})), 0);
  auto [status, out, err] = tool({"restore", fromServer.string()});
  ASSERT_EQ(status, 0) << err;
  EXPECT_EQ(contents(local), original);
  const fs::path fromLocal = backup();
  // The local shop finishes the sale once: step 2 only.
  const auto finished = finishInterruptedCommands(Engine(local));
  ASSERT_EQ(finished.size(), 1u);
  EXPECT_TRUE(contains(finished[0], "the stock of B200")) << finished[0];
  EXPECT_FALSE(contains(finished[0], "the stock of A100")) << finished[0];

  // Meanwhile the server went on; the local backup puts it back as it was.
  open(server, "stock")->insert(item("C300", 1.0));
  EXPECT_EQ(open(server, "NewSales")->reserveNumber("OrderNumber", 1003), 1003);
  use(server);
  std::tie(status, out, err) = tool({"restore", fromLocal.string()});
  ASSERT_EQ(status, 0) << err;
  EXPECT_TRUE(contains(out, "backed up first")) << out;
  EXPECT_EQ(contents(server), original);
  // What it replaced was backed up first, and is itself a backup that passes every check.
  const auto kept = folders();
  const auto replaced = std::find_if(kept.begin(), kept.end(), [](const fs::path& p) {
    return p.filename().string().starts_with("replaced-");
  });
  ASSERT_NE(replaced, kept.end());
  EXPECT_EQ(Engine(EngineConfig::forDataDirectory(*replaced))
                .openTable("DatabaseFiles", *findTableDef("stock"), true)
                ->count(),
            3);
  // No number is given twice: not the deleted customer's, not an order number handed out.
  EXPECT_EQ(open(server, "clients")->insert(client("New")), 4);
  EXPECT_EQ(open(server, "NewSales")->reserveNumber("OrderNumber", 1003), 1004);
  // And the server's next start finishes the sale once too.
  const auto onServer = finishInterruptedCommands(Engine(server));
  ASSERT_EQ(onServer.size(), 1u);
  EXPECT_TRUE(contains(onServer[0], "the stock of B200")) << onServer[0];
  EXPECT_FALSE(contains(onServer[0], "the stock of A100")) << onServer[0];
}

TEST_F(ServerBackupTest, RestoreRefusedWhileAWorkstationHasTheTablesOpen) {
  open(server, "stock")->insert(item("A100", 1.0));
  const fs::path folder = backup();
  open(server, "stock")->insert(item("B200", 1.0));
  const std::string live = contents(server);
  {
    Engine workstation(server);
    Table stock(workstation, "InventoryTable1", "DatabaseFiles", "stock.db");
    stock.open();
    auto [status, out, err] = tool({"restore", folder.string()});
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(contains(err, "are open in the program on a workstation")) << err;
    EXPECT_EQ(contents(server), live);
    EXPECT_TRUE(folders().empty());  // no copy of what was not replaced
  }
  {
    // A workstation whose connection drops and a restore begins meanwhile writes nothing on
    // its new connection; one starting during the restore does not open the tables.
    nameSessions("till-cut-off");
    auto till = open(server, "stock");
    ::unsetenv("PGAPPNAME");
    PgConnection(testServerConnection(), "tests")
        .command(
            "SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
            "WHERE application_name = 'till-cut-off'");
    waitForSessionsToEnd("till-cut-off");
    ServerBackup restoring(*server.connection("DatabaseFiles"), "DatabaseFiles");
    restoring.lockOutWorkstations();
    const auto errorOf = [](const std::function<void()>& f) -> std::string {
      try {
        f();
      } catch (const Error& e) {
        return e.what();
      }
      return "no error";
    };
    // The post that meets the dropped connection fails; the next one connects anew.
    std::string error = errorOf([&] { till->insert(item("C300", 1.0)); });
    EXPECT_TRUE(contains(error, "was lost")) << error;
    error = errorOf([&] { till->insert(item("C300", 1.0)); });
    EXPECT_TRUE(contains(error, "are being restored from a backup")) << error;
    error = errorOf([&] { open(server, "stock"); });
    EXPECT_TRUE(contains(error, "are being restored from a backup")) << error;
  }
  EXPECT_EQ(contents(server), live);
  auto [status, out, err] = tool({"restore", folder.string()});
  ASSERT_EQ(status, 0) << err;
  EXPECT_EQ(open(server, "stock")->count(), 1);
}

TEST_F(ServerBackupTest, RestoreFailingMidwayLeavesTheServerAsItWas) {
  open(server, "stock")->insert(item("A100", 1.0));
  open(server, "BillingShipping")->insert(billingRecord(1000));
  const fs::path folder = backup();
  open(server, "stock")->insert(item("B200", 1.0));
  const std::string live = contents(server);
  // The last table of the backup holds a text the server refuses (not UTF-8), and its
  // manifest is brought in line, so the backup passes every check of its own.
  const fs::path bad = folder / "DatabaseFilesQVX" / "BillingShipping.DB";
  {
    SqliteDb db(bad, SqliteDb::Mode::ReadWrite);
    db.exec("UPDATE BillingShipping SET PackedBy = CAST(X'FF41' AS TEXT)");
  }
  nlohmann::json manifest = nlohmann::json::parse(std::ifstream(folder / "manifest.json"));
  for (auto& t : manifest["tables"])
    if (t["file"] == "BillingShipping.DB") {
      t["sha256"] = sha256OfFile(bad);
      t["bytes"] = fs::file_size(bad);
    }
  std::ofstream(folder / "manifest.json") << manifest.dump(2);

  auto [status, out, err] = tool({"restore", folder.string()});
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(contains(err, "Restore of BillingShipping failed, nothing was changed")) << err;
  EXPECT_EQ(contents(server), live);
  EXPECT_TRUE(folders().empty());
}

TEST_F(ServerBackupTest, AutomaticBackupTakesTheSnapshotToo) {
  open(server, "stock")->insert(item("A100", 1.0));
  server.backups().automatic = true;
  AutomaticBackup daily{Engine(server)};
  daily.wait();
  EXPECT_EQ(daily.takeFailure().value_or("none"), "none");
  EXPECT_EQ(verifyBackup(daily.folder()).kind, "automatic");
}

TEST(ServerConnectionShown, NeverWithItsPassword) {
  for (const std::string conninfo :
       {"host=tills port=5433 password=s3cret user=shop options='-c search_path=a b'",
        "postgresql://shop:s3cret@tills:5433/corvanta?sslmode=require"}) {
    const std::string shown = pgConnectionForDisplay(conninfo);
    EXPECT_FALSE(contains(shown, "s3cret")) << shown;
    EXPECT_TRUE(contains(shown, "host=tills")) << shown;
    EXPECT_TRUE(contains(shown, "user=shop")) << shown;
  }
  EXPECT_TRUE(contains(pgConnectionForDisplay("options='-c search_path=a b'"),
                       "options='-c search_path=a b'"));
}

}  // namespace
}  // namespace corvanta::test
