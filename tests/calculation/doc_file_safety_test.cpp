// Documents read from hostile places and written over unsafe targets: what is not a regular
// file of a document's size is refused at once, an impossible epoch is refused, a save goes
// through a temporary file of its own and never leaves a torn document, even when killed.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "calculation/doc_file.h"
#include "common/archive.h"
#include "tests/common_ini/temp_dir.h"

namespace orbitane {
namespace {

using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

std::string DocumentBytes(const COrbitaneDocParam& p) {
  CxArchive archive;
  EXPECT_TRUE(p.Store(archive));
  const auto& b = archive.GetBuffer();
  return std::string(b.begin(), b.end());
}

TEST(DocumentLoad, RefusesWhatIsNotARegularFileOfADocumentsSize) {
  TempDir dir;
  const std::string fifo = dir.File("fifo.orbx");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string big = dir.File("big.orbx");
  WriteBytes(big, DocumentBytes(COrbitaneDocParam()) + std::string(kDocFileMaxBytes, '\0'));
  const std::string linkToFolder = dir.File("folder-link.orbx");
  ASSERT_EQ(symlink("/", linkToFolder.c_str()), 0);
  const struct {
    const char* what;
    std::string path;
  } refused[] = {
      {"a folder", dir.File("")},
      {"a link to a folder", linkToFolder},
      {"a FIFO without writer (would block)", fifo},
      {"an endless device", "/dev/zero"},
      {"a terminal-like device", "/dev/null"},
      {"a file larger than any document", big},
  };
  for (const auto& c : refused) {
    COrbitaneDocParam p;
    p.bodyId = kBodyMars;
    const COrbitaneDocParam before = p;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(LoadDocumentFile(c.path, p), DocFileStatus::OpenFailed) << c.what;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << c.what;
    EXPECT_EQ(p, before) << c.what;
  }
  EXPECT_EQ(DocFileMessage(DocFileStatus::OpenFailed, "/dev/zero"),
            "Impossible d'ouvrir le fichier « /dev/zero ».");
}

TEST(DocumentLoad, RefusesEpochsThatAreNoDate) {
  TempDir dir;
  const std::string path = dir.File("epoch.orbx");
  const struct {
    EpochRecord epoch;
    bool accepted;
  } cases[] = {
      {{2026, 2, 31, 0, 0, 0, 0, 1}, false},
      {{1582, 10, 10, 0, 0, 0, 0, 1}, false},
      {{586542, 6, 1, 0, 0, 0, 0, 1}, false},  // once computed as 1988/05/13
      {{-300000, 1, 1, 0, 0, 0, 0, 1}, false},
      {{2026, 12, 15, 24, 0, 0, 0, 1}, false},
      {{2026, 12, 15, 12, 0, 0, 1000, 1}, false},
      {{2026, 0, 15, 12, 0, 0, 0, 1}, false},
      {{2026, 2, 31, 0, 0, 0, 0, 0}, true},   // no epoch at all: the run says so
      {{2024, 2, 29, 0, 0, 0, 0, 1}, true},
      {{-9999, 1, 1, 0, 0, 0, 0, 1}, true},
  };
  for (const auto& c : cases) {
    COrbitaneDocParam saved;
    saved.epoch = c.epoch;
    WriteBytes(path, DocumentBytes(saved));
    COrbitaneDocParam p;
    p.bodyId = kBodyMars;
    const COrbitaneDocParam before = p;
    const DocFileStatus status = LoadDocumentFile(path, p);
    if (c.accepted) {
      EXPECT_EQ(status, DocFileStatus::Ok) << c.epoch.year << "/" << int(c.epoch.month);
      EXPECT_EQ(p.epoch, c.epoch);
    } else {
      EXPECT_EQ(status, DocFileStatus::BadEpoch) << c.epoch.year << "/" << int(c.epoch.month);
      EXPECT_EQ(p, before);
    }
  }
  EXPECT_EQ(DocFileMessage(DocFileStatus::BadEpoch, "x.orbx"),
            "Le fichier « x.orbx » contient une époque incorrecte : la date doit exister dans le "
            "calendrier (julien jusqu'au 4 octobre 1582, grégorien à partir du 15 octobre 1582) "
            "et l'année être comprise entre -9999 et 9999.");
}

COrbitaneDocParam WithBody(int32_t body) {
  COrbitaneDocParam p;
  p.bodyId = body;
  return p;
}

// Loads path; the body it names, or 0 when it does not load.
int32_t LoadedBody(const std::string& path) {
  COrbitaneDocParam p;
  p.bodyId = 0;
  return LoadDocumentFile(path, p) == DocFileStatus::Ok ? p.bodyId : 0;
}

size_t FilesIn(const std::string& folder) {
  size_t n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder)) ++n;
  return n;
}

