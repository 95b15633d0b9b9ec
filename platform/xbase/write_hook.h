#pragma once
// What runs before every write the engine makes to a table's files: a
// record (and the DBF header), an index page (or an index header field),
// a memo's blocks (or the memo header).
//
// First the write barrier (the rollback journals of the changes of this
// process make what they hold durable before any file moves on), then the
// test hook (a kill at the Nth write, or a refused write). A failure of
// either is the write's failure: nothing of that write reaches the file.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/xbase/status.h"

namespace xbase {

enum class WriteKind { kRecord, kIndex, kMemo };

// Tests only: runs before each write with its kind and file; a status that
// is not ok refuses the write with that status. An empty hook (the
// default) lets every write through.
using WriteHook = std::function<Status(WriteKind kind, const std::string& file)>;
void SetWriteHook(WriteHook hook);

// Tests only: runs as a table's file is opened, with its path; a status
// that is not ok refuses the opening with it (kLocked: as though another
// held the file exclusively). An empty hook (the default) lets every
// opening through.
using OpenHook = std::function<Status(const std::string& file)>;
void SetOpenHook(OpenHook hook);
// Tests only: the same, for a check that watches every test (it runs
// first, so a test's own hook still runs after it). shared: the opening
// is for shared use.
using OpenWatch = std::function<Status(const std::string& file, bool shared)>;
void SetOpenWatch(OpenWatch watch);
// Called by the engine as it opens a table.
Status BeforeOpen(const std::string& file, bool shared);
// Whether a hook or a watch is set: BeforeOpen then needs the name the
// opening will use before it opens anything.
bool OpeningsWatched();

// The journals' barrier: run before a write while armed, with the write's
// kind and file, until it returns ok (it disarms itself then; the barrier
// arms it again when it left a journal for a later write). Set once by the
// journal.
using WriteBarrier = Status (*)(WriteKind kind, const std::string& file);
void SetWriteBarrier(WriteBarrier barrier);
void ArmWriteBarrier();

// Called by the engine's write paths.
Status BeforeWrite(WriteKind kind, const std::string& file);
// Before a write that a crash cannot leave naming anything (a new row's
// deleted placeholder): the test hook only, the barrier left for the next
// write, so a change that begins with an append makes its journal durable
// once, with that row in it.
Status BeforeWriteOfNothing(WriteKind kind, const std::string& file);
// Tests only: true inside the test hook while it runs for such a write.
bool WriteNamesNothing();

// The journals' note of what a change writes: run before record rec of the
// table at file (its path as the table names it) is written with bytes at
// offset `at` of the file, ahead of that write's BeforeWrite. Set once by
// the journal. True when a change's journal holds the record.
using RecordWriteNote = bool (*)(const std::string& file, uint32_t rec, std::string_view bytes, uint64_t at);
void SetRecordWriteNote(RecordWriteNote note);
bool NoteRecordWrite(const std::string& file, uint32_t rec, std::string_view bytes, uint64_t at);

}  // namespace xbase
