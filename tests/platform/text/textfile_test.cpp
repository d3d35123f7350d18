#include "platform/text/TextFile.h"
#include "platform/text/ShortText.h"
#include "tests/support/AnotherUser.h"
#include "tests/support/SmallDisk.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

using namespace qor;

namespace {

class TextFileTest : public ::testing::Test {
protected:
  std::string path(const char* name) const { return (dir.path() + "/" + name).toStdString(); }
  void put(const std::string& p, const std::string& bytes) const {
    std::FILE* f = std::fopen(p.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  QStringList entries() const {
    return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
  }
  QTemporaryDir dir;
};

} // namespace

// A CR that no LF follows stays in its line, and the reader tells a file whose lines all end
// with CR alone, which it reads as one line.
TEST_F(TextFileTest, LineEnds) {
  using Lines = std::vector<std::string>;
  const struct { const char* name; std::string bytes; Lines lines; bool crAlone; } cases[] = {
    {"crlf", "a\r\nb\r\n", {"a", "b"}, false},
    {"lf", "a\nb\n", {"a", "b"}, false},
    {"mixed, last without end", "a\r\nb\nc", {"a", "b", "c"}, false},
    {"empty lines", "\n\r\n\n", {"", "", ""}, false},
    {"empty file", "", {}, false},
    {"only the CR before LF goes", "a\r\r\nb\rc\n", {"a\r", "b\rc"}, false},
    {"CR at the very end stays", "a\r", {"a\r"}, true},
    {"CR alone ends every line", "a\rb\rc\r", {"a\rb\rc\r"}, true},
    {"CR alone after a CR LF line", "a\r\nb\rc", {"a", "b\rc"}, false},
    {"NUL bytes kept", std::string("x\0y\n", 4), {std::string("x\0y", 3)}, false},
  };
  for (const auto& c : cases) {
    put(path("t.txt"), c.bytes);
    EXPECT_EQ(readTextLines(path("t.txt")), c.lines) << c.name;
    TextReader reader(path("t.txt"));
    std::string line;
    while (reader.readLine(line)) {}
    EXPECT_EQ(reader.crAloneEnds(), c.crAlone) << c.name;
    // Another file starts afresh.
    put(path("u.txt"), "a\r\n");
    reader.open(path("u.txt"));
    while (reader.readLine(line)) {}
    EXPECT_FALSE(reader.crAloneEnds()) << c.name;
  }
  // A CR past the 255 characters of a cut line is seen too.
  put(path("t.txt"), std::string(300, 'a') + "\rb\r");
  TextReader reader(path("t.txt"));
  std::string line;
  EXPECT_TRUE(reader.readLine(line));
  EXPECT_EQ(line, std::string(255, 'a'));
  EXPECT_TRUE(reader.crAloneEnds());
}

TEST_F(TextFileTest, ReaderCountsLinesAndSeesTheEnd) {
  put(path("t.txt"), "one\r\ntwo\r\nthree");
  TextReader reader(path("t.txt"));
  ASSERT_TRUE(reader.isOpen());
  std::string line;
  EXPECT_EQ(reader.lineNumber(), 0);
  EXPECT_TRUE(reader.readLine(line));
  EXPECT_TRUE(reader.readLine(line));
  EXPECT_EQ(line, "two");
  EXPECT_EQ(reader.lineNumber(), 2);
  EXPECT_FALSE(reader.eof());
  EXPECT_TRUE(reader.readLine(line));
  EXPECT_EQ(line, "three");
  EXPECT_TRUE(reader.eof());
  EXPECT_FALSE(reader.readLine(line));
  EXPECT_EQ(line, "");
  EXPECT_EQ(reader.lineNumber(), 3);

  EXPECT_FALSE(reader.open(path("missing.txt")));
  EXPECT_FALSE(reader.isOpen());
  EXPECT_FALSE(reader.readLine(line));
  EXPECT_EQ(readTextLines(path("missing.txt")), std::nullopt);
  EXPECT_EQ(readFileBytes(path("missing.txt")), std::nullopt);
}

TEST_F(TextFileTest, LongLinesAreCutAndTheirRestSkipped) {
  const std::string longLine(300, 'x');
  put(path("t.txt"), longLine + "\r\nnext\r\n" + std::string(255, 'y') + "\r\n");
  const auto cut = readTextLines(path("t.txt"));
  ASSERT_TRUE(cut);
  ASSERT_EQ(cut->size(), 3u);
  EXPECT_EQ((*cut)[0], std::string(255, 'x'));
  EXPECT_EQ((*cut)[1], "next");
  EXPECT_EQ((*cut)[2], std::string(255, 'y'));
  const auto whole = readTextLines(path("t.txt"), false);
  ASSERT_TRUE(whole);
  EXPECT_EQ((*whole)[0], longLine);
}

TEST_F(TextFileTest, TheLengthOfACutLineIsKept) {
  put(path("t.txt"), std::string(300, 'x') + "\r\n" + std::string(255, 'y') + "\r\r\n" +
                         std::string(256, 'z') + "\r");
  TextReader reader(path("t.txt"));
  std::string line;
  const std::size_t lengths[] = {300, 256, 257};
  for (std::size_t length : lengths) {
    ASSERT_TRUE(reader.readLine(line));
    EXPECT_EQ(reader.lastLineLength(), length);
    EXPECT_EQ(line.size(), 255u);
  }
}

TEST_F(TextFileTest, TheFirstLineIsReadAloneAsTheReaderReadsIt) {
  const struct { const char* name; std::string bytes; std::string line; } cases[] = {
    {"crlf", "*QORPAD\r\nrest\r\n", "*QORPAD"},
    {"lf", "*qorpad\nrest", "*qorpad"},
    {"no end", "*QORPAD", "*QORPAD"},
    {"a CR without LF stays", "*QORPAD\r", "*QORPAD\r"},
    {"255 characters and CR LF", std::string(255, 'a') + "\r\nb", std::string(255, 'a')},
    {"a longer line is cut", std::string(1000, 'a') + "\n", std::string(255, 'a')},
    {"empty file", "", ""},
  };
  for (const auto& c : cases) {
    put(path("t.txt"), c.bytes);
    EXPECT_EQ(readFirstLine(path("t.txt")), c.line) << c.name;
    const auto lines = readTextLines(path("t.txt"));
    EXPECT_EQ(lines->empty() ? std::string() : lines->front(), c.line) << c.name;
  }
  EXPECT_EQ(readFirstLine(path("missing.txt")), std::nullopt);
  // A file without end is no obstacle: only the first bytes are read.
  EXPECT_EQ(readFirstLine("/dev/zero"), std::string(255, '\0'));
}

TEST_F(TextFileTest, EveryByteSurvivesAWriteAndARead) {
  std::string line;
  for (int c = 0; c < 256; ++c)
    if (c != '\r' && c != '\n')
      line.push_back(static_cast<char>(c));
  ASSERT_TRUE(writeTextLines(path("all.txt"), {line, "", "end"}));
  EXPECT_EQ(readFileBytes(path("all.txt")), line + "\r\n\r\nend\r\n");
  EXPECT_EQ(readTextLines(path("all.txt"), false), (std::vector<std::string>{line, "", "end"}));
}

TEST_F(TextFileTest, ReplacingKeepsContentExactAndPermissions) {
  const std::string p = path("deck.DCK");
  put(p, "old contents\r\n");
  ASSERT_EQ(::chmod(p.c_str(), 0640), 0);
  // A second name of the old file: the new bytes go to a new file that takes over the name, so
  // the old file is never opened for writing and keeps its bytes under the other name. Writing
  // over the old file in place would have changed them there too.
  ASSERT_EQ(::link(p.c_str(), path("old.DCK").c_str()), 0);
  const std::string bytes = std::string("new\0contents\r\nno end", 20);
  ASSERT_TRUE(replaceFileAtomically(p, bytes));
  EXPECT_EQ(readFileBytes(p), bytes);
  EXPECT_EQ(readFileBytes(path("old.DCK")), "old contents\r\n");
  struct stat st {}, old {};
  ASSERT_EQ(::stat(p.c_str(), &st), 0);
  ASSERT_EQ(::stat(path("old.DCK").c_str(), &old), 0);
  EXPECT_NE(st.st_ino, old.st_ino);
  EXPECT_EQ(old.st_nlink, 1u);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(entries(), (QStringList{"deck.DCK", "old.DCK"}));  // no temporary left behind

  ASSERT_TRUE(replaceFileAtomically(p, ""));
  EXPECT_EQ(readFileBytes(p), "");
}

TEST_F(TextFileTest, ANewFileGetsTheUsualPermissions) {
  const mode_t mask = ::umask(022);
  ASSERT_TRUE(replaceFileAtomically(path("new.txt"), "x"));
  ::umask(mask);
  struct stat st {};
  ASSERT_EQ(::stat(path("new.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0644u);
}

TEST_F(TextFileTest, AFailedReplaceLeavesNothingAndChangesNothing) {
  EXPECT_FALSE(replaceFileAtomically(path("missing/deck.DCK"), "x"));
  EXPECT_EQ(errno, ENOENT); // the reason stays for the caller's message
  EXPECT_FALSE(writeTextLines(path("missing/deck.DCK"), {"x"}));
  EXPECT_TRUE(entries().isEmpty());

  // A directory cannot be replaced by a file: the rename fails after the data was written.
  ASSERT_TRUE(QDir(dir.path()).mkdir("deck.DCK"));
  put(path("deck.DCK/inside.txt"), "kept");
  errno = 0;
  EXPECT_FALSE(replaceFileAtomically(path("deck.DCK"), "x"));
  EXPECT_EQ(errno, EISDIR);
  EXPECT_EQ(entries(), QStringList{"deck.DCK"});
  EXPECT_EQ(readFileBytes(path("deck.DCK/inside.txt")), "kept");
}

// The temporary file beside a name as long as the directory allows must fit there too.
TEST_F(TextFileTest, ANameAsLongAsTheSystemAllowsCanBeWritten) {
  for (const std::size_t length : {250u, 255u}) {
    const std::string name(length, 'n');
    ASSERT_TRUE(replaceFileAtomically(path(name.c_str()), "new")) << length;
    EXPECT_EQ(readFileBytes(path(name.c_str())), "new");
    ASSERT_TRUE(replaceFileAtomically(path(name.c_str()), "again")) << length;
    EXPECT_EQ(readFileBytes(path(name.c_str())), "again");
  }
  EXPECT_EQ(entries().size(), 2);
  const std::string tooLong(256, 'n');
  EXPECT_FALSE(replaceFileAtomically(path(tooLong.c_str()), "x"));
  EXPECT_EQ(errno, ENAMETOOLONG);
}

TEST_F(TextFileTest, AFileWeMayNotWriteIsNotReplaced) {
  if (::geteuid() == 0)
    GTEST_SKIP() << "root may write every file";
  put(path("locked.txt"), "old");
  ASSERT_EQ(::chmod(path("locked.txt").c_str(), 0444), 0);
  EXPECT_FALSE(replaceFileAtomically(path("locked.txt"), "new"));
  EXPECT_EQ(readFileBytes(path("locked.txt")), "old");
  EXPECT_EQ(entries(), QStringList{"locked.txt"});
}

// As a user who may write a file but not its folder (or not rename over it, another owner's
// file in a sticky folder), the file itself is written: it keeps its owner, its mode and its
// other names. A file that user may not write, or a new one in that folder, is refused with the
// system's reason and nothing changes.
TEST_F(TextFileTest, AFolderThatTakesNoNewFileHasItsWritableFilesWrittenInPlace) {
  struct Case {
    const char* name;
    mode_t folder;
    mode_t file; // 0: the file does not exist
    std::string bytes;
    std::string outcome;
  };
  const Case cases[] = {
      {"shorter", 0755, 0646, "new", "written"},
      {"longer", 0755, 0646, std::string(100000, 'x'), "written"},
      {"empty", 0755, 0646, "", "written"},
      {"sticky", 01777, 0646, "new", "written"},
      {"locked", 0755, 0644, "new", "Permission denied"},
      {"missing", 0755, 0, "new", "Permission denied"},
  };
  if (!qortest::CanActAsAnotherUser()) GTEST_SKIP() << "only root can act as another user";
  ASSERT_EQ(::chmod(dir.path().toLocal8Bit().constData(), 0755), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = path(c.name);
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    const std::string file = folder + "/deck.DCK";
    const std::string other = path(c.name) + ".link";
    const std::string old = "old contents of the deck\r\n";
    if (c.file != 0) {
      put(file, old);
      ASSERT_EQ(::chmod(file.c_str(), c.file), 0);
      ASSERT_EQ(::link(file.c_str(), other.c_str()), 0);
    }
    ASSERT_EQ(::chmod(folder.c_str(), c.folder), 0);
    struct stat before {};
    ::stat(file.c_str(), &before);

    EXPECT_EQ(qortest::AsAnotherUser([&] {
                errno = 0;
                return replaceFileAtomically(file, c.bytes) ? std::string("written")
                                                            : SystemErrorReason(errno);
              }),
              c.outcome);
    const bool written = c.outcome == "written";
    if (c.file != 0) {
      EXPECT_EQ(readFileBytes(file), written ? c.bytes : old);
      EXPECT_EQ(readFileBytes(other), written ? c.bytes : old); // the same file still
      struct stat after {};
      ASSERT_EQ(::stat(file.c_str(), &after), 0);
      EXPECT_EQ(after.st_ino, before.st_ino);
      EXPECT_EQ(after.st_uid, before.st_uid);
      EXPECT_EQ(after.st_mode & 07777, c.file);
    }
    EXPECT_EQ(QDir(QString::fromStdString(folder)).entryList(QDir::Files | QDir::Hidden).size(),
              c.file != 0 ? 1 : 0); // no temporary left behind
  }
}

// A full disk: the replacement fails with the system's reason and leaves the old file; written
// in place, the room for the longer text is taken first, so the file stays as it was too.
TEST_F(TextFileTest, AFullDiskLeavesTheFileAsItWas) {
  if (!qortest::CanActAsAnotherUser()) GTEST_SKIP() << "only root can act as another user";
  const qortest::SmallDisk disk(path("disk"));
  if (!disk.mounted()) GTEST_SKIP() << "no small disk can be mounted here";
  ASSERT_EQ(::chmod(dir.path().toLocal8Bit().constData(), 0755), 0);
  const std::string file = disk.path() + "/deck.DCK";
  const std::string old(1000, 'o');
  put(file, old);
  ASSERT_EQ(::chmod(file.c_str(), 0666), 0);
  const std::string huge(200000, 'n');
  errno = 0;
  EXPECT_FALSE(replaceFileAtomically(file, huge));
  EXPECT_EQ(SystemErrorReason(errno), "No space left on device");
  EXPECT_EQ(readFileBytes(file), old);
  EXPECT_EQ(qortest::AsAnotherUser([&] {
              errno = 0;
              return replaceFileAtomically(file, huge) ? std::string("written")
                                                       : SystemErrorReason(errno);
            }),
            "No space left on device");
  EXPECT_EQ(readFileBytes(file), old);
  EXPECT_EQ(QDir(QString::fromStdString(disk.path())).entryList(QDir::Files | QDir::Hidden),
            QStringList{"deck.DCK"});
}

TEST_F(TextFileTest, ALinkStaysALink) {
  put(path("target.txt"), "old");
  ASSERT_EQ(::symlink(path("target.txt").c_str(), path("link.txt").c_str()), 0);
  ASSERT_TRUE(replaceFileAtomically(path("link.txt"), "new"));
  struct stat st {};
  ASSERT_EQ(::lstat(path("link.txt").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(readFileBytes(path("target.txt")), "new");
}

TEST_F(TextFileTest, AtomicWriterCommitsOnlyOnCommit) {
  {
    AtomicTextWriter writer(path("out.txt"));
    writer.writeLine("never");
  }
  EXPECT_TRUE(entries().isEmpty());
  put(path("out.txt"), "old");
  {
    AtomicTextWriter writer(path("out.txt"));
    writer.writeLine("a");
    writer.write("b");
    EXPECT_EQ(readFileBytes(path("out.txt")), "old");
    EXPECT_TRUE(writer.commit());
  }
  EXPECT_EQ(readFileBytes(path("out.txt")), "a\r\nb");
}

// Reading by position: exactly the bytes asked for, or false when the file does not hold them
// all there; the size is the file's as it was opened. A directory or a named pipe opens, gives
// its size, and refuses every read instead of blocking.
TEST_F(TextFileTest, AByteFileReadsByPosition) {
  put(path("data.bin"), std::string("0123456789", 10));
  ByteFile file(path("data.bin"));
  ASSERT_TRUE(file.isOpen());
  EXPECT_EQ(file.size(), 10u);
  char got[4] = {};
  EXPECT_TRUE(file.read(6, got, 4));
  EXPECT_EQ(std::string(got, 4), "6789");
  EXPECT_FALSE(file.read(7, got, 4)); // past the end
  EXPECT_TRUE(file.read(10, got, 0));
  file.close();
  EXPECT_FALSE(file.isOpen());
  EXPECT_FALSE(ByteFile(path("missing.bin")).isOpen());

  ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0600), 0);
  for (const char* name : {"pipe", "."}) {
    const ByteFile other(path(name));
    ASSERT_TRUE(other.isOpen()) << name;
    EXPECT_FALSE(other.read(0, got, 1)) << name;
  }
}

TEST(TextFile, FileReadableOnlyForRegularFilesThatOpen) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string path = QFile::encodeName(dir.filePath("deck.DCK")).toStdString();
  EXPECT_FALSE(FileReadable(path));
  QFile f(dir.filePath("deck.DCK"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  EXPECT_TRUE(FileReadable(path));
  EXPECT_FALSE(FileReadable(""));
  EXPECT_FALSE(FileReadable(QFile::encodeName(dir.path()).toStdString()));
  const std::string pipe = QFile::encodeName(dir.filePath("pipe")).toStdString();
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_FALSE(FileReadable(pipe));  // and does not wait for a writer
  ASSERT_EQ(chmod(path.c_str(), 0), 0);
  if (geteuid() != 0) {
    EXPECT_FALSE(FileReadable(path));  // root reads everything
  }
}
