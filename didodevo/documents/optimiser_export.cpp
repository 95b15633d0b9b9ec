/*
 * Writes an optimiser job to a new file and then books its items on a cutting batch. SENDOPTIMISE
 * gathers the job's items, has the file composed from them, writes it, and only afterwards locks
 * and changes the records through one ScopedChange. The file therefore comes first: a refusal up
 * to that point books nothing, while a failed commit leaves the file in place without its batch.
 * The positions in file.written point into the gathered record numbers, which ties the composed
 * file to the records booked.
 */
#include "didodevo/documents/optimiser_export.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <filesystem>
#include <random>

#include "didodevo/data/clients/client.h"
#include "didodevo/data/column_number.h"
#include "didodevo/documents/item_view.h"
#include "didodevo/data/orders/delivery_list.h"
#include "didodevo/data/orders/delserv.h"
#include "didodevo/data/orders/invoice.h"
#include "didodevo/data/production/optjob.h"
#include "didodevo/data/production/prodbat.h"
#include "didodevo/data/production/station.h"
#include "didodevo/data/settings/gcp.h"
#include "didodevo/data/settings/glass.h"
#include "didodevo/data/stock/stock.h"
#include "helpers/pel2dll/message_sink.h"
#include "helpers/pel2dll/scoped_change.h"
#include "helpers/pel3dll/counters.h"
#include "helpers/pel3dll/output_door.h"
#include "helpers/pel3dll/weight.h"
#include "platform/os/file_spec.h"
#include "platform/runtime/strfuncs.h"

namespace didodevo::documents {
namespace {

using pel3dll::Rank;
using runtime::Value;

// The fraction is cut off, not rounded: 12.9 gives "12".
std::string Digits(double n) { return std::to_string(static_cast<std::int64_t>(n)); }
// The system's error number in the default numeric width.
std::string ErrorNumber(int error) { return runtime::Str(error, 10); }

std::string Text(xbase::DataServer& t, const char* column) { return t.fieldGet(column).text(); }
bool Logic(xbase::DataServer& t, const char* column) { return t.fieldGet(column).logic(); }

// items and recNos run in parallel: entry i of one belongs to entry i of the other, so both must
// be filled together and neither sorted alone.
struct Gathered {
  std::vector<JobItem> items;
  std::vector<std::uint32_t> recNos;
  int batched = 0;  // items with a cutting batch already
};

Gathered GatherItems(int job, bool stockWithMark) {
  Gathered g;
  DELIVERYLIST items;
  INVOICE orders;
  CLIENT clients;
  DELSERV services;
  STATION stations;
  // ReadItemView seeks in these index orders. If one cannot be set the result is empty, which the
  // caller cannot tell from a job without items.
  if (!items.setOrder("OPTJOB") || !orders.setOrder("IORDER") || !clients.setOrder("CLREF") ||
      !services.setOrder("DELSERV") || !stations.setOrder("reference"))
    return g;
  const std::string key = runtime::Str(job, 8);
  if (!items.seek(Value(key), true)) return g;
  // The index keeps a job's items together, so the first row of another job ends the walk.
  for (; !items.eof() && static_cast<int>(Num(items, "OPTJOB")) == job; items.skip()) {
    JobItem j;
    j.orderFound = ReadItemView(items, orders, clients, services, stations, stockWithMark, j.item);
    if (Num(items, "PRODBATCHC") != 0) ++g.batched;
    // The record number is kept so that the item can be locked and read again once the file is
    // written.
    g.recNos.push_back(items.recNo());
    g.items.push_back(std::move(j));
  }
  return g;
}

}  // namespace

// The parts have fixed widths: "FLOAT", 6 and 123 give "FLOAT", three blanks, " 6", "-" and "
// 123". A product longer than eight characters is cut to eight.
std::string SETMATERIALCODE(const std::string& product, double thick, int productRef) {
  return runtime::PadR(product, 8) + runtime::Str(runtime::Round(thick, 0), 2) + "-" + runtime::Str(productRef, 4);
}

std::string SETMATERIALCODE(int productRef) {
  STOCK stock;
  // An unknown product gives a single blank, not an empty text.
  if (!stock.setOrder("PPRODREF") || !stock.seek(Value(static_cast<double>(productRef)))) return " ";
  return SETMATERIALCODE(stock.fieldGet("PRODUCT").text(), Num(stock, "THICK"), productRef);
}

// Fills path only on true and why only on false.
bool OptimiserFilePath(const std::string& folder, const std::string& name, std::string& path, std::string& why) {
  namespace fs = std::filesystem;
  // A stored folder reads as every stored path does ("Q:\OPT\" is /OPT/).
  const std::string stored = runtime::AllTrim(folder);
  const fs::path dir(os::MapPath(stored));
  if (dir.empty() || !dir.is_absolute()) {
    why = "The Folder For Optimiser Files Must Be A Whole Path: " + stored;
    return false;
  }
  // Parts are compared whole, so a folder named "a..b" passes while a step up through ".." does
  // not.
  for (const fs::path& part : dir) {
    if (part == "." || part == "..") {
      why = "The Folder For Optimiser Files May Not Hold \".\" Or \"..\": " + stored;
      return false;
    }
  }
  // The name must have no folder part, because joining an absolute name to dir would replace dir
  // altogether.
  const fs::path file(name);
  if (name.empty() || file.has_parent_path() || name == "." || name == "..") {
    why = "Not A File Name: " + name;
    return false;
  }
  path = (dir / file).string();
  return true;
}

// The pieces go to a temporary file that gets its final name only when complete, so path never
// shows a half-written file. error holds the system's error number when a step fails and stays 0
// when this first check finds the file.
FileOutcome WriteNewFile(const std::string& path, const std::vector<std::string>& pieces, int& error) {
  error = 0;
  // This check only spares the work of writing; the link below is what decides when another writer
  // takes the name in the meantime.
  if (::access(path.c_str(), F_OK) == 0) return FileOutcome::kExists;
  std::random_device rd;
  // The temporary file lies in the same folder because a hard link cannot cross file systems. The
  // process number and a random number keep the names of parallel runs apart.
  const std::string temp = path + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(rd());
  // O_EXCL makes the open fail when the temporary name is already in use, instead of writing into
  // that file.
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    error = errno;
    return FileOutcome::kCreateFailed;
  }
  for (const std::string& piece : pieces) {
    // A write may take fewer bytes than it was given, so done counts what has been taken and the
    // next write goes on from there.
    std::size_t done = 0;
    while (done < piece.size()) {
      const ssize_t n = ::write(fd, piece.data() + done, piece.size() - done);
      if (n <= 0) {
        // A write of 0 bytes sets no errno and would repeat without end, so it is reported as an
        // input/output error.
        error = n < 0 ? errno : EIO;
        ::close(fd);
        ::unlink(temp.c_str());
        return FileOutcome::kWriteFailed;
      }
      done += static_cast<std::size_t>(n);
    }
  }
  // Flushing comes before the link so that a late disk error shows up while the file has only its
  // temporary name.
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    error = errno;
    ::unlink(temp.c_str());
    return FileOutcome::kCloseFailed;
  }
  // A link never replaces a file: of two writers of one name, one wins.
  if (::link(temp.c_str(), path.c_str()) != 0) {
    // errno is saved before unlink, which may overwrite it.
    error = errno;
    ::unlink(temp.c_str());
    // EEXIST here means the name was taken after the check at the top, so the caller gets the same
    // outcome as from that check.
    return error == EEXIST ? FileOutcome::kExists : FileOutcome::kCreateFailed;
  }
  ::unlink(temp.c_str());
  return FileOutcome::kWritten;
}

namespace {

// The job as the optimiser file describes it.
OptimiserJob JobOf(OPTJOB& jobs, GLASS& glass, int jobNumber) {
  OptimiserJob job;
  job.number = jobNumber;
  job.keyChar = Text(jobs, "KEYCHR");
  job.productRef = static_cast<int>(Num(jobs, "PRODUCTREF"));
  job.thick = Num(jobs, "THICK");
  job.folder = runtime::AllTrim(Text(glass, "OPTIMISE"));
  job.materialCode = SETMATERIALCODE(job.productRef);
  // A table object of its own finds the job's first item, whose stock text stands for the whole
  // job. A job without items gets an empty text.
  DELIVERYLIST first;
  first.setOrder("OPTJOB");
  job.stockOp4 = first.seek(Value(runtime::Str(jobNumber, 8)), true) && Num(first, "OPTJOB") == jobNumber
                     ? first.SHOWSTOCKOP4()
                     : "";
  return job;
}

// What the user is told when the file was not written; empty when it was.
std::string FileRefusal(FileOutcome outcome, const std::string& path, int error) {
  // The caller takes an empty text as success, so each outcome other than kWritten has to return a
  // message.
  switch (outcome) {
    case FileOutcome::kWritten:
      break;
    case FileOutcome::kExists:
      return path + " Already Exists and Cannot Be Overwritten - Delete Or Re Name File Then Re-Try";
    case FileOutcome::kCreateFailed:
      return "ERROR CREATING " + path + ".....DOS ERROR " + ErrorNumber(error);
    case FileOutcome::kWriteFailed:
      return "ERROR WRITING " + path + ".....DOS ERROR " + ErrorNumber(error);
    case FileOutcome::kCloseFailed:
      return "ERROR CLOSING " + path + ".....DOS ERROR " + ErrorNumber(error);
  }
  return {};
}

// The services of the booked items start again at their stations.
void RestartServices(pel2dll::ScopedChange& change, DELIVERYLIST& items, DELSERV& services,
                     const std::vector<std::uint32_t>& toBook) {
  for (std::uint32_t rec : toBook) {
    items.goTo(rec);
    const std::string key = runtime::Str(Num(items, "DELREF"), 8);
    if (!services.seek(Value(key), true)) continue;
    // The record numbers are collected first, so that the walk along the index is over before
    // locks and writes touch the same table.
    std::vector<std::uint32_t> serviceRecs;
    for (; !services.eof() && runtime::Str(Num(services, "DELREF"), 8) == key; services.skip())
      serviceRecs.push_back(services.recNo());
    for (std::uint32_t s : serviceRecs) {
      // A service that cannot be locked ends the work on this item's services.
      if (change.lock(services, s, Rank::kDetail) == 0) break;
      change.put(services, s, "PRODBATCH", Value(0.0));
      change.put(services, s, "ACTUAL", Value(runtime::Date()));
    }
  }
}

// The items booked on cutting batch batch, their later stations cleared.
// Returns the description of the last one.
std::string BookOnBatch(pel2dll::ScopedChange& change, DELIVERYLIST& items, const std::vector<std::uint32_t>& toBook,
                        std::int64_t batch) {
  std::string description;
  for (std::uint32_t rec : toBook) {
    // Once the change has failed no further item is touched.
    if (!change) break;
    items.goTo(rec);
    // Each item overwrites the description, so the last one in toBook names the batch.
    description = items.SHOWSTOCKRAW();
    change.put(items, rec, "PRODBATCHC", Value(static_cast<double>(batch)));
    change.put(items, rec, "PRODBATCHT", Value(0.0));
    change.put(items, rec, "PRODBATCHD", Value(0.0));
    change.put(items, rec, "CUTDATE", Value(runtime::Date()));
    change.put(items, rec, "TOUGHDATE", Value(runtime::Date()));
  }
  return description;
}

}  // namespace

