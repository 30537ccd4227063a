#pragma once
// The real ways a save goes wrong, for the tests of both saved files: a small
// disk that is full or has no room for another name, a file-size limit, and
// special files (FIFO, device, socket) under the file's name.
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <thread>

namespace file_faults {

// What a file holds, every byte; empty for a file that cannot be read.
inline std::string ReadFile(const std::string& Name) {
  std::ifstream In(Name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(In), {});
}

// The names in Folder, hidden ones and special files among them: what a
// save leaves behind.
inline std::set<std::string> Entries(const std::string& Folder = ".") {
  std::set<std::string> Names;
  for (const auto& E : std::filesystem::directory_iterator(Folder)) {
    Names.insert(E.path().filename().string());
  }
  return Names;
}

// A tmpfs of its own, mounted on a fresh folder while the object lives.
// Mounting needs root (CI runs as root); elsewhere Mounted() is false and Why
// says what the system answered, for the test to skip with.
class SmallDisk {
 public:
  explicit SmallDisk(const std::string& Options = "size=64k") {
    char Template[] = "/tmp/zembrat_disk_XXXXXX";
    if (mkdtemp(Template) == nullptr) {
      Why = std::string("no folder to mount on: ") + std::strerror(errno);
      return;
    }
    FPath = Template;
    if (mount("zembrat-test", FPath.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, Options.c_str()) != 0) {
      Why = "no tmpfs can be mounted here (it needs root): " + std::string(std::strerror(errno));
      return;
    }
    FMounted = true;
  }
  ~SmallDisk() {
    if (FMounted) umount2(FPath.c_str(), MNT_DETACH);
    if (!FPath.empty()) rmdir(FPath.c_str());
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool Mounted() const { return FMounted; }
  const std::string& Path() const { return FPath; }
  std::string Why;

  // Fills the disk until not one more byte fits in a new file.
  void Fill() const {
    const int Fd = open((FPath + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (Fd < 0) return;
    const std::string Block(4096, 'x');
    while (write(Fd, Block.data(), Block.size()) == static_cast<ssize_t>(Block.size())) {
    }
    while (write(Fd, "x", 1) == 1) {
    }
    close(Fd);
  }

  // Takes every free name: no new file can be made, while the files there may
  // still be written. Gives the number of files it made.
  int UseUpNames() const {
    int Made = 0;
    for (;; ++Made) {
      const std::string Name = FPath + "/name" + std::to_string(Made);
      const int Fd = open(Name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
      if (Fd < 0) return Made;
      close(Fd);
    }
  }

 private:
  std::string FPath;
  bool FMounted = false;
};

// The process's file-size limit lowered to Bytes while the object lives.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t Bytes) {
    getrlimit(RLIMIT_FSIZE, &FOld);
    rlimit Small = FOld;
    Small.rlim_cur = Bytes;
    FSet = setrlimit(RLIMIT_FSIZE, &Small) == 0;
  }
  ~FileSizeLimit() {
    if (FSet) setrlimit(RLIMIT_FSIZE, &FOld);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  bool Set() const { return FSet; }

 private:
  rlimit FOld{};
  bool FSet = false;
};

enum class SpecialKind { Fifo, Device, Socket };
inline const char* KindName(SpecialKind K) {
  return K == SpecialKind::Fifo ? "FIFO" : K == SpecialKind::Device ? "device" : "socket";
}

// Makes a special file named Name. A socket stays bound to the descriptor
// given back in SocketFd, to be closed by the caller. False with Why when the
// system refuses (a device node needs root).
inline bool MakeSpecialFile(SpecialKind K, const std::string& Name, int& SocketFd, std::string& Why) {
  SocketFd = -1;
  int Result = 0;
  if (K == SpecialKind::Fifo) Result = mkfifo(Name.c_str(), 0644);
  // A device node of its own (the numbers of the null device), never a link
  // to a system device, which a faulty save would replace.
  if (K == SpecialKind::Device) Result = mknod(Name.c_str(), S_IFCHR | 0666, makedev(1, 3));
  if (K == SpecialKind::Socket) {
    SocketFd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un Address{};
    Address.sun_family = AF_UNIX;
    std::strncpy(Address.sun_path, Name.c_str(), sizeof(Address.sun_path) - 1);
    Result = bind(SocketFd, reinterpret_cast<sockaddr*>(&Address), sizeof(Address));
  }
  if (Result != 0) Why = std::string("no ") + KindName(K) + " can be made here: " + std::strerror(errno);
  return Result == 0;
}

// Runs Body(K) with a special file of each kind named Name, which is removed
// afterwards; a kind the system will not make here is skipped with a note.
inline void ForEachSpecialFile(const std::string& Name, const std::function<void(SpecialKind)>& Body) {
  for (const SpecialKind K : {SpecialKind::Fifo, SpecialKind::Device, SpecialKind::Socket}) {
    int SocketFd = -1;
    std::string Why;
    if (!MakeSpecialFile(K, Name, SocketFd, Why)) {
      std::fprintf(stderr, "%s case skipped: %s\n", KindName(K), Why.c_str());
      continue;
    }
    Body(K);
    if (SocketFd >= 0) close(SocketFd);
    unlink(Name.c_str());
  }
}

inline bool IsOfKind(const std::string& Name, SpecialKind K) {
  struct stat St {};
  if (lstat(Name.c_str(), &St) != 0) return false;
  return (K == SpecialKind::Fifo && S_ISFIFO(St.st_mode)) ||
         (K == SpecialKind::Device && S_ISCHR(St.st_mode)) ||
         (K == SpecialKind::Socket && S_ISSOCK(St.st_mode));
}

// Runs Body and tells whether it had to be freed from a wait on the FIFO
// Name: should Body open the FIFO, a reader and a writer that come and go
// after three seconds let it go on, so the test reports the wait instead of
// hanging.
inline bool WaitedOnFifo(const std::string& Name, const std::function<void()>& Body) {
  std::atomic<bool> Done{false};
  std::atomic<bool> Waited{false};
  std::thread Watchdog([&] {
    for (int I = 0; I < 300 && !Done; ++I) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    while (!Done) {
      Waited = true;
      // Either end frees an open of the other; a reader that is opened also
      // takes what a writer writes, so the writer never blocks either.
      const int Reader = open(Name.c_str(), O_RDONLY | O_NONBLOCK);
      const int Writer = open(Name.c_str(), O_WRONLY | O_NONBLOCK);
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      if (Reader >= 0) {
        char Sink[4096];
        while (read(Reader, Sink, sizeof Sink) > 0) {
        }
        close(Reader);
      }
      if (Writer >= 0) close(Writer);
    }
  });
  Body();
  Done = true;
  Watchdog.join();
  return Waited;
}

}  // namespace file_faults
