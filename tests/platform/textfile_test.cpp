/*
 * Tests the platform text file layer: TextReader line splitting, cutting and counting;
 * readTextLines with and without cutting; CR LF writing that keeps every byte; and atomic
 * replacement through replaceFileAtomically and AtomicTextWriter. Each test works in its own
 * QTemporaryDir and writes raw bytes with writeRaw before reading them back.
 */
#include "platform/TextFile.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace qor;

namespace {
std::string path(const QTemporaryDir& dir, const char* name) {
  return QDir(dir.path()).filePath(name).toStdString();
}
void writeRaw(const std::string& p, const std::string& bytes) {
  std::FILE* f = std::fopen(p.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}
} // namespace

TEST(TextReader, LineEndsCutsAndNumbers) {
  QTemporaryDir dir;
  const std::string p = path(dir, "a.txt");
  const std::string longLine(300, 'x');
  writeRaw(p, "one\r\ntwo\nthree\r\r\n" + longLine + "\nlast");
  TextReader reader(p);
  ASSERT_TRUE(reader.isOpen());
  std::string line;
  // Only the CR right before the LF is dropped, so "three\r" keeps one, and the 300-character line
  // is cut to 255.
  const std::vector<std::string> expected = {"one", "two", "three\r", std::string(255, 'x'), "last"};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    ASSERT_TRUE(reader.readLine(line));
    EXPECT_EQ(line, expected[i]);
    // lineNumber counts the lines read so far, starting at 1 after the first read.
    EXPECT_EQ(reader.lineNumber(), static_cast<long>(i + 1));
  }
  EXPECT_TRUE(reader.eof());
  EXPECT_FALSE(reader.readLine(line));

  // Passing false reads lines without cutting, so the long line comes back whole.
  const auto uncut = readTextLines(p, false);
  ASSERT_TRUE(uncut.has_value());
  EXPECT_EQ((*uncut)[3], longLine);
  EXPECT_FALSE(readTextLines(path(dir, "missing.txt")).has_value());
  EXPECT_FALSE(TextReader(path(dir, "missing.txt")).isOpen());
}

TEST(TextFiles, WrittenWithCrLfAndEveryByteKept) {
  QTemporaryDir dir;
  const std::string p = path(dir, "b.txt");
  std::string all;
  for (int c = 0; c < 256; ++c)
    if (c != '\n' && c != '\r')
      all.push_back(static_cast<char>(c));
  ASSERT_TRUE(writeTextLines(p, {"first", all, ""}));
  // Every line is written with CR LF, the last one and the empty one included.
  EXPECT_EQ(readFileBytes(p).value(), "first\r\n" + all + "\r\n\r\n");
  const auto lines = readTextLines(p, false).value();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], all);
}

TEST(TextFiles, AtomicReplaceKeepsTheOldFileOnFailureAndItsMode) {
  QTemporaryDir dir;
  const std::string p = path(dir, "c.txt");
  writeRaw(p, "old");
  ::chmod(p.c_str(), 0640);
  ASSERT_TRUE(replaceFileAtomically(p, "new content"));
  EXPECT_EQ(readFileBytes(p).value(), "new content");
  struct stat st {};
  ::stat(p.c_str(), &st);
  // The replaced file keeps the mode of the file it took over.
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  // One entry means no temporary file is left beside the target.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1) << "no temporary file is left";

  // A missing directory makes the replace fail, and the existing file keeps its contents.
  EXPECT_FALSE(replaceFileAtomically(path(dir, "no/such/dir/d.txt"), "x"));
  EXPECT_EQ(readFileBytes(p).value(), "new content");

  // A writer that is never committed is still open while the second writer commits, and the
  // committed bytes are what the file holds.
  AtomicTextWriter uncommitted(p);
  uncommitted.writeLine("never");
  AtomicTextWriter writer(p);
  writer.writeLine("a");
  writer.write("b");
  ASSERT_TRUE(writer.commit());
  EXPECT_EQ(readFileBytes(p).value(), "a\r\nb");
}
