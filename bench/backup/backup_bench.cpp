// The job backup and restore of a large house (20 bars, 2,000 products, 40,000
// transaction lines) against the zip tool on the same files at the same level:
//   backup  = the archive written through its part-file and read back whole
//             (the step a backup adds to the copies), against `zip -6`;
//   restore = extraction into scratch, the check, the swap, the data-file check
//             and every index rebuilt (a house ready to open), against `unzip`.
// Also the whole backup (archive, both folders, catalogue); the history rebuilt
// from twelve archives of the house against `zip -r -6` of the twelve sets; the
// File Recovery of the house against `zip -r -6` of its files; the job
// attachment of the same house against `zip -r -6` of its files; its start-up
// import (a house new to the data folder, backed up to the hard disk) against
// `unzip`; and a first synchronisation of 20 house folders of 10 archives each
// into an empty backup drive against `cp -a`; the whole backup with its upload
// to a loopback FTPS server against `zip -r -6` of the house's files; and the
// import of a 2,000-product cellar-ledger archive into the house (made a
// mainstock house for it) against `unzip` of the house's own archive. Prints
// the best of each over the rounds and the ratios to the tool.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/exchange/BACKFILE.h"
#include "app/exchange/BACKJOB.h"
#include "app/exchange/COMBHARD.h"
#include "app/exchange/IMPORTATT.h"
#include "app/exchange/IMPORTLEDGER.h"
#include "app/exchange/UPLOADFTP.h"
#include "app/exchange/MAILMENU.h"
#include "app/exchange/REINDEX.h"
#include "app/exchange/RESTJOB.h"
#include "app/jobs/CHECKVER.h"
#include "app/jobs/FILESWAP.h"
#include "app/jobs/GETHIST.h"
#include "app/jobs/SETFILES.h"
#include "app/jobs/HOUSEREC.h"
#include "app/jobs/JOBFILES.h"
#include "app/jobs/JOBUI.h"
#include "app/jobs/OPENHOUS.h"
#include "app/house/NEWJOB.h"
#include "app/settings/SETGET.h"
#include "app/toolkit/USERDIRS.h"
#include "bench/products_shape.h"
#include "platform/screen/screen.h"
#include "platform/tables/tables.h"
#include "tests/app/exchange/ledger_fixture.h"
#include "tests/platform/net/ftp_server.h"

