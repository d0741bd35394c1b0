// The worksheet's formula answers and its groups' settings against values worked out by hand
// with a calculator from q = 1,6021764e-19 C, the masses the model computes with and the sheet's
// formulas: v1 = sqrt(2 q U / m), v_k = sqrt(k) v1, L_k = v_k / (2 f), E = 10 q U and
// f = 20 MHz sqrt(U / 100 kV) sqrt(m_p / m).
#include "material/worksheet.h"
#include "material/worksheet_numbers.h"

#include "model/start_up.h"
#include "model/texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace velantor;
using namespace velantor::material;

struct TFormulaCase {
    const char* Name;
    TRunSettings Setting;
    const char* V1;
    const char* V4; ///< 2 v1
    const char* V9; ///< 3 v1
    const char* L1; ///< mm
    const char* L4;
    const char* L9;
    const char* EnergyKeV;
    const char* LimitKeV;            ///< 10,011 x U, rounded half up
    const char* BuiltTotal;          ///< mm: 109,424 mm x (sqrt 1 + ... + sqrt 10)
    const char* RelativisticSpeed;   ///< v10 = c sqrt(1 - 1 / gamma^2), gamma = 1 + E / (m c^2)
    const char* RelativisticPercent; ///< 3/4 beta^2 of the formula's v10
    const char* RelativisticKeV;     ///< m c^2 (1 / sqrt(1 - beta^2) - 1) - E at that v10
    Species Lighter, Heavier;        ///< the other two species
    const char* LighterMHz;
    const char* HeavierMHz;
};

void PrintTo(const TFormulaCase& c, std::ostream* os) {
    *os << c.Name;
}

class WorksheetFormulas : public testing::TestWithParam<TFormulaCase> {
protected:
    void SetUp() override {
        StartUpModel(2000);
        Kept = DecimalSeparator;
        DecimalSeparator = ","; // as the sheet prints them
    }
    void TearDown() override { DecimalSeparator = Kept; }
    std::string Kept;
};

TEST_P(WorksheetFormulas, AreTheHandWorkedValues) {
    const TFormulaCase& c = GetParam();
    const TSheetFormulas n = SheetFormulas(c.Setting);
    EXPECT_EQ(n.InjectionSpeed, c.V1);
    EXPECT_EQ(n.FormulaSpeed[1], c.V1);
    EXPECT_EQ(n.FormulaSpeed[4], c.V4);
    EXPECT_EQ(n.FormulaSpeed[9], c.V9);
    EXPECT_EQ(n.FormulaLength[1], c.L1);
    EXPECT_EQ(n.FormulaLength[4], c.L4);
    EXPECT_EQ(n.FormulaLength[9], c.L9);
    EXPECT_EQ(n.FormulaEnergyKeV, c.EnergyKeV);
    EXPECT_EQ(n.LimitEnergyKeV, c.LimitKeV);
    EXPECT_EQ(n.BuiltTotalLength, c.BuiltTotal);
    EXPECT_EQ(n.RelativisticSpeed, c.RelativisticSpeed);
    EXPECT_EQ(n.RelativisticPercent, c.RelativisticPercent);
    EXPECT_EQ(n.RelativisticKeV, c.RelativisticKeV);
    EXPECT_EQ(n.Others[0].Which, c.Lighter);
    EXPECT_EQ(n.Others[0].FormulaMHz, c.LighterMHz);
    EXPECT_EQ(n.Others[1].Which, c.Heavier);
    EXPECT_EQ(n.Others[1].FormulaMHz, c.HeavierMHz);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, WorksheetFormulas,
    testing::Values(
        // With c = 299 792 458 m/s: gamma = 1,0010657, v10 = 13,83007e6 m/s against 13,84112;
        // beta = 0,046170, 3/4 beta^2 = 0,160 %, 1,60 keV.
        // v1 = sqrt(2 x 1,6021764e-19 C x 100 kV / 1,67262158e-27 kg) = 4,37695e6 m/s; f = 20 MHz;
        // 20 MHz x sqrt(1,67262158 / 3,34358348) = 14,146 MHz, / 5,0073563: 11,559 MHz.
        TFormulaCase{"protons_100kV_20MHz",
                     {Species::Proton, 100, 2000},
                     "4,3769",
                     "8,7539",
                     "13,1308",
                     "109,424",
                     "218,847",
                     "328,271",
                     "1000,0",
                     "1001,1",
                     "2458,6",
                     "13,8301",
                     "0,16",
                     "1,6",
                     Species::Deuteron,
                     Species::Triton,
                     "14,146",
                     "11,559"},
        // 80 x 10,011 = 800,88; v10 = 8,75327e6 m/s against 8,75607; 3/4 beta^2 = 0,064 %, 0,51
        // keV. v1 = sqrt(2 x 1,6021764e-19 C x 80 kV / 3,34358348e-27 kg) = 2,76891e6 m/s; f = 13
        // MHz; 20 MHz x sqrt(0,8) = 17,889 MHz, x sqrt(1,67262158 / 5,0073563) = 10,339 MHz.
        TFormulaCase{"deuterons_80kV_13MHz",
                     {Species::Deuteron, 80, 1300},
                     "2,7689",
                     "5,5378",
                     "8,3067",
                     "106,497",
                     "212,993",
                     "319,490",
                     "800,0",
                     "800,9",
                     "2458,6",
                     "8,7533",
                     "0,06",
                     "0,5",
                     Species::Proton,
                     Species::Triton,
                     "17,889",
                     "10,339"}),
    [](const auto& info) { return std::string(info.param.Name); });

// 2000 x sqrt(U / 100 kV) rounded: the voltages of four groups (50, 85, 115, 150 kV) and of six
// (50 to 150 kV in steps of 20) include positions whose fraction lies above one half.
TEST(WorksheetGroups, TakeTheNearestFrequencyPosition) {
    StartUpModel(2000);
    const struct {
        int Groups;
        std::vector<int> Voltages, Frequencies;
    } cases[] = {
        // 1414,21; 1843,91; 2144,76; 2449,49
        {4, {50, 85, 115, 150}, {1414, 1844, 2145, 2449}},
        // 1414,21; 1673,32; 1897,37; 2097,62; 2280,35; 2449,49
        {6, {50, 70, 90, 110, 130, 150}, {1414, 1673, 1897, 2098, 2280, 2449}},
    };
    for (const auto& c : cases) {
        const std::vector<TRunSettings> groups = GroupSettings(TRunSettings{}, c.Groups);
        std::vector<int> voltages, frequencies;
        for (const TRunSettings& g : groups) {
            voltages.push_back(g.Voltage);
            frequencies.push_back(g.Frequency);
        }
        EXPECT_EQ(voltages, c.Voltages) << c.Groups << " groups";
        EXPECT_EQ(frequencies, c.Frequencies) << c.Groups << " groups";
    }
}

} // namespace
