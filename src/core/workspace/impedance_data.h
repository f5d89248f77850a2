#pragma once

#include <cstddef>
#include <vector>

namespace quorv {

// A measured spectrum: angular frequency (rad/s), Z' and the negated imaginary
// part -Z'' (positive for capacitive points), in file order. An empty spectrum
// means that none is loaded.
struct MeasuredSpectrum {
    std::vector<double> omega;
    std::vector<double> re;
    std::vector<double> negIm;

    size_t size() const { return omega.size(); }
    bool empty() const { return omega.empty(); }
    void clear()
    {
        omega.clear();
        re.clear();
        negIm.clear();
    }
    void resize(size_t n)
    {
        omega.resize(n);
        re.resize(n);
        negIm.resize(n);
    }
};

// The fitted spectrum: Z' and -Z'' of the fitted circuit at the measured frequencies.
struct FittedSpectrum {
    std::vector<double> re;
    std::vector<double> negIm;

    size_t size() const { return re.size(); }
    bool empty() const { return re.empty(); }
    void clear()
    {
        re.clear();
        negIm.clear();
    }
    void resize(size_t n)
    {
        re.resize(n);
        negIm.resize(n);
    }
};

// A simulated spectrum: frequency in Hz (not angular), Z' and -Z''.
struct SimulatedSpectrum {
    std::vector<double> freq;
    std::vector<double> re;
    std::vector<double> negIm;

    size_t size() const { return freq.size(); }
    bool empty() const { return freq.empty(); }
    void clear()
    {
        freq.clear();
        re.clear();
        negIm.clear();
    }
    void resize(size_t n)
    {
        freq.resize(n);
        re.resize(n);
        negIm.resize(n);
    }
};

}  // namespace quorv