// out.written turns true as soon as the file exists, even if the booking then fails; out.batch and
// out.booked are filled only after a commit that booked items. A caller must look at them
// separately.
ExportOutcome SENDOPTIMISE(int jobNumber, bool deleteJob, OptimiserSettings settings,
                           const std::function<bool()>& advance) {
  ExportOutcome out;
  OPTJOB jobs;
  GLASS glass;
  GCP counters;
  if (!jobs.setOrder("JOB") || !jobs.seek(Value(static_cast<double>(jobNumber)))) {
    pel2dll::WarningMessage("Optimiser Job " + Digits(jobNumber) + " Not Found");
    return out;
  }
  glass.goTop();
  counters.goTop();
  int code = static_cast<int>(Num(jobs, "OPTIMISER"));
  // The job's own optimiser comes first, and 0 means the general default from the GLASS settings.
  if (code == 0) code = static_cast<int>(Num(glass, "OPTIMISER"));
  if (code < kEasyCut || code > kGyGlassCutCsv) {
    pel2dll::WarningMessage(
        "Cannot Optimise - Please Set The Optimiser Software In Utilities/Optimising Defaults Of This Module");
    return out;
  }
  // settings is the caller's copy passed by value: these four flags are replaced from the stored
  // settings, while the date in it is used below for the batch and the job.
  settings.labelDued = Logic(glass, "LABELDUED");
  settings.opToughT = Logic(glass, "OPTOUGHT");
  settings.opDelref = Logic(glass, "OPDELREF");
  settings.useStationLetters = Logic(counters, "USESTATLAB");

  OptimiserJob job = JobOf(jobs, glass, jobNumber);
  Gathered g = GatherItems(jobNumber, Logic(glass, "OPTOUGHN"));
  job.itemCount = static_cast<int>(g.items.size());

  OptimiserFile file;
  ComposeOptimiserFile(code, job, g.items, settings, file, advance);
  // A missing order is reported but does not stop the export.
  for (int order : file.missingOrders) pel2dll::WarningMessage("Order " + Digits(order) + " Not Found");
  // With nothing composed, the run ends before any file is created or record locked.
  if (file.pieces.empty()) return out;
  if (file.cleaned > 0)
    pel2dll::WarningMessage(Digits(file.cleaned) + " Text(s) Held A Line End Or A Separator Of The " + file.name +
                            " File - Written With A Space In Its Place");

  std::string why;
  if (!OptimiserFilePath(job.folder, file.fileName, out.path, why)) {
    pel2dll::WarningMessage(why);
    return out;
  }
  // Asked before the file is created, so a refusal leaves nothing on disk.
  if (const std::string refused = pel3dll::OutputRefused(); !refused.empty()) {
    pel2dll::WarningMessage(refused);
    return out;
  }
  int error = 0;
  const FileOutcome written = WriteNewFile(out.path, file.pieces, error);
  if (const std::string refusal = FileRefusal(written, out.path, error); !refusal.empty()) {
    pel2dll::WarningMessage(refusal);
    return out;
  }
  out.written = true;

  // The batch takes the written items that have no cutting batch, read
  // again under their locks; nothing is booked unless all of it holds.
  DELIVERYLIST items;
  DELSERV services;
  PRODBAT batches;
  services.setOrder("DELSERV");
  pel2dll::ScopedChange change;
  const runtime::Date today = settings.today;
  std::vector<std::uint32_t> toBook;
  std::vector<std::uint32_t> heldItems;
  for (std::size_t index : file.written) {
    // No locks were held while the file was composed, so another user may have booked an item
    // since. PRODBATCHC is therefore read again under the lock.
    const std::uint32_t rec = change.lock(items, g.recNos[index], Rank::kItem);
    if (rec == 0) break;
    // heldItems takes every locked item and toBook only those without a batch. If three items are
    // written and one already has a batch, three get today's OPDATE and two are booked.
    heldItems.push_back(rec);
    if (Num(items, "PRODBATCHC") == 0) toBook.push_back(rec);
  }
  jobs.seek(Value(static_cast<double>(jobNumber)));
  const std::uint32_t jobRec = change ? change.lock(jobs, Rank::kHeader) : 0;
  std::int64_t batch = 0;
  std::string description;
  // When every written item already has a batch, no new one is made, and only the dates and the
  // job are updated.
  if (change && !toBook.empty()) {
    RestartServices(change, items, services, toBook);
    counters.goTop();
    const std::uint32_t counterRec = change ? change.lock(counters, Rank::kBalance) : 0;
    const std::uint32_t batchRec = change ? change.append(batches, Rank::kHeader) : 0;
    // A number is drawn from the counter only when both the counter and the new batch record are
    // held.
    if (counterRec != 0 && batchRec != 0) {
      std::string refusal;
      batch = pel3dll::GetNextReference(counters, "PRODBATCH", &refusal);
      // No number means no batch: the reason is handed to the change, which is thereby marked as
      // failed.
      if (batch == 0) change.fail(xbase::Status::Error(refusal));
      change.wrote(batch != 0, counters);
    }
    description = BookOnBatch(change, items, toBook, batch);
    // Checked again because drawing the number or booking the items may have failed the change.
    if (change) {
      change.put(batches, batchRec, "PRODBATCH", Value(static_cast<double>(batch)));
      change.put(batches, batchRec, "STATIONREF", jobs.fieldGet("STATIONREF"));
      change.put(batches, batchRec, "BDATE", Value(today));
      change.put(batches, batchRec, "DESCRIPT", Value(description));
      change.put(batches, batchRec, "PAYNO", Value(static_cast<double>(pel3dll::SetPayno())));
      change.put(batches, batchRec, "OPFILE", Value(out.path));
      change.put(batches, batchRec, "PRODUCTREF", jobs.fieldGet("PRODUCTREF"));
    }
  }
  // Items that were in a batch before also get the date, since they are in the file too.
  for (std::uint32_t rec : heldItems) change.put(items, rec, "OPDATE", Value(today));
  if (jobRec != 0) {
    change.put(jobs, jobRec, "LASTOP", Value(today));
    // The job is deleted within the same change as the booking, so it is not removed on its own.
    if (deleteJob) change.deleteRecord(jobs, jobRec);
  }
  // The file is not taken back when the commit fails. The message therefore says that it was
  // created, and the result keeps written true without a batch.
  if (!change.commit()) {
    pel2dll::WarningMessage(out.path + " Created - The Production Batch And The Job Were Not Updated");
    return out;
  }
  if (!toBook.empty()) {
    out.batch = batch;
    // The references are collected only after the commit, so booked never lists an item whose
    // booking was not saved.
    for (std::uint32_t rec : toBook) {
      items.goTo(rec);
      out.booked.push_back(static_cast<std::int64_t>(Num(items, "DELREF")));
    }
    pel2dll::InfoMessage(out.path + " Created Successfully Using " + file.name +
                         "! - Production Batch:" + Digits(static_cast<double>(batch)) + " Created Successfully!");
  } else {
    pel2dll::InfoMessage(out.path + " Created Successfully!");
  }
  return out;
}

}  // namespace didodevo::documents
