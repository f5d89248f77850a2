/*
 * Builds the HTML report from the workspace, the report options and the extra sources, and writes
 * it to disk together with its pictures. reportHtml emits a fixed page skeleton through
 * ReportText. It adds each section only when its option is set and HTML-escapes the texts taken
 * from the workspace or the sources. createReport first makes sure the picture folder exists, then
 * writes each ticked picture as a JPEG, and writes the HTML last. Failures of the file writer are
 * rethrown with kReportFailedMessage at the front of the message.
 */
#include "report/html_report.h"

#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "files/atomic_write.h"
#include "fitting/weighting.h"
#include "report/jpeg_writer.h"
#include "support/error.h"

namespace quorv {
namespace {

// Decodes one UTF-8 sequence at text[i]; an invalid one yields U+FFFD and one byte.
char32_t nextCodePoint(std::string_view text, size_t& i)
{
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    // The lead byte sets the length: 0xF0 to 0xF4 give four bytes, any other lead from 0xE0 up
    // gives three, and 0xC2 to 0xDF give two. Anything lower, such as continuation bytes, 0xC0 and
    // 0xC1, gives zero.
    const int length = lead >= 0xF0 && lead < 0xF5 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
    // A sequence cut short by the end of the text also yields U+FFFD. Only one byte is consumed,
    // so decoding resumes at the next byte.
    if (length == 0 || i + length > text.size()) {
        ++i;
        return 0xFFFD;
    }
    // The mask keeps the lead's payload bits: 0x7F >> 2 = 0x1F for two bytes, 0x0F for three and
    // 0x07 for four. For example, C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
    char32_t code = lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        // A byte that is not of the form 10xxxxxx breaks the sequence. Only the lead byte is
        // skipped, so the offending byte is read again as a new lead.
        if ((byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    i += static_cast<size_t>(length);
    return code;
}

// The text with the characters that HTML reads as markup replaced by entities, and
// every character beyond ASCII as a numeric reference.
std::string escapeHtml(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        // Bytes from 0x80 up go to the decoder, which advances i itself, so the plain increment
        // below is skipped. For example, C3 A9 is written as "&#233;".
        if (static_cast<unsigned char>(c) >= 0x80) {
            out += "&#" + std::to_string(static_cast<unsigned long>(nextCodePoint(text, i))) + ";";
            continue;
        }
        ++i;
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Collects the page text and appends CR LF after each line. reportHtml calls take() once, at the
// end, to move the finished text out.
class ReportText {
public:
    void line(std::string_view text)
    {
        text_ += text;
        text_ += "\r\n";
    }
    void lines(std::initializer_list<std::string_view> items)
    {
        for (std::string_view item : items) line(item);
    }
    std::string take() { return std::move(text_); }

private:
    std::string text_;
};

// A line index beyond the stored lines gives an empty string, so a short statistics box prints
// blank entries instead of failing.
std::string statisticsLine(const ReportSources& sources, size_t index)
{
    return index < sources.statisticsLines.size() ? escapeHtml(sources.statisticsLines[index]) : std::string();
}

// A column at or beyond columnCount() gives an empty cell, and cell() is not called for it.
std::string tableCell(const ParameterTable& table, int row, int column)
{
    return column < table.columnCount() ? escapeHtml(table.cell(row, column)) : std::string();
}

void writePictureSection(ReportText& out, const ReportOptions& options, const ReportSources& sources,
                         const ReportNames& names)
{
    // Builds one centred img tag whose width and height are the picture's pixel size. The callers
    // escape the reference before passing it in.
    const auto pictureLine = [](const std::string& reference, const RgbImage& image) {
        return "<center><img src=\"" + reference + "\" width=\"" + std::to_string(image.width()) + " \" height=\"" +
               std::to_string(image.height()) + "\" border=\"0\"></center>";
    };
    // The title row and the picture row test the same options, so each ticked picture has its
    // title in the same column above it.
    out.lines({"<font face=\"Arial\" size=\"2\">", "<tr>"});
    if (options.circuitPicture)
        out.lines({"<td width=\"50%\">", "<center><b>Equivalent Electric Circuit</b></center>", "</td>"});
    if (options.spectrumPicture)
        out.lines({"<td width=\"50%\">", "<center><b>Impedance Spectrum</b></center>", "</td>"});
    out.lines({"</tr>", "<tr>"});
    if (options.circuitPicture)
        out.lines({"<td width=\"50%\">", pictureLine(escapeHtml(names.circuitReference), sources.circuit), "</td>"});
    if (options.spectrumPicture)
        out.lines({"<td width=\"50%\">", pictureLine(escapeHtml(names.spectrumReference), sources.spectrum), "</td>"});
    // This closes the layout table that reportHtml opens just before calling this section.
    out.lines({"</tr>", "</table>", "<br>", "<br>"});
}

void writeParameterSection(ReportText& out, const ParameterTable& table)
{
    out.lines({"<center><b>Parameters of the Equivalent Electric Circuit</b></center>", "<br>",
               "<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%\">", "<tr>"});
    for (const char* title : {"<center><i>Parameters</i></center>", "<center><i>Values of the Parameters</i></center>",
                              "<center><i>Errors, %</i></center>"})
        out.lines({"<td width=\"30%\">", title, "<br>", "</td>"});
    out.line("</tr>");
    // Listing starts at row 1, so row 0 is never printed, and rows are listed only when the table
    // has more than two rows.
    if (table.rowCount() > 2) {
        for (int row = 1; row < table.rowCount(); ++row) {
            out.line("<tr>");
            for (int column :
                 {ParameterTable::kParameterColumn, ParameterTable::kResultColumn, ParameterTable::kErrorColumn})
                out.lines({"<td width=\"30%\">", "<center>" + tableCell(table, row, column) + "</center>", "</td>"});
            out.line("</tr>");
        }
    }
    out.line("</table>");
}

// Through the one writer that replaces a file only once it is complete; its message
// gives the system's reason.
void replaceFile(const std::string& path, std::string_view bytes)
{
    // Only quorv::Error is caught here. It is rethrown as a new Error whose message starts with
    // kReportFailedMessage followed by the writer's own message.
    try {
        writeFileAtomically(path, bytes);
    } catch (const Error& e) {
        throw Error(std::string(kReportFailedMessage) + ": " + e.what());
    }
}

void writePicture(const std::string& path, const RgbImage& image)
{
    // An empty image is refused before any encoding, and the message names the file it was meant
    // for.
    if (image.empty()) throw Error(std::string(kReportFailedMessage) + ": no picture for \"" + path + "\"");
    replaceFile(path, encodeJpeg(image));
}

}  // namespace

std::string reportHtml(const Workspace& ws, const ReportOptions& options, const ReportSources& sources,
                       const ReportNames& names)
{
    ReportText out;
    out.lines({"<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">", "<html>", "<head>",
               "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">",
               "<meta name=\"Author\" content=\"QUORVANE\">", "<meta name=\"Description\" content=\"EIS REPORT\">",
               "<meta name=\"KeyWords\" content=\"IMPEDANCE, EEC\">", "<title>Quorvane Report</title>", "</head>",
               "<body bgcolor=\"#ffffff\" marginwidth=\"0\" marginheight=\"0\" leftmargin=\"0\" topmargin=\"0\">",
               "<font face=\"Arial\" size=\"3\" color=\"black\">", "<br>"});
    if (options.fileName)
        out.line("<center><b><u>Quorv Report  " + escapeHtml(sources.dataFile) + " </u></b></center>");
    else
        out.line("<center><b>Quorv Report</b></center>");
    out.lines({"<br>", "<HR>", "<br>", "<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%\">"});
    if (options.circuitPicture || options.spectrumPicture) writePictureSection(out, options, sources, names);
    if (options.parameters) writeParameterSection(out, ws.table);
    out.lines({"<br>", "<br>"});
    if (options.statistics) {
        out.line("<center><b>Statistics of the model</b></center>");
        for (size_t line = 1; line <= 5; ++line) out.lines({"<br>", "&nbsp &nbsp " + statisticsLine(sources, line)});
        out.lines({"<br>", "<br>"});
    }
    if (options.algorithm) out.line("&nbsp &nbsp ALGORITHM: " + escapeHtml(ws.settings.algorithm));
    out.lines({"<br>", "<br>"});
    if (options.iterations) out.line("&nbsp &nbsp " + statisticsLine(sources, 6));
    out.lines({"<br>", "<br>"});
    if (options.optimisationFunction) {
        // A weighting that fails the validity check prints no function line, but the break is
        // still written.
        if (validWeighting(ws.settings.weighting))
            out.line(std::string("&nbsp &nbsp Function selected: ") + weightingEntry(ws.settings.weighting).caption);
        out.line("<br>");
    }
    out.lines({"<br>", "<HR>", "<br>"});
    return out.take();
}

void createReport(const std::string& reportPath, const Workspace& ws, const ReportOptions& options,
                  const ReportSources& sources)
{
    // reportNames derives the picture folder and both picture file names from the report path.
    const ReportNames names = reportNames(reportPath);
    if (options.circuitPicture || options.spectrumPicture) {
        std::error_code ec;
        // An existing folder is not an error for create_directory. The is_directory check that
        // follows confirms that a directory really stands at the path, and the same error code
        // serves both calls.
        std::filesystem::create_directory(names.pictureFolder, ec);
        if (ec || !std::filesystem::is_directory(names.pictureFolder, ec))
            throw Error(std::string(kReportFailedMessage) + ": " + kFolderFailedMessage + " \"" + names.pictureFolder +
                        "\"");
    }
    // The pictures are written before the HTML, so a failing picture stops the report before the
    // page file is touched.
    if (options.circuitPicture) writePicture(names.circuitFile, sources.circuit);
    if (options.spectrumPicture) writePicture(names.spectrumFile, sources.spectrum);
    replaceFile(reportPath, reportHtml(ws, options, sources, names));
}

}  // namespace quorv
