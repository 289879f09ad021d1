// corvanta-db migrate: a shop from local files to the database server and back arrives whole,
// and a target that holds records is refused before anything is written.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "DbTool.h"
#include "Migrate.h"
#include "data/engine/Engine.h"
#include "data/engine/Postgres.h"
#include "data/engine/Table.h"
#include "support/TestDatabase.h"
#include "support/TestSupport.h"
#include "ui/Error.h"

namespace corvanta::test {
namespace {

class MigrateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string conn = testServerConnection();
    if (conn.empty() || conn.starts_with("skip:"))
      GTEST_SKIP() << "no test database server: " << (conn.empty() ? "none started" : conn);
    const std::string schema = "migrate" + std::to_string(::getpid());
    PgConnection(conn, "tests").command("CREATE SCHEMA IF NOT EXISTS " + schema);
    server = "postgresql:" + conn + " options='-c search_path=" + schema + "'";
  }

  TempDir dir;
  std::string server;
};

TEST_F(MigrateTest, AShopGoesToTheServerAndBackWhole) {
  const auto local = dir.path() / "shop";
  {
    Engine engine(EngineConfig::forDataDirectory(local));
    engine.createMissingTables();  // both directories, as the program's first start makes them
    Table clients(engine, "ClientsTable", "DatabaseFiles", "clients.DB");
    clients.open();
    for (const char* name : {"Walk-in", "Zoë Ångström", "o'Brien"}) {
      clients.insert();
      clients.fieldByName("LastName").setText(name);
      clients.post();
    }
    clients.remove();  // a gap in the customer numbers, which must stay
    Table stock(engine, "StockTable", "DatabaseFiles", "stock.db");
    stock.open();
    for (const char* part : {"B-2", "a-1", ""}) {
      stock.insert();
      stock.fieldByName("PartNumber").setText(part);
      stock.fieldByName("Quantity").setText("3.25");
      stock.post();
    }
    Table sales(engine, "SalesTable", "DatabaseFiles", "NewSales");
    sales.open();
    for (int i = 0; i < 2500; ++i) {  // more than one batch of the server's scan
      sales.insert();
      sales.fieldByName("OrderNumber").setText(std::to_string(1000 + i / 3));
      sales.fieldByName("Total").setText("19.99");
      sales.post();
    }
  }
  const std::string before = shopContents(EngineConfig::forDataDirectory(local));
  auto tables = migrate(migrationSide(local.string()), migrationSide(server));
  ASSERT_EQ(tables.size(), shopTables().size());
  EXPECT_EQ(shopContents(migrationSide(server)), before);

  // Back to a new directory: the same records, the same customer numbers.
  const auto back = dir.path() / "back";
  migrate(migrationSide(server), migrationSide(back.string()));
  EXPECT_EQ(shopContents(EngineConfig::forDataDirectory(back)), before);

  // A target with records is refused, and keeps what it had.
  const std::string message = [&] {
    try {
      migrate(migrationSide(local.string()), migrationSide(back.string()));
    } catch (const Error& e) {
      return std::string(e.what());
    }
    return std::string("no error");
  }();
  EXPECT_NE(message.find("already holds"), std::string::npos) << message;
  EXPECT_EQ(shopContents(EngineConfig::forDataDirectory(back)), before);

  // corvanta-db check and dump read the shop on the server as they read local files.
  const auto ini = dir.path() / "engine.ini";
  std::ofstream(ini) << "[Aliases]\nDatabaseFiles = " << server << "\nDatabaseFilesQVX = " << server
                     << "\n";
  ::setenv("CORVANTA_ENGINE_CONFIG", ini.c_str(), 1);
  std::ostringstream out, err;
  EXPECT_EQ(runDbTool({"check"}, out, err), 0) << out.str() << err.str();
  EXPECT_NE(out.str().find("2 records"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("2500 records"), std::string::npos) << out.str();
  std::ostringstream dumped;
  EXPECT_EQ(runDbTool({"dump", "stock.db"}, dumped, err), 0) << err.str();
  const std::string csv = dumped.str();
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 4) << csv;

  // The audit finds on the server what it finds in the files the shop came from (here: every
  // order has lines and no billing record).
  std::ostringstream onServer, inFiles;
  EXPECT_EQ(runDbTool({"audit", "--csv"}, onServer, err), 1) << err.str();
  const auto localIni = dir.path() / "local.ini";
  std::ofstream(localIni) << "[Aliases]\nDatabaseFiles = " << (local / "DatabaseFiles").string()
                          << "\nDatabaseFilesQVX = " << (local / "DatabaseFilesQVX").string()
                          << "\n";
  ::setenv("CORVANTA_ENGINE_CONFIG", localIni.c_str(), 1);
  EXPECT_EQ(runDbTool({"audit", "--csv"}, inFiles, err), 1) << err.str();
  EXPECT_EQ(onServer.str(), inFiles.str());
  EXPECT_NE(onServer.str().find("1833"), std::string::npos) << onServer.str();
  ::unsetenv("CORVANTA_ENGINE_CONFIG");
}

TEST_F(MigrateTest, AMissingSourceOrAPasswordIsRefused) {
  EXPECT_THROW(migrate(migrationSide((dir.path() / "none").string()), migrationSide(server)),
               Error);
  EXPECT_THROW(migrationSide("postgresql:host=x password=secret"), Error);
  EXPECT_THROW(migrationSide("postgresql://till:secret@server/shop"), Error);
}

}  // namespace
}  // namespace corvanta::test
