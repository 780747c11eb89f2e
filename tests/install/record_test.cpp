/*
 * Checks the byte layout that CxRecordInstall writes and reads through CxArchive, and how it
 * records an installation. B builds expected bytes low byte first, with length-prefixed strings
 * and count-prefixed lists. Stored serializes a record into a buffer, and Loaded reads a buffer
 * back and selects the first installation. Each test compares stored bytes with B's output, or
 * loads B's bytes and checks the result, covering round trips, cut or damaged data, two
 * installations in one file, and storage on disk.
 */
#include "Install/Setup/record/record_install.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/platform/temp_folder.h"

namespace orbitane {
namespace {

using Bytes = std::vector<uint8_t>;

// Builds expected file contents field by field.
struct B {
  Bytes b;
  B& byte(uint8_t v) { b.push_back(v); return *this; }
  // Low byte first: word(0x1234) pushes 0x34 then 0x12, and dword splits the same way into its low
  // word and then its high word.
  B& word(uint16_t v) { return byte(v & 0xFF).byte(v >> 8); }
  B& dword(uint32_t v) { return word(v & 0xFFFF).word(v >> 16); }
  B& str(const std::string& s) {
    // Lengths below 255 take one byte; from 255 on, the prefix is 0xFF then a 16-bit length, so
    // 255 becomes FF FF 00. B writes only these two forms, and StringLengthPrefixes covers the
    // longer one.
    if (s.size() < 255) byte(static_cast<uint8_t>(s.size()));
    else byte(0xFF).word(static_cast<uint16_t>(s.size()));
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
  B& list(const std::vector<std::string>& l) {
    // A list is a 32-bit count followed by each string, so an empty list is four zero bytes.
    dword(static_cast<uint32_t>(l.size()));
    for (const auto& s : l) str(s);
    return *this;
  }
};

// A failed serialization fails the calling test, but whatever was buffered is still returned.
Bytes Stored(CxRecordInstall& record) {
  CxArchive ar;
  EXPECT_TRUE(record.Serialize(ar));
  return ar.GetBuffer();
}

CxRecordInstall Loaded(const Bytes& bytes) {
  CxRecordInstall record;
  CxArchive ar(bytes);
  // The return value is not checked here; tests look at LoadedOk and each installation's loadedOk
  // instead. The first installation is selected only when one was read, so with none the index
  // stays -1.
  record.Serialize(ar);
  if (!record.Installs().empty()) record.SetCurrentIndex(0);
  return record;
}

// The header of a file as setup writes it, up to the installation count.
B Header(const std::string& app, uint32_t installs) {
  B h;
  // The name sits between fixed fields, and the installation count is the last 32-bit field, so
  // the header's size grows with the name: Header("App", 1) is 4+1+(1+3)+4+1+1+4 = 19 bytes.
  h.dword(1).byte(0).str(app).dword(1).byte(0).byte(0).dword(installs);
  return h;
}

TEST(RecordFileTest, NewRecordStoresAnEmptyFileAndReadsBackNothing) {
  CxRecordInstall record;
  EXPECT_EQ(record.Version(), 1u);
  EXPECT_EQ(record.CurrentIndex(), -1);
  // An empty record still writes a full header, with an empty name and a zero count.
  EXPECT_EQ(Stored(record), Header("", 0).b);
  CxRecordInstall loaded = Loaded(Header("", 0).b);
  EXPECT_TRUE(loaded.LoadedOk());
  EXPECT_EQ(loaded.CurrentIndex(), -1);
  EXPECT_EQ(loaded.Current(), nullptr);
  EXPECT_EQ(loaded.CurrentApplicationName(), "");
  // Recording without a current installation adds nothing.
  loaded.RecordFolder("/opt/x/");
  loaded.RecordFilePattern("/opt/x/*.unr");
  EXPECT_TRUE(loaded.Installs().empty());
}

TEST(RecordFileTest, SetupRecordIsStoredByteForByte) {
  CxRecordInstall record;
  // BeginInstallation makes the new installation current, and every Record call below goes into
  // it.
  record.BeginInstallation();
  record.RecordFolder("/opt/V/");
  // A path that does not exist is still recorded, with 0xFFFFFFFF as its size.
  record.RecordFile("/no/such/file");
  record.RecordValue("Software\\Velquor\\Orbitane\\", "InstallDir");
  record.RecordCreatedKey("Software\\Velquor");
  record.RecordKeyToDelete("Software\\Velquor\\Orbitane");
  record.RecordKeyToDelete("Software\\Velquor");
  record.SetApplicationName("Orbitane");
  record.RecordFilePattern("/opt/V/*.unr");
  record.RecordMutexName("OrbitaneMutex");
  record.RecordMutexName("SetupQuillon");

  // The stored order is fixed by kind, not by call order: files, values, created keys, keys to
  // delete, then the string lists, the mutex names, the name and two trailing 32-bit fields. The
  // folder was recorded first but is stored after the keys, and the name set midway appears both
  // in the header and in the installation.
  B expected = Header("Orbitane", 1);
  // Each file entry is its path, its 32-bit size and two 16-bit fields, here both zero.
  expected.dword(1).str("/no/such/file").dword(0xFFFFFFFF).word(0).word(0);
  expected.dword(1).str("Software\\Velquor\\Orbitane\\").str("InstallDir").dword(0x80000002);
  expected.dword(1).str("Software\\Velquor").dword(0x80000002);
  // Keys to delete keep the order in which they were recorded.
  expected.dword(2).str("Software\\Velquor\\Orbitane").dword(0x80000002).str("Software\\Velquor").dword(0x80000002);
  expected.list({"/opt/V/"}).list({"/opt/V/*.unr"}).list({}).list({}).list({});
  expected.list({"OrbitaneMutex", "SetupQuillon"}).str("Orbitane").dword(0).dword(0);
  EXPECT_EQ(Stored(record), expected.b);
  EXPECT_EQ(record.MarkerList(), Bytes{0});

  // And it reads back as the same record.
  CxRecordInstall loaded = Loaded(expected.b);
  ASSERT_TRUE(loaded.LoadedOk());
  const COneRecordedInstall* install = loaded.Current();
  ASSERT_NE(install, nullptr);
  EXPECT_TRUE(install->loadedOk);
  EXPECT_EQ(loaded.CurrentApplicationName(), "Orbitane");
  ASSERT_EQ(install->values.GetCount(), 1);
  EXPECT_EQ(install->values[0]->keyPath, "Software\\Velquor\\Orbitane\\");
  EXPECT_EQ(install->values[0]->valueName, "InstallDir");
  ASSERT_EQ(install->keysToDelete.GetCount(), 2);
  EXPECT_EQ(install->keysToDelete[1]->path, "Software\\Velquor");
  EXPECT_EQ(install->files[0]->size, 0xFFFFFFFFu);
  EXPECT_EQ(install->mutexNames, (std::vector<std::string>{"OrbitaneMutex", "SetupQuillon"}));
  // Storing the loaded record gives back the input exactly, so reading drops no field.
  EXPECT_EQ(Stored(loaded), expected.b);
}

// CFileInfo is serialized alone so its path prefix can be checked. At 65534 the prefix grows to
// 0xFF, 0xFFFF and a 32-bit length, seven bytes in all, while 65533 still fits the three-byte
// form.
TEST(RecordFileTest, StringLengthPrefixes) {
  struct Case {
    size_t length;
    Bytes prefix;
  } cases[] = {
      {0, {0x00}}, {1, {0x01}}, {254, {0xFE}}, {255, {0xFF, 0xFF, 0x00}}, {65533, {0xFF, 0xFD, 0xFF}},
      {65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
  };
  for (const auto& c : cases) {
    CFileInfo info(std::string(c.length, 'p'), 7);
    CxArchive ar;
    ASSERT_TRUE(info.Serialize(ar));
    const Bytes& out = ar.GetBuffer();
    // Besides the prefix and the path, eight bytes remain: the 32-bit size and two 16-bit fields.
    ASSERT_EQ(out.size(), c.prefix.size() + c.length + 8) << c.length;
    EXPECT_EQ(Bytes(out.begin(), out.begin() + static_cast<long>(c.prefix.size())), c.prefix) << c.length;
    CFileInfo back;
    CxArchive in(out);
    ASSERT_TRUE(back.Serialize(in));
    EXPECT_EQ(back.path, info.path);
    EXPECT_EQ(back.size, 7u);
  }
}

// The file count says two, but the data ends inside the second path.
TEST(RecordFileTest, FileEndingInsideTheInstallationKeepsWhatWasRead) {
  B file = Header("App", 1);
  file.dword(2).str("/a").dword(1).word(0).word(0).str("/b");  // the second file is cut
  CxRecordInstall loaded = Loaded(file.b);
  // Running out of data inside an installation keeps the record loaded. Only that installation is
  // flagged, and the file read before the cut stays.
  EXPECT_TRUE(loaded.LoadedOk());
  ASSERT_EQ(loaded.Installs().size(), 1u);
  const COneRecordedInstall* install = loaded.Current();
  ASSERT_NE(install, nullptr);
  EXPECT_FALSE(install->loadedOk);
  ASSERT_EQ(install->files.GetCount(), 1);
  EXPECT_EQ(install->files[0]->path, "/a");
  // The name still reads "App" although the installation ended before its own name field, so this
  // name comes from the header.
  EXPECT_EQ(loaded.ApplicationName(), "App");
}

TEST(RecordFileTest, DamagedCountsStopAtTheEndOfTheData) {
  // Far more installations, and far more files, than the data can hold.
  B file = Header("App", 0xFFFFFFFFu);
  file.dword(0xFFFFFFFFu).str("/a").dword(1).word(0).word(0);
  // Both counts claim 0xFFFFFFFF entries; loading stops when the data runs out, leaving one
  // installation that holds the single file present.
  CxRecordInstall loaded = Loaded(file.b);
  EXPECT_TRUE(loaded.LoadedOk());
  ASSERT_EQ(loaded.Installs().size(), 1u);
  EXPECT_FALSE(loaded.Installs()[0].loadedOk);
  EXPECT_EQ(loaded.Installs()[0].files.GetCount(), 1);
}

TEST(RecordFileTest, FileEndingBeforeTheInstallationCountFailsTheRecord) {
  const Bytes whole = Header("Orbitane", 0).b;
  // Each prefix shorter than the whole header must fail and leave nothing selected. This includes
  // the empty buffer and prefixes that end partway through the count.
  for (size_t cut = 0; cut < whole.size(); ++cut) {
    CxRecordInstall loaded = Loaded(Bytes(whole.begin(), whole.begin() + static_cast<long>(cut)));
    EXPECT_FALSE(loaded.LoadedOk()) << cut;
    EXPECT_TRUE(loaded.Installs().empty());
    EXPECT_EQ(loaded.CurrentIndex(), -1);
  }
}

TEST(RecordFileTest, TwoInstallationsAreIndependent) {
  CxRecordInstall one, two;
  one.BeginInstallation();
  one.RecordFolder("/first/");
  one.RecordMutexName("M1");
  one.SetApplicationName("First");
  two.BeginInstallation();
  two.RecordFolder("/second/");
  two.SetApplicationName("Second");
  // The first file's header with a count of 2, then both installations.
  const Bytes a = Stored(one), b = Stored(two);
  // A stored record begins with a header whose size depends on its name, so that size is computed
  // for each name and skipped to keep only the installation bytes.
  const size_t headerA = Header("First", 1).b.size(), headerB = Header("Second", 1).b.size();
  // One header, named "First" with a count of 2, is followed by the two installation bodies.
  B file = Header("First", 2);
  file.b.insert(file.b.end(), a.begin() + static_cast<long>(headerA), a.end());
  file.b.insert(file.b.end(), b.begin() + static_cast<long>(headerB), b.end());
  CxRecordInstall loaded = Loaded(file.b);
  ASSERT_TRUE(loaded.LoadedOk());
  ASSERT_EQ(loaded.Installs().size(), 2u);
  const auto& first = loaded.Installs()[0];
  const auto& second = loaded.Installs()[1];
  EXPECT_TRUE(first.loadedOk);
  EXPECT_TRUE(second.loadedOk);
  EXPECT_EQ(first.createdFolders, std::vector<std::string>{"/first/"});
  EXPECT_EQ(second.createdFolders, std::vector<std::string>{"/second/"});
  EXPECT_EQ(first.mutexNames, std::vector<std::string>{"M1"});
  EXPECT_TRUE(second.mutexNames.empty());
  // The second installation keeps its own name even though the header carries "First".
  EXPECT_EQ(second.applicationName, "Second");
}

TEST(RecordFileTest, UnicodeMarkedStringsAreRead) {
  // 0xFF 0xFFFE announces UTF-16 text: "é" then "x".
  B file;
  file.dword(1).byte(0).byte(0xFF).word(0xFFFE).byte(2).word(0x00E9).word('x');
  file.dword(0).str("").dword(0);
  CxRecordInstall loaded = Loaded(file.b);
  EXPECT_TRUE(loaded.LoadedOk());
  // The name, read from a marked UTF-16 string, comes back as the narrow string "éx".
  EXPECT_EQ(loaded.ApplicationName(), "éx");
}

TEST(RecordOperationsTest, RecordingFollowsTheCurrentInstallationAndTheSwitch) {
  test::TempFolder dir;
  const std::string file = dir.path() + "five.bin";
  { std::ofstream(file, std::ios::binary) << "12345"; }
  CxRecordInstall record;
  // This call is ignored because no installation is current yet; the file count of 2 below
  // confirms it.
  record.RecordFile(file);  // no installation yet
  record.BeginInstallation();
  EXPECT_EQ(record.CurrentIndex(), 0);
  record.RecordFile(file);
  record.RecordFile(dir.path() + "missing");
  // While recording is off, both calls are dropped: the later counts show that neither the file
  // nor the key was added.
  record.SetRecording(false);
  record.RecordFile(file);
  record.RecordCreatedKey("Software\\X");
  record.SetRecording(true);
  const COneRecordedInstall* install = record.Current();
  ASSERT_NE(install, nullptr);
  ASSERT_EQ(install->files.GetCount(), 2);
  // The real file is measured: "12345" is 5 bytes. The missing one gets 0xFFFFFFFF.
  EXPECT_EQ(install->files[0]->size, 5u);
  EXPECT_EQ(install->files[1]->size, 0xFFFFFFFFu);
  EXPECT_EQ(install->createdKeys.GetCount(), 0);
  // Beginning again starts from nothing.
  record.BeginInstallation();
  // The installation is replaced, not appended, so the count stays 1.
  EXPECT_EQ(record.Installs().size(), 1u);
  EXPECT_EQ(record.Current()->files.GetCount(), 0);
}

TEST(RecordOperationsTest, FileRoundTripAndMissingFile) {
  test::TempFolder dir;
  CxRecordInstall record;
  record.BeginInstallation();
  record.SetApplicationName("Orbitane");
  record.RecordFolder(dir.path());
  const std::string path = dir.path() + "Uncoil.unr";
  ASSERT_TRUE(record.StoreToFile(path));
  CxRecordInstall loaded;
  ASSERT_TRUE(loaded.LoadFromFile(path));
  // LoadFromFile selects the first installation itself; no SetCurrentIndex call is made here.
  EXPECT_EQ(loaded.CurrentIndex(), 0);
  EXPECT_EQ(loaded.CurrentApplicationName(), "Orbitane");
  EXPECT_EQ(loaded.Current()->createdFolders, std::vector<std::string>{dir.path()});
  CxRecordInstall none;
  EXPECT_FALSE(none.LoadFromFile(dir.path() + "missing.unr"));
  EXPECT_FALSE(none.LoadFromFile(dir.path()));  // a folder
  // Storing fails when the target's parent folders do not exist; they are not created.
  EXPECT_FALSE(record.StoreToFile(dir.path() + "no/such/folder/Uncoil.unr"));
}

// Copy construction and copy assignment both deep-copy the CFileInfo items. The copies therefore
// hold distinct pointers, and editing one leaves the other unchanged.
TEST(RecordOperationsTest, CopiedInstallationOwnsItsOwnItems) {
  COneRecordedInstall a;
  a.files.Add(new CFileInfo("/x", 1));
  COneRecordedInstall b = a;
  b.files[0]->path = "/y";
  EXPECT_EQ(a.files[0]->path, "/x");
  b = a;
  EXPECT_EQ(b.files[0]->path, "/x");
  EXPECT_NE(b.files[0], a.files[0]);
}

}  // namespace
}  // namespace orbitane
