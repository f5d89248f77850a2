#include "files/data_reader.h"

#include "files/text_file.h"
#include "support/error.h"

namespace quorv {
namespace {

std::string firstLine(std::string_view text)
{
    NumberTokenReader in(text);
    return in.readLine();
}

DataReadResult readWith(DataLayout layout, MeasuredSpectrum (*read)(std::string_view),
                        std::string_view text)
{
    DataReadResult result;
    result.layout = layout;
    try {
        result.spectrum = read(text);
        result.ok = true;
    } catch (const Error& e) {
        result.failure = e.what();
    }
    return result;
}

MeasuredSpectrum readDfrBody(std::string_view text)
{
    NumberTokenReader in(text);
    in.skipLine();
    return readVersion8Body(in, text.size());
}

}  // namespace

DataReadResult readDataText(std::string_view text)
{
    const DataLayoutEntry& entry = layoutForFirstLine(firstLine(text));
    return readWith(entry.layout, entry.read, text);
}

DataReadResult readCommandLineDataText(std::string_view text)
{
    DataLayout layout =
        firstLine(text) == "VERSION8.0" ? DataLayout::Version8 : DataLayout::SpectrumFile;
    return readWith(layout, layoutEntry(layout).read, text);
}

DataReadResult readDfrText(std::string_view text)
{
    return readWith(DataLayout::Version8, readDfrBody, text);
}

DataReadResult readDataFile(const std::string& path) { return readDataText(readTextFile(path)); }

DataReadResult readCommandLineDataFile(const std::string& path)
{
    return readCommandLineDataText(readTextFile(path));
}

DataReadResult readDfrFile(const std::string& path) { return readDfrText(readTextFile(path)); }

MeasuredSpectrum loadSpectrumOrThrow(const std::string& path)
{
    DataReadResult result = readDataFile(path);
    if (!result.ok) throw Error(std::string(kInvalidDataFile) + ": " + result.failure);
    return std::move(result.spectrum);
}

}  // namespace quorv
