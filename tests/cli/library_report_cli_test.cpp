/*
 * Runs the quorv program through runQuorv and checks two commands: library, which lists the
 * library entries as tab-separated text or as JSON, and report, which turns a saved project into
 * an HTML page with pictures beside it. The report tests first build a fitted project with the
 * core workspace and fit driver. That project goes in a folder that the fixture makes and removes
 * for each test.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli_runner.h"
#include "files/data_reader.h"
#include "files/project_file.h"
#include "files/project_workspace.h"
#include "files/text_file.h"
#include "fitting/fit_driver.h"
#include "workspace/workspace.h"

namespace quorv::test {
namespace {

TEST(QuorvLibrary, ListsEveryEntryWithItsPage)
{
    CliResult r = runQuorv({"library"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> out = lines(r.out);
    // There is one header line plus 117 entries, and an entry with no page shows "-" in its last
    // column, as out[2] does.
    ASSERT_EQ(out.size(), 118u);
    EXPECT_EQ(out[0], "tab\tposition\tcode\tpage");
    EXPECT_EQ(out[1], "2-4\t1\tP*0-R-2-1*\teec2p1.html");
    EXPECT_EQ(out[2], "2-4\t2\tC*0-R-2-1*\t-");
    EXPECT_EQ(
        out[117],
        "8-11\t18\tR*0-C-1-1*1-C-1-2*1-R-2-3*3-C-1-4*4-R-2-5*2-R-2-6*6-C-1-7*7-C-1-8*7-R-2-9*8-R-2-10*\teec11p1.html");
}

TEST(QuorvLibrary, JsonHoldsOneObjectPerEntry)
{
    CliResult r = runQuorv({"library", "--json"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> out = lines(r.out);
    // The JSON output has two lines more than the 117 entries, with the objects starting at
    // out[1]. A missing page becomes null rather than "-", and each object adds an elements count.
    ASSERT_EQ(out.size(), 119u);
    EXPECT_EQ(
        out[1],
        "  {\"tab\": \"2-4\", \"position\": 1, \"elements\": 2, \"code\": \"P*0-R-2-1*\", \"page\": \"eec2p1.html\"},");
    EXPECT_EQ(out[2],
              "  {\"tab\": \"2-4\", \"position\": 2, \"elements\": 2, \"code\": \"C*0-R-2-1*\", \"page\": null},");

    // Any argument after library is refused as a usage error.
    EXPECT_EQ(runQuorv({"library", "extra"}).exitCode, 2);
}

// A project of a fitted Voigt circuit, written with the core as "Save Project" does.
std::string writeFittedProject(const std::filesystem::path& dir)
{
    Workspace ws;
    ws.measured = loadSpectrumOrThrow(sourcePath("examples/voigt_rc.txt"));
    ws.mode = WorkMode::Fitting;
    ws.table.toFitting();
    ws.circuit.replay("R*0-R-1-1*1-C-2-2*");
    // The model is rebuilt from the replayed circuit before the fit runs on it.
    rebuildCircuitModel(ws);
    FitControl control;
    FitRecord record;
    EXPECT_EQ(FitDriver(ws, control, record).fitModel().end, FitEnd::Completed);
    ProjectData data = projectFromWorkspace(ws);
    // Only the statistics lines that both vectors hold are copied, because the shorter count
    // bounds the loop.
    for (size_t i = 0; i < data.statisticsLines.size() && i < record.statisticsLines.size(); ++i)
        data.statisticsLines[i] = record.statisticsLines[i];
    const std::string path = (dir / "voigt.qvp").string();
    writeTextFile(path, writeProjectText(data));
    return path;
}

class QuorvReport : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id in the folder name keeps test processes that run at the same time apart,
        // and remove_all first clears anything a run with the same name left behind.
        dir_ = std::filesystem::path(testing::TempDir()) / ("quorv_cli_report_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

TEST_F(QuorvReport, WritesTheReportAndItsPictures)
{
    const std::string project = writeFittedProject(dir_);
    const std::string report = (dir_ / "a.b.html").string();
    CliResult r = runQuorv({"report", project, "-o", report, "--with", "all", "--data-file", "cell.txt"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "HTML REPORT CREATED\n");
    const std::string html = readTextFile(report);
    EXPECT_NE(html.find("<center><b><u>Quorv Report  cell.txt </u></b></center>\r\n"), std::string::npos);
    // The picture folder is named after the report file, so "a.b.html" becomes "abhtmlFiles", with
    // the dots dropped and "Files" appended. The page refers to that folder with a backslash.
    EXPECT_NE(html.find("<center><img src=\"abhtmlFiles\\eec.jpg\" width=\""), std::string::npos);
    EXPECT_NE(html.find("&nbsp &nbsp ALGORITHM: LevMarq\r\n"), std::string::npos);
    EXPECT_NE(html.find("&nbsp &nbsp Function selected: Amplitude\r\n"), std::string::npos);
    EXPECT_NE(html.find("<center>   C1</center>"), std::string::npos);
    for (const char* picture : {"eec.jpg", "spectrum.jpg"})
        EXPECT_EQ(readTextFile((dir_ / "abhtmlFiles" / picture).string()).substr(0, 3), "\xFF\xD8\xFF") << picture;
}

TEST_F(QuorvReport, RejectsUnknownSectionsAndUnreadableProjects)
{
    const std::string report = (dir_ / "r.html").string();
    EXPECT_EQ(runQuorv({"report", writeFittedProject(dir_), "-o", report, "--with", "colour"}).exitCode, 2);
    // Leaving out -o is a usage error too.
    EXPECT_EQ(runQuorv({"report", writeFittedProject(dir_)}).exitCode, 2);
    writeTextFile((dir_ / "bad.qvp").string(), "x\r\n");
    CliResult bad = runQuorv({"report", (dir_ / "bad.qvp").string(), "-o", report});
    EXPECT_EQ(bad.exitCode, 1);
    // A project that cannot be read leaves no report file behind.
    EXPECT_FALSE(std::filesystem::exists(report));
}

}  // namespace
}  // namespace quorv::test
