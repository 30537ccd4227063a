#include "platform/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>

namespace {

// A link chain this long is a loop; the name is then left alone.
constexpr int MaxLinkDepth = 40;

// "" for a bare name, else the path up to and with its last slash.
std::string FolderOf(const std::string& Path) {
  const size_t Slash = Path.rfind('/');
  return Slash == std::string::npos ? std::string() : Path.substr(0, Slash + 1);
}

// Follows symbolic links to the name the bytes belong under: replacing the
// link itself would cut it off from the file it points at.
std::string FollowLinks(std::string Path) {
  for (int Depth = 0; Depth < MaxLinkDepth; ++Depth) {
    struct stat St {};
    if (lstat(Path.c_str(), &St) != 0 || !S_ISLNK(St.st_mode)) return Path;
    char Target[PATH_MAX];
    const ssize_t Length = readlink(Path.c_str(), Target, sizeof Target);
    if (Length <= 0 || Length == static_cast<ssize_t>(sizeof Target)) return Path;
    std::string Next(Target, static_cast<size_t>(Length));
    Path = Next[0] == '/' ? Next : FolderOf(Path) + Next;
  }
  return Path;  // still a link: no regular file, so nothing is written
}

// Only a regular file that may be written is replaced. A file without any
// write permission was made read-only on purpose and is left alone even by
// root, whom the system would let replace it.
bool MayReplace(const std::string& Path, const struct stat& St) {
  return S_ISREG(St.st_mode) && (St.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 &&
         access(Path.c_str(), W_OK) == 0;
}

// Writes Data at Offset; Written counts the bytes that reached the file.
bool WriteAt(int Fd, const char* Data, size_t Size, off_t Offset, size_t& Written) {
  Written = 0;
  while (Written < Size) {
    const ssize_t N = pwrite(Fd, Data + Written, Size - Written, Offset + static_cast<off_t>(Written));
    if (N < 0 && errno == EINTR) continue;
    if (N <= 0) return false;
    Written += static_cast<size_t>(N);
  }
  return true;
}

bool ReadAt(int Fd, std::string& Out, size_t Size) {
  Out.resize(Size);
  size_t Read = 0;
  while (Read < Size) {
    const ssize_t N = pread(Fd, Out.data() + Read, Size - Read, static_cast<off_t>(Read));
    if (N < 0 && errno == EINTR) continue;
    if (N < 0) return false;
    if (N == 0) break;
    Read += static_cast<size_t>(N);
  }
  Out.resize(Read);
  return true;
}

// A name of its own beside Path, made with O_EXCL so no file is taken over.
// On failure errno tells why.
int CreateBeside(const std::string& Path, std::string& Name) {
  static unsigned Serial = 0;
  for (int Try = 0; Try < 100; ++Try) {
    Name = Path + ".new-" + std::to_string(getpid()) + "-" + std::to_string(Serial++);
    const int Fd = open(Name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (Fd >= 0 || errno != EEXIST) return Fd;
  }
  return -1;
}

// The new file takes the old one's owner and mode; a user who may not give a
// file away keeps the new one as his own, with the old mode all the same.
void TakeOwnerAndMode(int Fd, const struct stat& Old) {
  static_cast<void>(fchown(Fd, Old.st_uid, Old.st_gid));
  fchmod(Fd, Old.st_mode & 07777);
}

// The rename is on disk only once the folder is.
void SyncFolderOf(const std::string& Path) {
  const std::string Folder = FolderOf(Path);
  const int Fd = open(Folder.empty() ? "." : Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (Fd < 0) return;
  fsync(Fd);
  close(Fd);
}

// No new file fits in the folder: no permission to add one, or no room for
// another name, while the file itself may still be written.
bool FolderTakesNoFile(int Error) {
  return Error == EACCES || Error == EPERM || Error == ENOSPC || Error == EDQUOT;
}

// Puts back the old bytes that a refused write reached, and the old length.
void PutBack(int Fd, const std::string& Before, size_t Written, off_t OldSize) {
  size_t Restored = 0;
  if (!WriteAt(Fd, Before.data(), std::min(Written, Before.size()), 0, Restored)) return;
  if (Written > static_cast<size_t>(OldSize) && ftruncate(Fd, OldSize) != 0) return;
  fsync(Fd);
}

// Writes over the file from its start and only then cuts it to the new
// length, so a refused write has touched just the bytes it reached; those are
// put back from a copy, and the file is again as it was. Only a crash in the
// middle, or a disk that refuses the old bytes too, leaves it part new.
bool WriteInPlace(const std::string& Path, const struct stat& Old, const std::string& Bytes) {
  // Non-blocking and without following a link, so a FIFO or a device put
  // there since the check cannot hold the program; fstat then shows what it is.
  const int Fd = open(Path.c_str(), O_RDWR | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
  if (Fd < 0) return false;
  struct stat St {};
  std::string Before;
  bool Done = false;
  if (fstat(Fd, &St) == 0 && S_ISREG(St.st_mode) && St.st_ino == Old.st_ino && St.st_dev == Old.st_dev &&
      ReadAt(Fd, Before, std::min(static_cast<size_t>(St.st_size), Bytes.size()))) {
    // The cut comes last: until then the old tail is still in the file, and
    // a refused write is undone by the bytes it reached alone.
    size_t Written = 0;
    Done = WriteAt(Fd, Bytes.data(), Bytes.size(), 0, Written) && fsync(Fd) == 0 &&
           ftruncate(Fd, static_cast<off_t>(Bytes.size())) == 0;
    if (Done) {
      fsync(Fd);
    } else {
      PutBack(Fd, Before, Written, St.st_size);
    }
  }
  close(Fd);
  return Done;
}

}  // namespace

bool WriteWholeFile(const std::string& Name, const std::string& Bytes) {
  const std::string Path = FollowLinks(Name);
  struct stat Old {};
  const bool Exists = lstat(Path.c_str(), &Old) == 0;
  if (!Exists && errno != ENOENT) return false;
  if (Exists && !MayReplace(Path, Old)) return false;

  std::string Temporary;
  const int Fd = CreateBeside(Path, Temporary);
  if (Fd < 0) return Exists && FolderTakesNoFile(errno) && WriteInPlace(Path, Old, Bytes);
  size_t Written = 0;
  if (Exists) TakeOwnerAndMode(Fd, Old);
  // A full disk may show only when the bytes are flushed, so fsync decides.
  bool Done = WriteAt(Fd, Bytes.data(), Bytes.size(), 0, Written) && fsync(Fd) == 0;
  Done = close(Fd) == 0 && Done;
  if (Done) Done = rename(Temporary.c_str(), Path.c_str()) == 0;
  if (!Done) {
    unlink(Temporary.c_str());
    return false;
  }
  SyncFolderOf(Path);
  return true;
}

void IgnoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }
