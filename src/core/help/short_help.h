#pragma once

namespace quorv {

// The texts of the four "?" short-help buttons of the main window, shown in a
// message box with an OK button. Line breaks are CR LF.

// The button beside the parameter table.
inline constexpr const char* kTableShortHelp =
    "\"CIRCUIT PARAMETERS. CONSTRAINTS AND RESULTS\" table is \r\n"
    "for setting constraints, initial values of circuit parameters,\r\n"
    "and for collecting the output of fitting procedures.\r\n"
    "\r\n"
    "CIRCUIT PARAMETERS:\r\n"
    "C - capacitance (F);\r\n"
    "R - resistance (Ohm);\r\n"
    "L - inductance (H);\r\n"
    "W - Warburg coefficient (Ohm s-0.5);\r\n"
    "P - parameter of constant phase element, preexponential factor;\r\n"
    "n - parameter of constant phase element, exponent;\r\n"
    "Wsr, Wsc - parameters of the \"Warburg Short\" element.\r\n"
    "Wor, Woc - parameters of the \"Warburg Open\" element.\r\n"
    "Yg, Kg - parameters of the Gerischer element.\r\n"
    "UP - parameters of the User Defined element";

// The button beside the circuit panel.
inline constexpr const char* kCircuitShortHelp =
    "EQUIVALENT CIRCUIT panel is for assembling of equivalent\r\n"
    "circuits (EEC). An EEC must contain at least two elements.\r\n"
    "-----------------------------------------\r\n"
    "How to assemble an EEC:\r\n"
    "-----------------------------------------\r\n"
    "1. Click the blue line in the EEC panel.\r\n"
    "2. Select an element from the pop-up menu.\r\n"
    "3. Add more elements by clicking the existing element and choosing\r\n"
    "    either SERIES or PARALLEL connection of a new element.\r\n"
    "4. Set parameter values (for simulation) or constraints (for fitting)\r\n"
    "    in the table and start simulation/fitting.\r\n"
    "\r\n"
    "See online Help for more information.";

// The button beside the plot.
inline constexpr const char* kPlotShortHelp =
    "IMPEDANCE SPECTRA panel is for plotting experimental, fitted\r\n"
    "and/or simulated impedance spectra as Nyquist or Bode plots.\r\n"
    "\r\n"
    "A spectrum can be loaded from a file or obtained by simulation/fitting.\r\n"
    "\r\n"
    "See online Help for more information.";

// The button beside the settings tabs.
inline constexpr const char* kSettingsShortHelp =
    "FITTING, SIMULATION AND USER-DEFINED ELEMENT SETTINGS\r\n"
    "\r\n"
    "In this panel you may set algorithm and minimisation function for fitting impedance\r\n"
    "data to an equivalent circuit, set frequency range for spectrum simulation and define\r\n"
    "a user-defined element.";

inline constexpr const char* kShortHelpHint = "Short help";

}  // namespace quorv
