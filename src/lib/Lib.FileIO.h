#pragma once
// The file layer: every write of a file that must outlive the process goes
// through these calls, so that tests replace them to inject faults. Log lines
// and the whole-file copies of TFolder are written directly.
//
// When written bytes reach the disk. A call that returns has put its bytes in
// the system's cache, which keeps them when the process fails or is killed;
// only a flush (FSync) puts them on the disk, which a power loss does not take
// away. The code base writes in this one order:
// - A file written whole (ReplaceFile: key files, the credential file, the
//   account list, stored values, part-cache files, the cipher's files) is
//   written to a temporary file beside it, flushed, closed and renamed over
//   the old name. The folder is not flushed: after a power loss the name may
//   still give the old file, never a torn new one.
// - A commit of the chain database (1) appends its entries to the commit
//   journal, the file created on the first commit and kept open; (2) writes
//   the chain files; (3) voids the journal's first entry, which closes the
//   commit. Closing the database removes the journal, unless an undo is still
//   owed. Each step starts only once the one before returned, so a failed
//   write or a killed process leaves a journal that undoes the commit whole
//   (the undo writes the saved records back, cuts the chains, then voids or
//   removes the journal). Nothing of a commit is flushed, for its speed: after
//   a power loss the disk may hold any part of the three steps, and the commit
//   may be torn.
// - The discard of a sparse chain writes the new chain file beside the old one
//   and renames it over it, without a flush: after a power loss the chain may
//   be torn.
// To survive a power loss as well, a commit would flush the journal after (1),
// and its folder once after creating the journal; the written chain files
// after (2), before (3); and the discard's file before its rename and the
// folder after every rename. That costs a disk's flush time per commit, which
// the code base does not pay.

#include <sys/types.h>

#include <cstddef>

// The file calls, with the operating system's conventions: -1 and errno on
// failure. The default object calls the system.
// Which file an open descriptor reads: equal for every open of the same file,
// different once another file took its name.
struct TFileIdentity {
  dev_t Device = 0;
  ino_t Inode = 0;
  bool operator==(const TFileIdentity&) const = default;
};

class TFileIO {
 public:
  virtual ~TFileIO() = default;
  virtual int Open(const char* path, int flags, mode_t mode);
  virtual ssize_t PRead(int fd, void* buffer, size_t count, off_t offset);
  virtual ssize_t PWrite(int fd, const void* buffer, size_t count, off_t offset);
  // Writes at the file's position and moves it on.
  virtual ssize_t Write(int fd, const void* buffer, size_t count);
  virtual int FTruncate(int fd, off_t length);
  // Reserves disk space for [offset, offset + length), growing the file to its
  // end; the bytes it holds stay as they are. EOPNOTSUPP where the file system
  // cannot reserve.
  virtual int FAllocate(int fd, off_t offset, off_t length);
  // The file's size in bytes, or -1.
  virtual off_t FileSize(int fd);
  // FileSize, and the file's identity in `identity`.
  virtual off_t SizeAndIdentity(int fd, TFileIdentity& identity);
  // SizeAndIdentity of the file that `path` names now (a symbolic link
  // followed), without opening it.
  virtual off_t SizeAndIdentityOf(const char* path, TFileIdentity& identity);
  // Puts the file's written bytes on the disk.
  virtual int FSync(int fd);
  virtual int Close(int fd);
  // A read-only shared mapping of the file's first `length` bytes (which may
  // reach past its end), or nullptr and errno. Writes through PWrite show in it
  // at once.
  virtual const void* Map(int fd, size_t length);
  virtual void Unmap(const void* address, size_t length);
  // Gives `from` the name `to`, replacing a file of that name in the same step.
  virtual int Rename(const char* from, const char* to);
  // Gives the file `from` the further name `to`; fails with EEXIST when `to` exists.
  virtual int Link(const char* from, const char* to);
  virtual int Unlink(const char* path);

  static TFileIO& Default();
};
