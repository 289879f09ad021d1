#include "data/engine/EngineConfig.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <fstream>

#include "base/Text.h"
#include "data/engine/TableSchema.h"
#include "ui/Error.h"

#ifndef CORVANTA_SHARE_DIR
#define CORVANTA_SHARE_DIR ""
#endif

namespace corvanta {

namespace fs = std::filesystem;

namespace {

// Windows directory names compared as the shop's old machines did: case and slash
// direction do not matter, nor does a trailing separator.
std::string canonicalWindows(std::string_view p) {
  std::string out;
  for (char c : p)
    out += c == '/' ? '\\' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  while (!out.empty() && out.back() == '\\') out.pop_back();
  return out;
}

fs::path envDir(const char* var, const char* fallbackUnderHome) {
  if (const char* v = std::getenv(var); v && *v) return v;
  const char* home = std::getenv("HOME");
  return fs::path(home && *home ? home : ".") / fallbackUnderHome;
}

const char kDatabasePrefix[] = "postgresql:";

}  // namespace

bool EngineConfig::isDatabaseName(std::string_view value) {
  const std::string_view prefix = kDatabasePrefix;
  return value.size() > prefix.size() && equalsNoCase(value.substr(0, prefix.size()), prefix);
}

bool EngineConfig::namesPassword(std::string_view value) {
  std::string lower;
  for (char c : value) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower.find("password") != std::string::npos) return true;
  // postgresql://user:secret@host/db
  const auto scheme = lower.find("://");
  if (scheme == std::string::npos) return false;
  const auto at = lower.find('@', scheme);
  const auto colon = lower.find(':', scheme + 3);
  return at != std::string::npos && colon != std::string::npos && colon < at;
}

std::optional<std::string> EngineConfig::connection(std::string_view alias) const {
  auto value = this->alias(alias);
  if (!value || !isDatabaseName(value->string())) return std::nullopt;
  const std::string v = value->string();
  // "postgresql://host/db" is a URI libpq reads whole; "postgresql:service=shop" carries
  // keyword=value settings after the colon.
  if (v.compare(std::string_view(kDatabasePrefix).size(), 2, "//") == 0) return v;
  return v.substr(std::string_view(kDatabasePrefix).size());
}

EngineConfig EngineConfig::load(const fs::path& file) {
  std::ifstream in(file);
  if (!in) throw Error("Cannot read the engine configuration file '" + file.string() + "'");
  EngineConfig cfg;
  std::string line, section;
  while (std::getline(in, line)) {
    line = trim(line);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line.front() == '[' && line.back() == ']') {
      section = trim(line.substr(1, line.size() - 2));
      continue;
    }
    auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string name = trim(line.substr(0, eq)), value = trim(line.substr(eq + 1));
    fs::path dir = value;
    if (isDatabaseName(value)) {
      if (namesPassword(value))
        throw Error("The engine configuration file '" + file.string() + "' holds a password for " +
                    name + ": keep it in ~/.pgpass or a connection service file instead");
    } else if (dir.is_relative()) {
      dir = file.parent_path() / dir;
    }
    if (equalsNoCase(section, "Aliases"))
      cfg.setAlias(name, dir);
    else if (equalsNoCase(section, "Paths"))
      cfg.mapPath(name, dir);
    else if (equalsNoCase(section, "Backups"))
      cfg.setBackupOption(file, name, value);
  }
  return cfg;
}

void EngineConfig::setBackupOption(const fs::path& file, const std::string& name,
                                   const std::string& value) {
  const auto bad = [&] {
    return Error("The engine configuration file '" + file.string() + "' sets " + name +
                 " under [Backups] to '" + value + "', which it cannot take");
  };
  if (equalsNoCase(name, "Directory")) {
    fs::path dir = value;
    backups_.directory = dir.is_relative() ? file.parent_path() / dir : dir;
  } else if (equalsNoCase(name, "Automatic")) {
    if (equalsNoCase(value, "yes") || value == "1" || equalsNoCase(value, "true"))
      backups_.automatic = true;
    else if (equalsNoCase(value, "no") || value == "0" || equalsNoCase(value, "false"))
      backups_.automatic = false;
    else
      throw bad();
  } else if (equalsNoCase(name, "Daily") || equalsNoCase(name, "Weekly")) {
    int n = -1;
    auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
    if (ec != std::errc() || p != value.data() + value.size() || n < 0 || n > 1000) throw bad();
    (equalsNoCase(name, "Daily") ? backups_.daily : backups_.weekly) = n;
  }
}

fs::path EngineConfig::backupDirectory() const {
  if (!backups_.directory.empty()) return backups_.directory;
  return envDir("XDG_DATA_HOME", ".local/share") / "corvanta" / "backups";
}

