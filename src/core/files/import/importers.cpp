/*
 * Picks the importer for an instrument text: the fixed table is walked in order, and the first
 * format whose recogniser accepts the lines reads it. Reader failures come back as quorv::Error
 * with either the format's name or the list of every format tried in front. Delimited text accepts
 * any text, so it stays last and earlier rows get the first look.
 */
#include "files/import/importers.h"

#include <array>

#include "files/import/delimited_text.h"
#include "files/import/ec_lab_mpt.h"
#include "files/import/gamry_dta.h"
#include "files/import/program_layouts.h"
#include "files/import/zplot.h"
#include "files/text_file.h"

namespace quorv {
namespace {

bool anyText(const ImportText&) { return true; }

constexpr std::array<Importer, 5> kImporters = {{
    {"Gamry .DTA", isGamryDta, readGamryDta},
    {"EC-Lab .mpt", isEcLabMpt, readEcLabMpt},
    {"ZPlot .z", isZplot, readZplot},
    {"spectrum file or VERSION8.0", isProgramLayout, readProgramLayout},
    {"delimited text", anyText, readDelimitedText},
}};

std::string formatsTried()
{
    std::string list;
    // The separator goes only between names, so the list reads "Gamry .DTA, EC-Lab .mpt, ..." with
    // nothing before the first.
    for (const Importer& importer : kImporters) list += (list.empty() ? "" : ", ") + std::string(importer.format);
    return list;
}

}  // namespace

std::span<const Importer> importers() { return kImporters; }

ImportedSpectrum importSpectrum(std::string_view text)
{
    const ImportText lines(text);
    for (const Importer& importer : kImporters) {
        // Only the first recognising importer reads; if it fails, no later importer is tried.
        if (!importer.recognises(lines)) continue;
        try {
            return importer.read(lines);
        } catch (const NotATable& e) {
            throw Error("No importer recognises the file (tried " + formatsTried() + "): " + e.what());
        } catch (const Error& e) {
            throw Error(std::string(importer.format) + ": " + e.what());
        }
    }
    throw Error("No importer recognises the file (tried " + formatsTried() + ")");
}

ImportedSpectrum importSpectrumFile(const std::string& path) { return importSpectrum(readTextFile(path)); }

}  // namespace quorv