namespace {

namespace fs = std::filesystem;
namespace tb = qv::tables;
using Clock = std::chrono::steady_clock;

constexpr const char* kHouse = "001";
constexpr int kBars = 20;
constexpr int kProducts = 2000;

const char* const kUsage =
    "bench_backup: the job backup and restore of a 20-bar, 2,000-product house\n"
    "against zip -6 and unzip of the same files; the history rebuilt from twelve\n"
    "archives of the house against zip -r -6 of the twelve sets (aim: within 2 x);\n"
    "the File Recovery of the house against zip -r -6 of its files (aim: within 5 x);\n"
    "its e-mail attachment against zip -r -6 and its start-up import against unzip;\n"
    "a first synchronisation of 20 folders of 10 archives against cp -a;\n"
    "the backup with its upload to a loopback FTPS server against zip -r -6 of\n"
    "the house's files (aim: within 2 x); the import of a 2,000-product\n"
    "cellar-ledger archive against unzip of the house's archive (aim: within 3 x).\n"
    "  --rounds N   rounds of each (default 3); the best is printed\n"
    "  --help       this text\n";

using qv::bench::itemCode;
using qv::bench::productCost;
std::string bar(int b) {
  char text[4];
  std::snprintf(text, sizeof text, "%02d", b);
  return text;
}

void buildHouse() {
  if (!qv::CREATEJOBTABLES(kHouse, "THE BENCH ARMS", "HIGH STREET") || !qv::FILLNEWJOB(kHouse, {})) std::abort();
  tb::SETDELETED(true);
  if (!qv::FILEOPEN(kHouse, 7) || !qv::WRITECLOSDATE(qv::Date::fromYMD(2024, 1, 31))) std::abort();
  tb::REPLACE("HTYPE", 3);
  if (!qv::FILEOPEN(kHouse, 2)) std::abort();
  for (int i = 0; i < kProducts; ++i) {
    tb::APPENDBLANK();
    tb::REPLACE("ITEMCODE", itemCode(i));
    tb::REPLACE("GROUP", itemCode(i).substr(0, 2));
    tb::REPLACE("DESC", "PRODUCT " + std::to_string(i));
    tb::REPLACE("COST", productCost(i));
  }
  if (!qv::FILEOPEN(kHouse, 3)) std::abort();
  for (int b = 2; b <= kBars; ++b) {
    tb::APPENDBLANK();
    tb::REPLACE("BAR", bar(b));
  }
  if (!qv::FILEOPEN(kHouse, 1)) std::abort();
  for (int b = 1; b <= kBars; ++b)
    for (int i = 0; i < kProducts; ++i) {
      tb::APPENDBLANK();
      tb::REPLACE("BAR", bar(b));
      tb::REPLACE("ITEMCODE", itemCode(i));
      tb::REPLACE("BARCODE", bar(b) + itemCode(i));
      tb::REPLACE("GROUP", itemCode(i).substr(0, 2));
      tb::REPLACE("OPEN", 10.0 + i % 13);
      tb::REPLACE("CLOS", 2.0 + i % 5);
      tb::REPLACE("SALE", 8.0 + i % 13 - i % 5);
      tb::REPLACE("SELL", 2.5 + (i % 31) * 0.1);
    }
  tb::CLOSEALL();
}

template <class F>
double bestOf(int rounds, F run) {
  double best = 1e300;
  for (int r = 0; r < rounds; ++r) {
    const auto start = Clock::now();
    run();
    best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
  }
  return best;
}

int shell(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 3;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc && std::atoi(argv[i + 1]) > 0) {
      rounds = std::atoi(argv[++i]);
      continue;
    }
    std::fprintf(stderr, "bench_backup: cannot use the argument \"%s\"\n%s", argv[i], kUsage);
    return 2;
  }

  char pattern[] = "/tmp/qv-bench-backup-XXXXXX";
  const fs::path root = ::mkdtemp(pattern);
  for (const char* sub : {"data", "settings", "stick", "hard", "Desktop", "attach"}) fs::create_directories(root / sub);
  setenv("HOME", root.c_str(), 1);
  setenv("XDG_DATA_HOME", root.c_str(), 1);
  const std::string data = (root / "data").string() + "/";
  qv::DATADISK(data);
  qv::SETTINGS((root / "settings").string() + "/");
  qv::TEMPLATES(QV_TEMPLATES_DIR);
  qv::BACKDISK((root / "stick").string() + "/QVSQ Backup Files/");
  qv::HARDBACKDISK((root / "hard").string() + "/");
  qv::NONINTEL(true);
  qv::CDESKTOP((root / "Desktop").string() + "/");
  qv::ATTACHLOCATION(qv::CDESKTOP());
  qv::SENDERID("BENCH");
  qv::jobui::SETQUIET(true);
  qv::screen::Options options;
  options.device = qv::screen::Device::Headless;
  qv::screen::open(options);

  std::printf("building the house: %d bars, %d products, %d lines ...\n", kBars, kProducts, kBars * kProducts);
  buildHouse();
  const auto names = qv::JOBARCHIVEFILES(kHouse);
  std::uint64_t bytes = 0;
  std::string list;
  for (const auto& n : names) {
    bytes += fs::file_size(data + n);
    list += " '" + n + "'";
  }
  std::printf("%zu files, %.1f MiB\n\n", names.size(), bytes / 1048576.0);

  const std::string ours = (root / "ours.QVB").string(), ref = (root / "ref.zip").string();
  const double backup = bestOf(rounds, [&] {
    if (qv::WRITEARCHIVE(ours, names) != 0) std::abort();
  });
  const double zipTool = bestOf(rounds, [&] {
    fs::remove(ref);
    if (shell("cd '" + data + "' && zip -q -6 '" + ref + "'" + list) != 0) std::abort();
  });
  const double whole = bestOf(rounds, [&] {
    if (!qv::BACKUPHOUSE(kHouse)) std::abort();
  });
  const double restore = bestOf(rounds, [&] {
    if (!qv::RESTOREARCHIVE(ours, kHouse, false).empty()) std::abort();
    qv::HOUSE(kHouse);
    if (!qv::CHECKVER()) std::abort();
    qv::CREATEINDEX(kHouse);
    tb::CLOSEALL();
  });
  // The restore's parts, once each.
  const double extractSwap = bestOf(1, [&] {
    if (!qv::RESTOREARCHIVE(ours, kHouse, false).empty()) std::abort();
  });
  const double check = bestOf(1, [&] {
    qv::HOUSE(kHouse);
    if (!qv::CHECKVER()) std::abort();
  });
  const double indexes = bestOf(1, [&] {
    qv::CREATEINDEX(kHouse);
    tb::CLOSEALL();
  });
  const std::string out = (root / "unzipped").string();
  const double unzipTool = bestOf(rounds, [&] {
    fs::remove_all(out);
    if (shell("unzip -q -o '" + ref + "' -d '" + out + "'") != 0) std::abort();
  });

  // The attachment and its import.
  const std::string copyBox = (root / "attach").string() + "/";
  const double attach = bestOf(rounds, [&] {
    if (!qv::MAKEATTACHMENT("JB", {kHouse}, qv::Date::fromYMD(2024, 1, 31), 1).error.empty()) std::abort();
  });
  const auto zipHouseFiles = [&] {
    fs::remove_all(copyBox);
    fs::create_directories(copyBox);
    for (const auto& n : qv::JOBARCHIVEFILES(kHouse)) fs::copy_file(data + n, copyBox + n);
    fs::remove(ref);
    if (shell("cd '" + copyBox + "' && zip -q -r -6 '" + ref + "' .") != 0) std::abort();
  };
  const double zipR = bestOf(rounds, zipHouseFiles);
  const std::string attachment = qv::ATTACHMENTNAME("BENCH", "JB", qv::Date::fromYMD(2024, 1, 31), 1);
  const std::string kept = (root / "attachment.QVB").string();
  fs::copy_file(qv::CDESKTOP() + attachment, kept, fs::copy_options::overwrite_existing);
  double import = 1e300;
  for (int r = 0; r < rounds; ++r) {
    for (const auto& n : qv::CODEFILES(kHouse)) fs::remove(data + n);
    fs::remove_all(root / "hard" / kHouse);
    fs::copy_file(kept, qv::CDESKTOP() + attachment, fs::copy_options::overwrite_existing);
    const auto start = Clock::now();
    const auto result = qv::IMPORTATTACHMENTS({}, {attachment});
    import = std::min(import, std::chrono::duration<double>(Clock::now() - start).count());
    if (result.houses.size() != 1 || !result.houses[0].replaced) std::abort();
  }
  const double unzipAttachment = bestOf(rounds, [&] {
    fs::remove_all(out);
    if (shell("unzip -q -o '" + kept + "' -d '" + out + "'") != 0) std::abort();
  });

  // A first synchronisation: 20 folders of 10 archives on the hard disk, an
  // empty backup drive.
  const fs::path hard = root / "synchard", stick = root / "syncstick", copy = root / "synccopy";
  const std::string block(256 * 1024, 'b');
  for (int f = 0; f < 20; ++f)
    for (int a = 0; a < 10; ++a) {
      char folder[16], name[48];
      std::snprintf(folder, sizeof folder, "%03d", 100 + f);
      std::snprintf(name, sizeof name, "%s-202401%02d.QVB", folder, a + 1);
      fs::create_directories(hard / folder);
      std::ofstream(hard / folder / name, std::ios::binary) << block << f << a;
    }
  qv::HARDBACKDISK(hard.string() + "/");
  qv::BACKDISK(stick.string() + "/");
  double sync = 1e300;
  for (int r = 0; r < rounds; ++r) {
    fs::remove_all(stick);
    fs::create_directories(stick);
    const auto start = Clock::now();
    qv::COMBINEHARD();
    sync = std::min(sync, std::chrono::duration<double>(Clock::now() - start).count());
  }
  const double cpA = bestOf(rounds, [&] {
    fs::remove_all(copy);
    if (shell("cp -a '" + hard.string() + "' '" + copy.string() + "'") != 0) std::abort();
  });
  // Every copy of ours is on the disk before it takes its name (a pulled drive
  // never holds half a backup); cp -a leaves that to the system.
  const double cpSynced = bestOf(rounds, [&] {
    fs::remove_all(copy);
    if (shell("cp -a '" + hard.string() + "' '" + copy.string() + "' && find '" + copy.string() +
              "' -type f -exec sync {} +") != 0)
      std::abort();
  });
  // Ours flush each drive once for the whole run (the data before the names).
  const double cpFlushed = bestOf(rounds, [&] {
    fs::remove_all(copy);
    if (shell("cp -a '" + hard.string() + "' '" + copy.string() + "' && sync -f '" + copy.string() + "'") != 0)
      std::abort();
  });
  qv::HARDBACKDISK((root / "hard").string() + "/");
  qv::BACKDISK((root / "stick").string() + "/QVSQ Backup Files/");

  std::printf("%-44s %8.3f s\n", "backup archive (written, read back)", backup);
  std::printf("%-44s %8.3f s\n", "reference: zip -6 of the same files", zipTool);
  std::printf("%-44s %8.2f x   (aim: within 1.5 x)\n", "ratio", backup / zipTool);
  std::printf("%-44s %8.3f s\n", "whole backup (archive, two folders, catalogue)", whole);
  std::printf("%-44s %8.3f s\n", "restore to a house ready to open", restore);
  std::printf("%-44s %8.3f s\n", "  of which extraction, check and swap", extractSwap);
  std::printf("%-44s %8.3f s\n", "  of which the data-file check", check);
  std::printf("%-44s %8.3f s\n", "  of which the indexes", indexes);
  std::printf("%-44s %8.3f s\n", "reference: unzip of the same archive", unzipTool);
  std::printf("%-44s %8.2f x   (aim: within 3 x)\n", "ratio", restore / unzipTool);
  std::printf("archive sizes: ours %.1f KiB, zip's %.1f KiB\n", fs::file_size(ours) / 1024.0, fs::file_size(ref) / 1024.0);
  std::printf("%-44s %8.3f s\n", "e-mail attachment (written, read back)", attach);
  std::printf("%-44s %8.3f s\n", "reference: zip -r -6 of its files", zipR);
  std::printf("%-44s %8.2f x   (aim: within 1.5 x)\n", "ratio", attach / zipR);
  std::printf("%-44s %8.3f s\n", "start-up import of the attachment", import);
  std::printf("%-44s %8.3f s\n", "reference: unzip of the attachment", unzipAttachment);
  std::printf("%-44s %8.2f x   (aim: within 3 x)\n", "ratio", import / unzipAttachment);
  std::printf("%-44s %8.3f s\n", "first synchronisation, 200 archives", sync);
  std::printf("%-44s %8.3f s\n", "reference: cp -a of the same tree", cpA);
  std::printf("%-44s %8.2f x   (aim: within 1.5 x)\n", "ratio", sync / cpA);
  std::printf("%-44s %8.3f s\n", "cp -a and one flush of the drive", cpFlushed);
  std::printf("%-44s %8.2f x\n", "ratio", sync / cpFlushed);
  std::printf("%-44s %8.3f s\n", "cp -a with every file synced", cpSynced);
  std::printf("%-44s %8.2f x\n", "ratio", sync / cpSynced);

  // Twelve stocktakes of the house, four weeks apart, each archived into the
  // hard-disk backup folder and copied as a set for the tool.
  const fs::path folder = root / "hard" / kHouse, sets = root / "sets";
  fs::create_directories(folder);
  qv::Date closing = qv::Date::fromYMD(2024, 1, 31);
  for (int period = 1; period <= 12; ++period, closing = closing + 28) {
    if (!qv::FILEOPEN(kHouse, 7)) std::abort();
    tb::REPLACE("REF", period);
    if (!qv::WRITECLOSDATE(closing)) std::abort();
    tb::CLOSEALL();
    if (qv::WRITEARCHIVE((folder / qv::JOBARCHIVENAME(kHouse, closing)).string(), names) != 0) std::abort();
    const fs::path set = sets / std::to_string(period);
    fs::create_directories(set);
    for (const auto& n : names) fs::copy_file(data + n, set / n);
  }
  const qv::Date lastClosing = closing - 28;
  qv::HOUSE(kHouse);
  const double history = bestOf(rounds, [&] {
    if (!qv::GETHISTORY(lastClosing)) std::abort();
  });
  const std::string ref12 = (root / "sets.zip").string();
  const double zipSets = bestOf(rounds, [&] {
    fs::remove(ref12);
    if (shell("cd '" + root.string() + "' && zip -q -r -6 '" + ref12 + "' sets") != 0) std::abort();
  });
  std::printf("%-44s %8.3f s\n", "history from twelve archives", history);
  std::printf("%-44s %8.3f s\n", "reference: zip -r -6 of the twelve sets", zipSets);
  std::printf("%-44s %8.2f x   (aim: within 2 x)\n", "ratio", history / zipSets);

  // The File Recovery (no duplicates, no questions) against zip -r of the files.
  std::string houseList;
  for (const auto& n : qv::filesWithExtension(root / "data", kHouse)) houseList += " '" + n + "'";
  const double recovery = bestOf(rounds, [&] {
    qv::HOUSE(kHouse);
    if (!qv::SETFILES(false, false) || !qv::RECOVERHOUSE(kHouse)) std::abort();
  });
  const std::string refHouse = (root / "house.zip").string();
  const double zipHouse = bestOf(rounds, [&] {
    fs::remove(refHouse);
    if (shell("cd '" + data + "' && zip -q -r -6 '" + refHouse + "'" + houseList) != 0) std::abort();
  });
  std::printf("%-44s %8.3f s\n", "File Recovery of the house", recovery);
  std::printf("%-44s %8.3f s\n", "reference: zip -r -6 of its files", zipHouse);
  std::printf("%-44s %8.2f x   (aim: within 5 x)\n", "ratio", recovery / zipHouse);

  // The whole backup with its upload: FTPS to a pyftpdlib server on loopback;
  // first the same backup without the cloud, the house as it stands now.
  {
    const double local = bestOf(rounds, [&] {
      if (!qv::BACKUPHOUSE(kHouse)) std::abort();
    });
    qv::testing::FtpServer server;
    fs::create_directories(server.root() + "/qvsq_cloud");
    setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    fs::create_directories(fs::path(qv::CLOUDPWDFILE()).parent_path());
    std::ofstream(qv::CLOUDPWDFILE()) << server.options().password << "\n";
    fs::permissions(qv::CLOUDPWDFILE(), fs::perms::owner_read | fs::perms::owner_write);
    qv::CLOUDQ((root / "cloudq").string() + "/");
    qv::CLOUDHOST(server.host());
    qv::CLOUDUSER(server.options().user);
    qv::CLOUDFOLDER("bench");
    qv::CLOUDCERTIFICATES() = server.certificate();
    const double uploaded = bestOf(rounds, [&] {
      if (!qv::BACKUPHOUSE(kHouse)) std::abort();
      if (!fs::is_empty(root / "cloudq")) std::abort();  // every file went up
    });
    qv::CLOUDHOST("");
    // The house has been through the history and the recovery: its files are
    // zipped again as they stand now.
    const double zipNow = bestOf(rounds, zipHouseFiles);
    std::printf("%-44s %8.3f s\n", "the same backup without the cloud", local);
    std::printf("%-44s %8.3f s\n", "backup with its upload to loopback FTPS", uploaded);
    std::printf("%-44s %8.3f s\n", "reference: zip -r -6 of its files now", zipNow);
    std::printf("%-44s %8.2f x   (aim: within 2 x)\n", "ratio", uploaded / zipNow);
  }

  // The cellar-ledger import: every product bought into the cellar and issued
  // to bars 01 and 02 in equal parts.
  {
    const qv::Date opening = qv::Date::fromYMD(2024, 1, 3);
    if (!qv::FILEOPEN(kHouse, 7)) std::abort();
    tb::REPLACE("HTYPE", 2);
    tb::REPLACE("OPENDATE", opening);
    if (!qv::FILEOPEN(kHouse, 3)) std::abort();
    for (const char* b : {"00", "50"}) {
      tb::APPENDBLANK();
      tb::REPLACE("BAR", b);
    }
    tb::CLOSEALL();
    qv::testing::Companion c;
    c.bars = {{"00", "CELLAR"}, {"01", "BAR 01"}, {"02", "BAR 02"}};
    c.suppliers = {{"BRW", "THE BREWERY"}};
    for (int i = 0; i < kProducts; ++i) {
      c.products.push_back({itemCode(i), "PRODUCT " + std::to_string(i), 0, 20, 0, 0, 20, 0});
      c.purchases.push_back({"BRW", "0001", opening + 2, "00" + itemCode(i), 20, 0.5});
      c.transfers.push_back({"00", "01", itemCode(i), 10});
      c.transfers.push_back({"00", "02", itemCode(i), 10});
    }
    c.closing = opening + 27;
    const std::string ledgerArchive = qv::BACKDISK() + "Ledger" + kHouse + "/" + opening.dtos() + ".zip";
    fs::create_directories(fs::path(ledgerArchive).parent_path());
    if (!qv::testing::writeCompanion(c, (root / "companion").string(), ledgerArchive)) std::abort();
    double imported = 1e300;
    for (int r = 0; r < rounds; ++r) {
      if (!qv::OPENHOUSE(kHouse)) std::abort();
      qv::jobui::QUEUEANSWERS({qv::windows::Answer::Yes});  // purchases exist from the second round
      const auto start = Clock::now();
      if (!qv::RUNIMPORTLEDGER()) std::abort();
      imported = std::min(imported, std::chrono::duration<double>(Clock::now() - start).count());
      tb::CLOSEALL();
    }
    // The import rewrites the whole house: unzip of its archive as it stands now.
    if (qv::WRITEARCHIVE(ours, qv::JOBARCHIVEFILES(kHouse)) != 0) std::abort();
    const double unzipNow = bestOf(rounds, [&] {
      fs::remove_all(out);
      if (shell("unzip -q -o '" + ours + "' -d '" + out + "'") != 0) std::abort();
    });
    // Before it writes a table the import backs the whole house up into the
    // hard-disk folder, which alone costs about a zip of its files.
    const double zipBeforeImport = bestOf(rounds, zipHouseFiles);
    std::printf("%-44s %8.3f s\n", "cellar-ledger import, 2,000 products", imported);
    std::printf("%-44s %8.3f s\n", "reference: unzip of the house's archive now", unzipNow);
    std::printf("%-44s %8.2f x   (aim: within 3 x)\n", "ratio", imported / unzipNow);
    std::printf("%-44s %8.3f s\n", "reference: zip -r -6 of its files now", zipBeforeImport);
    std::printf("%-44s %8.2f x   (its backup first is one such zip)\n", "ratio", imported / zipBeforeImport);
  }

  qv::screen::close();
  std::error_code ec;
  fs::remove_all(root, ec);
  return 0;
}
