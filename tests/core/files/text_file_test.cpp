#include "files/text_file.h"

#include <gtest/gtest.h>

#include <string>

#include "files/data_reader.h"
#include "files/project_file.h"
#include "temp_folder.h"

namespace quorv {
namespace {

using TextFile = testsupport::TempFolder;

constexpr const char* kByteOrderMark = "\xEF\xBB\xBF";

// Some programs start a text file with the invisible UTF-8 byte-order mark; every
// reader sees the text after it.
TEST_F(TextFile, ByteOrderMarkIsSkippedByEveryReader)
{
    const std::string spectrum = path("spectrum.txt");
    writeTextFile(spectrum, std::string(kByteOrderMark) + "2\r\n100 50 1000\r\n120 30 10\r\n");
    EXPECT_EQ(readTextFile(spectrum), "2\r\n100 50 1000\r\n120 30 10\r\n");
    for (const DataReadResult& r : {readDataFile(spectrum), readCommandLineDataFile(spectrum)}) {
        ASSERT_TRUE(r.ok) << r.failure;
        EXPECT_EQ(r.spectrum.size(), 2u);
    }

    const std::string columns = path("columns.txt");
    writeTextFile(columns, std::string(kByteOrderMark) + "freq Zre Zim\r\n1000 100 -50\r\n");
    const DataReadResult headed = readDataFile(columns);
    EXPECT_EQ(headed.layout, DataLayout::HeadedColumns);
    EXPECT_TRUE(headed.ok) << headed.failure;

    const std::string project = path("project.qvp");
    writeTextFile(project, std::string(kByteOrderMark) + writeProjectText(ProjectData{}));
    EXPECT_TRUE(readProjectFile(project).ok);

    // Only at the start: the same bytes later are text like any other.
    writeTextFile(spectrum, std::string("x") + kByteOrderMark);
    EXPECT_EQ(readTextFile(spectrum), std::string("x") + kByteOrderMark);
}

}  // namespace
}  // namespace quorv
