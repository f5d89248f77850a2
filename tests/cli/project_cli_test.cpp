/*
 * Checks how the quorv program handles saved project files. info prints a project's settings,
 * parameter table and statistics box as text or JSON. fit refits a project, or the fragment it was
 * last fitted on, and writes an updated copy. A later info or fit on that copy shows the new
 * values, the fitted points and the statistics it carries. The files are recognised as projects by
 * their content, and the tests cover broken projects and options that clash with a project.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_runner.h"
#include "files/text_file.h"

namespace quorv::test {
namespace {

std::string fittingProject() { return sourcePath("tests/fixtures/voigt_rc_fitting.qvp"); }
std::string fragmentProject() { return sourcePath("tests/fixtures/voigt_rc_fragment_simulation.qvp"); }

// The lines of the statistics box in a command's output, from its heading on.
std::vector<std::string> statisticsBox(const std::string& out)
{
    std::vector<std::string> all = lines(out), box;
    bool inBox = false;
    for (const std::string& line : all) {
        // inBox stays set once the heading has been seen. The box then ends at the first later
        // line that starts with neither "r^2" nor "number of iterations", and the result is empty
        // when the heading never appears.
        inBox = inBox || line == "Statistics of the model:";
        if (inBox && line.rfind("r^2", 0) != 0 && line != "Statistics of the model:" &&
            line.rfind("number of iterations", 0) != 0)
            break;
        if (inBox) box.push_back(line);
    }
    return box;
}

TEST(QuorvInfoProject, PrintsCircuitSettingsTableAndStatistics)
{
    const CliResult r = runQuorv({"info", fittingProject()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // This project has 41 measured points and no fit stored yet, hence 0 fitted points and
    // "statistics: none".
    EXPECT_EQ(r.out,
              "layout: project\n"
              "points: 41 measured, 0 fitted, 0 simulated\n"
              "frequency range: 0.1 Hz to 100000 Hz\n"
              "circuit: R*0-R-1-1*1-C-2-2*\n"
              "mode: Fitting\n"
              "algorithm: LevMarq\n"
              "weighting: amplitude\n"
              "max. iterations: 10000\n"
              "max. iterations (Powell): 300\n"
              "plus points: 3\n"
              "max. div.: 100\n"
              "simulation min. (Hz): 0.001\n"
              "simulation max. (Hz): 100000\n"
              "simulation points: 101\n"
              "U-element parameters: 1\n"
              "U-element ReZ: P1\n"
              "U-element -ImZ: 0\n"
              "\n"
              "Parameter   Upper Limit   Lower Limit   Result/In.Val.  Error %   Fix\n"
              "C1          1             1e-9          3e-5                      no\n"
              "R1          1000          0.1           30                        no\n"
              "R2          10000         0.1           30                        no\n"
              "\n"
              "statistics: none\n");
}

TEST(QuorvInfoProject, JsonHoldsTheFragmentTableAndStatistics)
{
    const CliResult r = runQuorv({"info", fragmentProject(), "--json"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The fragment from start 5 to end 14 spans 10 points, which matches the 10 fitted points.
    EXPECT_EQ(r.out,
              "{\"layout\": \"project\", \"points\": {\"measured\": 41, \"fitted\": 10, \"simulated\": 0}, "
              "\"frequency_range\": {\"low\": 0.1, \"high\": 100000}, "
              "\"fragment\": {\"start\": 5, \"end\": 14}, \"circuit\": \"R*0-R-1-1*1-C-2-2*\", "
              "\"mode\": \"Simulation\", \"algorithm\": \"Powell\", \"weighting\": \"parametric\", "
              "\"settings\": {\"max_iterations\": \"10000\", \"max_iterations_powell\": \"300\", "
              "\"plus_points\": \"3\", \"max_div\": \"100\", \"simulation_from\": \"0.001\", "
              "\"simulation_to\": \"100000\", \"simulation_points\": \"101\", \"u_count\": \"1\", "
              "\"rez\": \"P1\", \"imz\": \"0\"}, "
              "\"parameters\": [{\"name\": \"C1\", \"value\": 2e-05}, {\"name\": \"R1\", \"value\": 20}, "
              "{\"name\": \"R2\", \"value\": 80}], "
              // The box was written with a decimal comma: 0,5 reads as 0.5.
              "\"statistics\": {\"complex\": 0.5, \"imaginary\": 1, \"real\": 1, \"parametric\": 1, "
              "\"amplitude\": 1}, \"iterations\": 12, \"iteration_report\": \"number of iterations = 12\"}\n");
}

using QuorvFitProject = TempFolderTest;

TEST_F(QuorvFitProject, FitsTheProjectAndWritesItUpdated)
{
    const std::string updated = path("updated.qvp");
    const CliResult fit = runQuorv({"fit", fittingProject(), "--seed", "1", "-o", updated});
    ASSERT_EQ(fit.exitCode, 0) << fit.err;
    const std::vector<std::string> fitLines = lines(fit.out);
    ASSERT_GE(fitLines.size(), 4u);
    EXPECT_EQ(fitLines[0], "Parameter   Result/In.Val.  Error %   Std. error    95 % interval");

    const CliResult info = runQuorv({"info", updated});
    ASSERT_EQ(info.exitCode, 0) << info.err;
    EXPECT_NE(info.out.find("points: 41 measured, 41 fitted, 0 simulated\n"), std::string::npos) << info.out;
    // The table holds the fitted values, the box the fit's statistics.
    for (int row = 1; row <= 3; ++row) {
        const std::string& fitted = fitLines[static_cast<std::size_t>(row)];
        const std::string name = fitted.substr(0, fitted.find(' '));
        // Each result row starts with the name padded to 12 characters, the width of the header's
        // "Parameter   ". So the value begins at column 12 and runs to the next space, and for a
        // row "C1" the search looks for "C1" followed by 10 spaces.
        const std::string value = fitted.substr(12, fitted.find(' ', 12) - 12);
        EXPECT_NE(info.out.find(name + std::string(12 - name.size(), ' ')), std::string::npos);
        EXPECT_NE(info.out.find(value), std::string::npos) << value;
    }
    // The box written into the project must equal the one the fit printed, line for line.
    EXPECT_EQ(statisticsBox(info.out), statisticsBox(fit.out));
    ASSERT_EQ(statisticsBox(fit.out).size(), 7u);

    // A second fit of the updated project starts where the first ended.
    const CliResult again = runQuorv({"fit", updated, "--json"});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    // rfind(text, 0) == 0 tests that the output starts with the text. Here it shows that the
    // updated project kept LevMarq and amplitude weighting.
    EXPECT_EQ(again.out.rfind("{\"algorithm\": \"LevMarq\", \"weighting\": \"amplitude\", ", 0), 0u) << again.out;
}

// A project saved in Simulation mode after a fit on a fragment: the fit runs on the
// fragment again, from the "Values", with the project's algorithm and weighting.
TEST_F(QuorvFitProject, FitsTheFragmentFromTheSimulationValues)
{
    const std::string updated = path("updated.qvp");
    const CliResult fit = runQuorv({"fit", fragmentProject(), "--seed", "2", "--json", "-o", updated});
    ASSERT_EQ(fit.exitCode, 0) << fit.err;
    EXPECT_EQ(fit.out.rfind("{\"algorithm\": \"Powell\", \"weighting\": \"parametric\", ", 0), 0u) << fit.out;

    const CliResult info = runQuorv({"info", updated});
    ASSERT_EQ(info.exitCode, 0) << info.err;
    EXPECT_NE(info.out.find("points: 41 measured, 10 fitted, 0 simulated\n"), std::string::npos) << info.out;
    // The fit ran again on points 5 to 14 only, which is 10 points. The saved mode is now Fitting,
    // though the input project was in Simulation mode.
    EXPECT_NE(info.out.find("fragment of the last fit: points 5 to 14\n"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("mode: Fitting\n"), std::string::npos) << info.out;

    // Options override the project's settings.
    const CliResult levmarq = runQuorv({"fit", fragmentProject(), "--algorithm", "LevMarq", "--json"});
    ASSERT_EQ(levmarq.exitCode, 0) << levmarq.err;
    // --algorithm replaces only the algorithm, and the weighting still comes from the project.
    EXPECT_EQ(levmarq.out.rfind("{\"algorithm\": \"LevMarq\", \"weighting\": \"parametric\", ", 0), 0u);
}

TEST_F(QuorvFitProject, RecognitionDoesNotDependOnTheName)
{
    const std::string renamed = path("project.txt");
    writeTextFile(renamed, readTextFile(fittingProject()));
    // The .txt name does not stop the content from being read as a project.
    EXPECT_EQ(runQuorv({"info", renamed}).out.rfind("layout: project\n", 0), 0u);

    // A spectrum file is no project, whatever its name.
    const std::string spectrum = path("spectrum.qvp");
    writeTextFile(spectrum, readTextFile(sourcePath("examples/voigt_rc.txt")));
    EXPECT_EQ(runQuorv({"info", spectrum}).out.rfind("layout: spectrum file\n", 0), 0u);

    // Convert takes the project's measured spectrum.
    const std::string converted = path("converted.txt");
    const CliResult convert = runQuorv({"convert", fittingProject(), converted});
    ASSERT_EQ(convert.exitCode, 0) << convert.err;
    EXPECT_EQ(convert.out, "wrote 41 measured points of the project to " + converted + "\n");
    // The written file must equal the example spectrum file exactly.
    EXPECT_EQ(readTextFile(converted), readTextFile(sourcePath("examples/voigt_rc.txt")));
}

TEST_F(QuorvFitProject, InvalidProjectsAndOptionsFail)
{
    // The first items make it a project; its table is broken.
    std::string text = readTextFile(fittingProject());
    const std::size_t marker = text.find("full\r\n6\r\n");
    ASSERT_NE(marker, std::string::npos);
    // The marker is 9 characters long: "full", CRLF, one digit and CRLF. Turning the 6 into 7
    // leaves the leading items that make the file a project untouched and breaks only the table,
    // which the reader reports with its line.
    text.replace(marker, 9, "full\r\n7\r\n");
    const std::string broken = path("broken.qvp");
    writeTextFile(broken, text);
    const CliResult info = runQuorv({"info", broken});
    EXPECT_EQ(info.exitCode, 1);
    EXPECT_EQ(info.err, "Invalid data file: line 67: a parameter table has 2 or 6 columns\n");
    // fit reads the project the same way and fails with the same exit code.
    EXPECT_EQ(runQuorv({"fit", broken}).exitCode, 1);

    const CliResult circuit = runQuorv({"fit", fittingProject(), "--circuit", "R*0-C-1-1*"});
    EXPECT_EQ(circuit.exitCode, 2);
    // A project carries its own circuit, so --circuit with a project is a usage error with exit
    // code 2.
    EXPECT_EQ(circuit.err.rfind("quorv fit: --circuit cannot be given with a project", 0), 0u) << circuit.err;
}

}  // namespace
}  // namespace quorv::test
