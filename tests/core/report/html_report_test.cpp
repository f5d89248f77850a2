/*
 * Tests the HTML report and its pictures. reportNames derives file and folder names from the
 * report path, reportHtml builds CR LF separated text from a Workspace, the ReportOptions and the
 * ReportSources, and createReport writes the page and its JPEG pictures to disk. A fitted Randles
 * workspace with result and error texts is built locally, and the report with every box ticked is
 * compared with a stored file. Written pictures are decoded with libjpeg to check their size and
 * baseline encoding, and a failed write must leave an older report untouched. The raster drawings
 * of the circuit and the Nyquist plot are also checked on normal, extreme and empty input.
 */
#include <gtest/gtest.h>

#include <jpeglib.h>

#include <unistd.h>

#include <cmath>
#include <csetjmp>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "circuit/circuit.h"
#include "report/html_report.h"
#include "report/jpeg_writer.h"
#include "report/raster_circuit.h"
#include "report/raster_nyquist.h"
#include "report/report_names.h"
#include "support/error.h"
#include "workspace/workspace.h"

namespace quorv {
namespace {

namespace fs = std::filesystem;

// Splits text at CR LF pairs and fails the test if anything follows the last pair, so every line,
// the last one included, must end with CR LF.
std::vector<std::string> crlfLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    // A lone LF does not split a line; it stays inside it.
    for (size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    EXPECT_EQ(start, text.size()) << "the text ends with an unterminated line";
    return lines;
}

// Reads the whole file as bytes; if the file cannot be opened, the result is an empty string.
std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A fitted Randles circuit with the texts a fit leaves behind.
Workspace fittedWorkspace()
{
    Workspace ws;
    // The workspace is set to fitting mode with a fitting table. Replaying the code and rebuilding
    // the model gives the table its three parameter rows.
    ws.mode = WorkMode::Fitting;
    ws.table.toFitting();
    ws.circuit.replay("R*0-C-1-1*1-R-2-2*");
    rebuildCircuitModel(ws);
    // Result and error texts for table rows 1 to 3, filled in the way a finished fit leaves them.
    const char* results[][2] = {{"1.02E-05", "1.2"}, {"10.1", "0.31"}, {"998", "<0.01"}};
    for (int row = 1; row <= 3; ++row) {
        ws.table.setCell(row, ParameterTable::kResultColumn, results[row - 1][0]);
        ws.table.setCell(row, ParameterTable::kErrorColumn, results[row - 1][1]);
    }
    ws.settings.algorithm = "LevMarq";
    ws.settings.weighting = 3;
    // Twenty frequencies from 1e5 down in steps of 0.4 decades to 10^-2.6. The data follow a 10
    // ohm resistor in series with 1000 ohm parallel to 1e-5 F: at w = 100 the denominator would be
    // 1 + 1 = 2, giving re = 510 and negIm = 500.
    for (int i = 0; i < 20; ++i) {
        const double w = std::pow(10.0, 5.0 - i * 0.4);
        const double denominator = 1.0 + std::pow(w * 1000.0 * 1e-5, 2);
        ws.measured.omega.push_back(w);
        ws.measured.re.push_back(10.0 + 1000.0 / denominator);
        ws.measured.negIm.push_back(w * 1e-5 * 1000.0 * 1000.0 / denominator);
    }
    // The fitted spectrum copies the measured one point for point.
    ws.fitted.re = ws.measured.re;
    ws.fitted.negIm = ws.measured.negIm;
    return ws;
}

ReportSources fittedSources()
{
    ReportSources s;
    // A data file name containing markup characters, quotes and UTF-8 bytes, so the stored report
    // shows how the page writes them.
    s.dataFile = "/data/cell <1> & \"Ni\xc3\xa9\".txt";
    s.statisticsLines = {"Statistics:",
                         "r2 complex = 0.00012",
                         "r2 imaginary = 0.0001",
                         "r2 real = 0.00002",
                         "r2 parametric = 0.00031",
                         "r2 amplitude = 0.00011",
                         "number of iterations = 17"};
    // The pictures are blank images of fixed size, so the report text can quote their dimensions.
    s.circuit = RgbImage(300, 100);
    s.spectrum = RgbImage(520, 400);
    return s;
}

// Dots are removed only from the file name, while "u.v" in the directory stays. "a.b.html" becomes
// "abhtml", the pictures go in "abhtmlFiles", and the page refers to them relative to itself with
// a backslash.
TEST(ReportNames, DotsLeaveTheLastComponentOnly)
{
    const ReportNames plain = reportNames("a.b.html");
    EXPECT_EQ(plain.basePath, "abhtml");
    EXPECT_EQ(plain.pictureFolder, "abhtmlFiles");
    EXPECT_EQ(plain.circuitReference, "abhtmlFiles\\eec.jpg");
    EXPECT_EQ(plain.spectrumReference, "abhtmlFiles\\spectrum.jpg");

    const ReportNames nested = reportNames("/home/u.v/data/Quorv_Report1.html");
    EXPECT_EQ(nested.basePath, "/home/u.v/data/Quorv_Report1html");
    EXPECT_EQ(nested.baseName, "Quorv_Report1html");
    EXPECT_EQ(nested.pictureFolder, "/home/u.v/data/Quorv_Report1htmlFiles");
    EXPECT_EQ(fs::path(nested.circuitFile), fs::path("/home/u.v/data/Quorv_Report1htmlFiles") / "eec.jpg");
    EXPECT_EQ(fs::path(nested.spectrumFile), fs::path("/home/u.v/data/Quorv_Report1htmlFiles") / "spectrum.jpg");
    EXPECT_EQ(nested.circuitReference, "Quorv_Report1htmlFiles\\eec.jpg");
}

// With default options and no sources, only the fixed frame of 26 lines remains.
TEST(HtmlReport, NoBoxTickedWritesTwentySixLines)
{
    Workspace ws;
    const std::vector<std::string> expected = {
        "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">",
        "<html>",
        "<head>",
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">",
        "<meta name=\"Author\" content=\"QUORVANE\">",
        "<meta name=\"Description\" content=\"EIS REPORT\">",
        "<meta name=\"KeyWords\" content=\"IMPEDANCE, EEC\">",
        "<title>Quorvane Report</title>",
        "</head>",
        "<body bgcolor=\"#ffffff\" marginwidth=\"0\" marginheight=\"0\" leftmargin=\"0\" topmargin=\"0\">",
        "<font face=\"Arial\" size=\"3\" color=\"black\">",
        "<br>",
        "<center><b>Quorv Report</b></center>",
        "<br>",
        "<HR>",
        "<br>",
        "<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%\">",
        "<br>",
        "<br>",
        "<br>",
        "<br>",
        "<br>",
        "<br>",
        "<br>",
        "<HR>",
        "<br>",
    };
    EXPECT_EQ(crlfLines(reportHtml(ws, {}, {}, reportNames("r.html"))), expected);
}

TEST(HtmlReport, EveryBoxTickedMatchesTheExpectedReport)
{
    const Workspace ws = fittedWorkspace();
    ReportOptions all{true, true, true, true, true, true, true, true};
    const std::string html = reportHtml(ws, all, fittedSources(), reportNames("/data/fit.1.html"));
    // The report with every box ticked is compared byte for byte with a file stored under the
    // source tree.
    const std::string expected = readFile(fs::path(QUORV_SOURCE_DIR) / "tests/core/report/full_report.html");
    ASSERT_FALSE(expected.empty()) << "tests/core/report/full_report.html is missing";
    EXPECT_EQ(html, expected);
}

TEST(HtmlReport, ParameterSectionWithoutACircuitHoldsTheHeaderRowOnly)
{
    Workspace ws;
    ReportOptions parameters;
    parameters.parameters = true;
    const std::vector<std::string> lines = crlfLines(reportHtml(ws, parameters, {}, reportNames("r.html")));
    // 26 lines and the section: its title, "<br>", the table's opening, the header
    // row ("<tr>", three cells of four lines, "</tr>") and "</table>".
    EXPECT_EQ(lines.size(), 26u + 18);
    // The section starts at index 17, right after the table line of the frame. Index 20 opens the
    // header row, 21 to 32 hold its three cells, and 33 closes it.
    EXPECT_EQ(lines[17], "<center><b>Parameters of the Equivalent Electric Circuit</b></center>");
    EXPECT_EQ(lines[33], "</tr>");
    EXPECT_EQ(lines[34], "</table>");
    // Index 35 is where the frame's lines resume after the section.
    EXPECT_EQ(lines[35], "<br>");
}

// Decodes a JPEG file's header; true when libjpeg reads it as a baseline RGB picture.
struct JpegHeader {
    // progressive starts as true, so a failed decode can never pass as baseline.
    bool ok = false;
    int width = 0, height = 0, components = 0;
    bool progressive = true;
};

// base comes first, so the error manager pointer that libjpeg hands back can be cast to the whole
// struct to reach the jump buffer.
struct ThrowingErrors {
    jpeg_error_mgr base;
    std::jmp_buf back;
};

JpegHeader decodeJpeg(const std::string& bytes)
{
    JpegHeader h;
    jpeg_decompress_struct info;
    ThrowingErrors errors;
    info.err = jpeg_std_error(&errors.base);
    // Replaces the error handler with one that jumps back to setjmp; a lambda without captures
    // converts to the function pointer that libjpeg expects.
    errors.base.error_exit = [](j_common_ptr i) { std::longjmp(reinterpret_cast<ThrowingErrors*>(i->err)->back, 1); };
    // Control comes back here after any libjpeg error: the decompressor is destroyed and a header
    // with ok set to false is returned.
    if (setjmp(errors.back)) {
        jpeg_destroy_decompress(&info);
        return JpegHeader{};
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    jpeg_start_decompress(&info);
    // Every scanline is read, so a damaged picture body fails the decode as well as a damaged
    // header.
    std::vector<unsigned char> row(info.output_width * static_cast<size_t>(info.output_components));
    while (info.output_scanline < info.output_height) {
        JSAMPROW r = row.data();
        jpeg_read_scanlines(&info, &r, 1);
    }
    h = {true, static_cast<int>(info.output_width), static_cast<int>(info.output_height), info.output_components,
         static_cast<bool>(info.progressive_mode)};
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return h;
}

class ReportFiles : public testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets a fresh folder under the gtest temporary directory, named with the
        // process id, and the folder is removed before and after the test.
        dir_ = fs::path(testing::TempDir()) / ("quorv_report_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(ReportFiles, PicturesAreBaselineJpegOfTheirSize)
{
    Workspace ws = fittedWorkspace();
    ReportSources sources = fittedSources();
    // Real drawings replace the blank sources, so the written pictures have actual content and
    // sizes.
    sources.circuit = drawCircuitPicture(ws.circuit.board());
    sources.spectrum = drawNyquistPicture(ws);
    ReportOptions options;
    options.circuitPicture = options.spectrumPicture = true;
    const fs::path report = dir_ / "a.b.html";
    createReport(report.string(), ws, options, sources);

    // The report "a.b.html" gets the picture folder "abhtmlFiles", following reportNames.
    ASSERT_TRUE(fs::is_directory(dir_ / "abhtmlFiles"));
    for (const auto& [name, image] :
         {std::pair{"eec.jpg", &sources.circuit}, std::pair{"spectrum.jpg", &sources.spectrum}}) {
        const std::string bytes = readFile(dir_ / "abhtmlFiles" / name);
        ASSERT_GT(bytes.size(), 4u) << name;
        // The file must start with the JPEG start-of-image marker and end with the end-of-image
        // marker.
        EXPECT_EQ(bytes.substr(0, 3), "\xFF\xD8\xFF") << name;
        EXPECT_EQ(bytes.substr(bytes.size() - 2), "\xFF\xD9") << name;
        const JpegHeader h = decodeJpeg(bytes);
        ASSERT_TRUE(h.ok) << name;
        EXPECT_EQ(h.width, image->width()) << name;
        EXPECT_EQ(h.height, image->height()) << name;
        EXPECT_EQ(h.components, 3) << name;
        EXPECT_FALSE(h.progressive) << name;
    }
    const std::string html = readFile(report);
    // The img tag written into the page has a blank after the width value, and this expected text
    // includes it.
    EXPECT_NE(html.find("<center><img src=\"abhtmlFiles\\eec.jpg\" width=\"" + std::to_string(sources.circuit.width()) +
                        " \" height=\"" + std::to_string(sources.circuit.height()) + "\" border=\"0\"></center>\r\n"),
              std::string::npos);
    // No temporary ".part" file may remain after a successful write.
    EXPECT_FALSE(fs::exists(dir_ / "a.b.html.part"));
}

TEST_F(ReportFiles, AFailureKeepsTheOldReport)
{
    const fs::path report = dir_ / "r.html";
    // An older report is written first so the test can check that a failure leaves it unchanged.
    std::ofstream(report) << "old report";
    // A file where the picture folder should go: the folder cannot be made.
    std::ofstream(dir_ / "rhtmlFiles") << "in the way";
    ReportOptions options;
    options.circuitPicture = true;
    Workspace ws = fittedWorkspace();
    try {
        createReport(report.string(), ws, options, fittedSources());
        FAIL() << "the report was created";
    } catch (const Error& e) {
        // rfind starting at 0 checks that the message begins with kReportFailedMessage.
        EXPECT_EQ(std::string(e.what()).rfind(kReportFailedMessage, 0), 0u) << e.what();
    }
    EXPECT_EQ(readFile(report), "old report");

    // A ticked picture that the caller did not render.
    fs::remove(dir_ / "rhtmlFiles");
    ReportSources noPicture = fittedSources();
    noPicture.circuit = RgbImage();
    EXPECT_THROW(createReport(report.string(), ws, options, noPicture), Error);
    EXPECT_EQ(readFile(report), "old report");
}

TEST(RasterPictures, DrawTheCircuitAndThePlot)
{
    Circuit circuit;
    circuit.replay("R*0-P-1-1*1-R-2-2*");
    const RgbImage drawing = drawCircuitPicture(circuit.board());
    // Wider than two slots in series, tall enough for the parallel row.
    EXPECT_GE(drawing.width(), 2 * BoardLayout::kSlotWidth);
    EXPECT_GE(drawing.height(), BoardLayout::kParallelOffset);
    int inked = 0;
    for (int y = 0; y < drawing.height(); ++y)
        for (int x = 0; x < drawing.width(); ++x) inked += drawing.at(x, y) != kWhite;
    EXPECT_GT(inked, 200);

    Workspace ws = fittedWorkspace();
    // An explicit size gives a plot of exactly 300 by 200.
    const RgbImage plot = drawNyquistPicture(ws, 300, 200);
    EXPECT_EQ(plot.width(), 300);
    EXPECT_EQ(plot.height(), 200);
    // A wild point and an empty workspace still draw.
    ws.measured.re.back() = 1e300;
    EXPECT_NO_THROW(drawNyquistPicture(ws));
    const Workspace empty;
    EXPECT_NO_THROW(drawNyquistPicture(empty));
    // A zero width is rejected, as is a buffer of 11 bytes where 2×2 RGB pixels take 12.
    EXPECT_THROW(RgbImage(0, 10), Error);
    EXPECT_THROW(RgbImage::fromPixels(2, 2, std::vector<std::uint8_t>(11)), Error);
}

}  // namespace
}  // namespace quorv