EngineConfig EngineConfig::forDataDirectory(const fs::path& dir) {
  EngineConfig cfg;
  cfg.setAlias("DatabaseFiles", dir / "DatabaseFiles");
  cfg.setAlias("DatabaseFilesQVX", dir / "DatabaseFilesQVX");
  return cfg;
}

fs::path EngineConfig::fileInForce() {
  if (const char* v = std::getenv("CORVANTA_ENGINE_CONFIG"); v && *v) return v;
  return envDir("XDG_CONFIG_HOME", ".config") / "corvanta" / "engine.ini";
}

EngineConfig EngineConfig::fromEnvironment() {
  if (const char* v = std::getenv("CORVANTA_ENGINE_CONFIG"); v && *v) return load(v);
  fs::path file = fileInForce();
  if (fs::exists(file)) return load(file);
  EngineConfig cfg = forDataDirectory(envDir("XDG_DATA_HOME", ".local/share") / "corvanta");
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  if (!ec) cfg.save(file);  // a read-only home still runs on the defaults
  return cfg;
}

void EngineConfig::save(const fs::path& file) const {
  std::ofstream out(file);
  out << "; Corvanta engine configuration: the directory each database alias names.\n"
         "; [Paths] maps Windows-style report and help directories to local ones, e.g.\n"
         "; C:\\Program Files\\DARROWMERE\\DataBase Files = /srv/shop/reports\n"
         "[Aliases]\n";
  for (const auto& [name, dir] : aliases_) out << name << " = " << dir.string() << "\n";
  out << "\n[Paths]\n";
  for (const auto& [name, dir] : paths_) out << name << " = " << dir.string() << "\n";
  out << "\n; Automatic backups: at most one a day, when the program starts.\n[Backups]\n"
      << "Automatic = " << (backups_.automatic ? "yes" : "no") << "\n"
      << "Daily = " << backups_.daily << "\n"
      << "Weekly = " << backups_.weekly << "\n";
  if (!backups_.directory.empty()) out << "Directory = " << backups_.directory.string() << "\n";
  if (!out) throw Error("Cannot write the engine configuration file '" + file.string() + "'");
}

void EngineConfig::setAlias(const std::string& alias, const fs::path& dir) {
  for (auto& [name, d] : aliases_)
    if (equalsNoCase(name, alias)) {
      d = dir;
      return;
    }
  aliases_.emplace_back(alias, dir);
}

std::optional<fs::path> EngineConfig::alias(std::string_view name) const {
  for (const auto& [n, d] : aliases_)
    if (equalsNoCase(n, name)) return d;
  return std::nullopt;
}

void EngineConfig::mapPath(const std::string& windowsDir, const fs::path& localDir) {
  paths_.emplace_back(windowsDir, localDir);
}

fs::path EngineConfig::shareDirectory() {
  if (const char* v = std::getenv("CORVANTA_SHARE_DIR"); v && *v) return v;
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    for (fs::path p : {exe.parent_path() / "../share/corvanta", exe.parent_path() / "share"})
      if (fs::exists(p / "reports", ec)) return fs::weakly_canonical(p, ec);
  }
  return CORVANTA_SHARE_DIR;
}

fs::path EngineConfig::resolve(std::string_view windowsPath) const {
  const std::string want = canonicalWindows(windowsPath);
  std::vector<std::pair<std::string, fs::path>> maps = paths_;
  // The shipped files stand behind the directories the program names, unless configured.
  const fs::path share = shareDirectory();
  maps.emplace_back("C:\\Program Files\\DARROWMERE\\DataBase Files", share / "reports");
  maps.emplace_back("C:\\windows\\help", share / "help");
  const std::pair<std::string, fs::path>* best = nullptr;
  size_t bestLen = 0;
  for (const auto& m : maps) {
    std::string prefix = canonicalWindows(m.first);
    if (prefix.empty() || prefix.size() < bestLen) continue;
    if (want == prefix ||
        (want.size() > prefix.size() && want.compare(0, prefix.size(), prefix) == 0 &&
         want[prefix.size()] == '\\')) {
      if (prefix.size() > bestLen || !best) {
        best = &m;
        bestLen = prefix.size();
      }
    }
  }
  std::string rest;
  if (best) {
    rest = std::string(windowsPath.substr(std::min(windowsPath.size(), bestLen)));
  } else {
    rest = std::string(windowsPath);
  }
  std::replace(rest.begin(), rest.end(), '\\', '/');
  while (best && !rest.empty() && rest.front() == '/') rest.erase(rest.begin());
  return best ? best->second / rest : fs::path(rest);
}

}  // namespace corvanta
