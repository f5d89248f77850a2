/*
 * Turns the text of a spectrum data file into a DataReadResult through three entry points that
 * differ only in how the layout is chosen. One picks it by the first line among all layouts, one
 * takes "VERSION8.0" or else the spectrum file layout, and one always reads the VERSION8.0 body
 * after skipping the first line. Every path ends in readWith, which runs the layout reader, turns
 * a quorv::Error into failure text and adds the short-file note. The path variants read the text
 * outside readWith, so an open failure escapes as an Error, not a failed result.
 */
#include "files/data_reader.h"

#include "files/text_file.h"
#include "support/error.h"

namespace quorv {
namespace {

// Reads from its own reader, so the layout reader later gets the whole text, first line included.
std::string firstLine(std::string_view text)
{
    NumberTokenReader in(text);
    return in.readLine();
}

DataReadResult readWith(DataLayout layout, LayoutRead (*read)(std::string_view), std::string_view text)
{
    DataReadResult result;
    result.layout = layout;
    try {
        LayoutRead r = read(text);
        // Example: a count line of 10 followed by 7 point lines still gives ok, with the note
        // "announces 10 points but holds only 7".
        if (r.spectrum.size() < r.announcedPoints) result.note = shortFileNote(r.spectrum.size(), r.announcedPoints);
        result.spectrum = std::move(r.spectrum);
        result.ok = true;
    } catch (const Error& e) {
        // Only quorv::Error is caught; spectrum and note stay empty here.
        result.failure = e.what();
    }
    return result;
}

LayoutRead readDfrBody(std::string_view text)
{
    NumberTokenReader in(text);
    // The first line is skipped whatever it holds; the body reader starts at the count line.
    in.skipLine();
    return readVersion8Body(in, text.size());
}

}  // namespace

std::string shortFileNote(std::size_t held, std::size_t announced)
{
    // Singular and plural are chosen for each number separately: held 1, announced 3 gives "...3
    // points but holds only 1; the 1 point it holds was loaded."
    return "The file announces " + std::to_string(announced) + (announced == 1 ? " point" : " points") +
           " but holds only " + std::to_string(held) + "; the " + std::to_string(held) +
           (held == 1 ? " point it holds was" : " points it holds were") + " loaded.";
}

DataReadResult readDataText(std::string_view text)
{
    const DataLayoutEntry& entry = layoutForFirstLine(firstLine(text));
    return readWith(entry.layout, entry.read, text);
}

DataReadResult readCommandLineDataText(std::string_view text)
{
    // The match is exact, so any other first line, a headed or ZPLOT2 one included, is read as a
    // spectrum file.
    DataLayout layout = firstLine(text) == "VERSION8.0" ? DataLayout::Version8 : DataLayout::SpectrumFile;
    return readWith(layout, layoutEntry(layout).read, text);
}

DataReadResult readDfrText(std::string_view text) { return readWith(DataLayout::Version8, readDfrBody, text); }

DataReadResult readDataFile(const std::string& path) { return readDataText(readTextFile(path)); }

DataReadResult readCommandLineDataFile(const std::string& path) { return readCommandLineDataText(readTextFile(path)); }

DataReadResult readDfrFile(const std::string& path) { return readDfrText(readTextFile(path)); }

MeasuredSpectrum loadSpectrumOrThrow(const std::string& path)
{
    DataReadResult result = readDataFile(path);
    if (!result.ok) throw Error(std::string(kInvalidDataFile) + ": " + result.failure);
    return std::move(result.spectrum);
}

}  // namespace quorv