TEST(DocumentSave, UnsafeTargets) {
  TempDir dir;
  const std::string doc = dir.File("doc.orbx");
  const std::string other = dir.File("other-file.txt");

  // A link planted at the name an earlier version wrote its temporary file to: not followed.
  WriteBytes(other, "another file of the user");
  ASSERT_EQ(symlink(other.c_str(), (doc + ".~tmp").c_str()), 0);
  ASSERT_EQ(SaveDocumentFile(doc, WithBody(kBodyMars)), DocFileStatus::Ok);
  EXPECT_EQ(ReadBytes(other), "another file of the user");
  EXPECT_EQ(LoadedBody(doc), kBodyMars);
  struct stat st {};
  ASSERT_EQ(lstat(doc.c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(FilesIn(dir.File("")), 3u) << "no temporary file left";

  // A document that is a link is saved to the file it names; the link stays a link.
  const std::string real = dir.File("real.orbx");
  const std::string link = dir.File("link.orbx");
  ASSERT_EQ(SaveDocumentFile(real, WithBody(kBodyVenus)), DocFileStatus::Ok);
  ASSERT_EQ(chmod(real.c_str(), 0640), 0);
  ASSERT_EQ(symlink("real.orbx", link.c_str()), 0);
  ASSERT_EQ(SaveDocumentFile(link, WithBody(kBodyJupiter)), DocFileStatus::Ok);
  ASSERT_EQ(lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(LoadedBody(real), kBodyJupiter);
  ASSERT_EQ(stat(real.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u) << "the document keeps its mode";

  // A read-only document is not replaced, and says so in French.
  ASSERT_EQ(chmod(real.c_str(), 0444), 0);
  EXPECT_EQ(SaveDocumentFile(real, WithBody(kBodySaturn)), DocFileStatus::WriteFailed);
  EXPECT_EQ(LoadedBody(real), kBodyJupiter);
  ASSERT_EQ(stat(real.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0444u);
  EXPECT_EQ(DocFileMessage(DocFileStatus::WriteFailed, real),
            "Impossible d'enregistrer le fichier « " + real + " ».");

  // Not a regular file: refused, nothing written into it.
  EXPECT_EQ(SaveDocumentFile("/dev/full", WithBody(kBodySaturn)), DocFileStatus::WriteFailed);
  EXPECT_EQ(SaveDocumentFile(dir.File(""), WithBody(kBodySaturn)), DocFileStatus::WriteFailed);
}

// A disk that fills up during the save (a file size limit makes every write past 100 bytes
// fail, as a full disk does): the save fails and the old document stays whole.
TEST(DocumentSave, FullDiskLeavesTheOldDocument) {
  TempDir dir;
  const std::string doc = dir.File("doc.orbx");
  ASSERT_EQ(SaveDocumentFile(doc, WithBody(kBodyMars)), DocFileStatus::Ok);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{100, 100};
    setrlimit(RLIMIT_FSIZE, &limit);
    _exit(SaveDocumentFile(doc, WithBody(kBodyNeptune)) == DocFileStatus::WriteFailed ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the save reported success";
  EXPECT_EQ(LoadedBody(doc), kBodyMars);
  EXPECT_EQ(FilesIn(dir.File("")), 1u) << "no temporary file left";
}

// A writer killed at random points of many saves: the document is always the old one or
// the new one, and loads.
TEST(DocumentSave, KilledWriterLeavesOldOrNewDocument) {
  TempDir dir;
  const std::string doc = dir.File("doc.orbx");
  ASSERT_EQ(SaveDocumentFile(doc, WithBody(kBodyMars)), DocFileStatus::Ok);
  std::mt19937 random(20261215);
  for (int round = 0; round < 200; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int i = 0;; ++i) SaveDocumentFile(doc, WithBody(i % 2 ? kBodyMars : kBodyVenus));
    }
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    const int32_t body = LoadedBody(doc);
    ASSERT_TRUE(body == kBodyMars || body == kBodyVenus) << "round " << round << ": body " << body;
    ASSERT_EQ(ReadBytes(doc).size(), kDocFileSizeV4) << "round " << round;
  }
}

}  // namespace
}  // namespace orbitane
