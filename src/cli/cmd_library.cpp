/*
 * Implements the "library" command, which lists every model-library entry in the order
 * libraryEntries returns them. Entries are printed either as a tab-separated table or as a JSON
 * array. For each entry, libraryPageName gives the page name, and an empty name means the entry
 * has no page.
 */
#include <ostream>
#include <string>
#include <vector>

#include "args.h"
#include "command.h"
#include "library/model_library.h"

namespace quorv::cli {
namespace {

const char* const kHelp =
    "Usage: quorv library [--json]\n\n"
    "Lists the 117 circuits of the model library, tab by tab in screen order: the tab,\n"
    "the position on it, the circuit code and the file name of the circuit's page in\n"
    "the online collection (\"-\" for the circuits that have none).\n\n"
    "  --json   print one JSON array of objects instead of the table\n\n"
    "Example:\n"
    "  quorv fit examples/randles_cpe_warburg.txt --circuit \"$(quorv library | awk '$1==\"2-4\" && $2==24 {print "
    "$3}')\"\n";

// Library texts are plain ASCII without quotes or backslashes, so they need no escaping.
void printJson(std::ostream& out)
{
    out << "[\n";
    bool first = true;
    // Objects are separated by ",\n" and written without escaping. The function relies on library
    // texts containing no quotes or backslashes.
    for (const LibraryEntry& e : libraryEntries()) {
        const std::string page = libraryPageName(e);
        out << (first ? "" : ",\n") << "  {\"tab\": \"" << e.tab << "\", \"position\": " << e.position
            << ", \"elements\": " << e.elements << ", \"code\": \"" << e.code
            << "\", \"page\": " << (page.empty() ? "null" : "\"" + page + "\"") << '}';
        first = false;
    }
    out << "\n]\n";
}

void printTable(std::ostream& out)
{
    // The table has a header line, and entries without a page show "-". The JSON form also carries
    // the element count, which the table omits.
    out << "tab\tposition\tcode\tpage\n";
    for (const LibraryEntry& e : libraryEntries()) {
        const std::string page = libraryPageName(e);
        out << e.tab << '\t' << e.position << '\t' << e.code << '\t' << (page.empty() ? "-" : page) << '\n';
    }
}

int runLibrary(const std::vector<std::string>& raw, std::ostream& out, std::ostream&)
{
    Args args(raw, {}, {"--json"});
    // Any positional argument is a usage error.
    if (!args.positional().empty()) throw UsageError("library takes no arguments");
    if (args.has("--json"))
        printJson(out);
    else
        printTable(out);
    return kExitOk;
}

const bool registered = registerCommand({"library", "list the circuits of the model library", kHelp, runLibrary});

}  // namespace
}  // namespace quorv::cli
