/*
 * Joins values into one fixed-form data line, separated by single blanks, ended by CR LF.
 */
#include "analyses/save_data.h"

#include "text/number_format.h"

namespace quorv {

std::string fixedDataLine(std::initializer_list<double> values)
{
    std::string line;
    for (double v : values) {
        if (!line.empty()) line += ' ';
        line += formatFixed23(v);
    }
    return line + kCrLf;
}

}  // namespace quorv
