/*
 * Checks the built-in program table against a second copy of the same data kept here as text, one
 * line per program. The text is parsed into records, and these are compared both with the constant
 * table and with the programs of a freshly made effect, so an error in the table and an error in
 * loading it show up as separate failures. A further test looks at the bytes behind each name in
 * the effect, and a last one compares a few entries with literals, without the parser. The tests
 * share only constant data, so they can run in any order.
 */
#include "engine/factory_bank.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "fake_host.h"

namespace {

// The factory programs as the product documents them: number, name, then
// FiltType, Cutoff, Reso, DistType, Drive, DistRout and Mix to four decimals.
// Bypass and parameters 8..11 are 0 everywhere.
const char kDocumentedBank[] = R"(
0|LP 30dB|0.0150|0.5967|0.5984|0.0000|0.5000|0.0000|1.0000
1|LP 12dB|0.0250|0.6118|0.6566|0.0000|0.5000|0.0000|1.0000
2|LP Analog|0.0350|0.6907|0.7055|0.0150|0.6504|1.0000|1.0000
3|LP Moog|0.0450|0.6931|0.7274|0.0000|0.5000|0.0000|1.0000
4|LP Fat|0.0550|0.7615|0.4808|0.0150|0.5151|0.0000|1.0000
5|LP FatOct|0.0650|0.6630|0.8582|0.0000|0.5000|0.0000|1.0000
6|LP Elliptic|0.0750|0.5228|0.2491|0.0000|0.5000|0.0000|1.0000
7|HP 30dB|0.0850|0.4384|0.7387|0.0000|0.5000|0.0000|1.0000
8|HP 12dB|0.0950|0.4038|0.9179|0.0000|0.5000|0.0000|1.0000
9|HP Elliptic|0.1050|0.6870|0.7400|0.0000|0.5000|0.0000|1.0000
10|HP Analog|0.1150|0.4242|0.8245|0.0000|0.5000|0.0000|1.0000
11|BP medium|0.1250|0.4964|0.4351|0.0000|0.5000|0.0000|1.0000
12|BP soft|0.1350|0.4655|0.0000|0.0000|0.5000|0.0000|1.0000
13|BP strong|0.1250|0.5268|0.8684|0.0000|0.5000|0.0000|1.0000
14|BP Analog|0.1450|0.5825|0.6667|0.0000|0.5000|0.0000|1.0000
15|BR tight|0.1550|0.5779|1.0000|0.0000|0.5000|0.0000|1.0000
16|BR wide|0.1550|0.5915|0.2474|0.0000|0.5000|0.0000|1.0000
17|BR Analog|0.1650|0.5779|0.6366|0.0000|0.5000|0.0000|1.0000
18|FIL Formant|0.2050|0.5814|0.4556|0.0000|0.5000|0.0000|1.0000
19|FIL W-Shape|0.3050|0.5341|0.4193|0.0000|0.5000|0.0000|1.0000
20|FIL M-Shape|0.3150|0.5645|0.4824|0.0000|0.5000|0.0000|1.0000
21|FIL Allpass|0.3250|0.4517|0.0000|0.0000|0.5000|0.0000|1.0000
22|PHA Phaser1|0.3250|0.5749|0.0000|0.0000|0.5000|0.0000|0.4813
23|PHA Phaser2|0.3350|0.5802|0.0000|0.0000|0.5000|0.0000|1.0000
24|PHA Phaser3|0.3350|0.6118|0.5000|0.0000|0.5000|0.0000|1.0000
25|CMB Comb1|0.3450|0.6477|0.0000|0.0000|0.5000|0.0000|1.0000
26|CMB Comb2|0.3450|0.6299|0.3032|0.0150|0.3788|0.0000|1.0000
27|CMB Comb3|0.3550|0.5460|0.0000|0.0000|0.5000|0.0000|1.0000
28|CMB Comb4|0.3550|0.4435|0.3615|0.0000|0.5000|0.0000|1.0000
29|CMB Comb5|0.3650|0.6974|0.0000|0.0000|0.5000|0.0000|1.0000
30|CMB Comb6|0.3650|0.6459|0.2852|0.0000|0.5000|0.0000|1.0000
31|EQ Low boost|0.1750|0.5000|0.6515|0.0150|0.6164|0.0000|1.0000
32|EQ High boost|0.1850|0.5939|0.6135|0.0150|0.7463|0.0000|1.0000
33|EQ Low cut|0.1850|0.3009|1.0000|0.0000|0.5000|0.0000|1.0000
34|EQ High Cut|0.1750|0.7078|1.0000|0.0000|0.5000|0.0000|1.0000
35|EQ Loudness1|0.1950|0.7651|0.6859|0.0000|0.5000|0.0000|1.0000
36|EQ Loudness2|0.1950|0.5848|0.4141|0.0150|0.5520|0.0000|1.0000
37|EQ Peek tight|0.2050|0.5049|0.5035|0.0000|0.5000|0.0000|1.0000
38|EQ Peek wide|0.2150|0.6326|0.4267|0.0000|0.5000|0.0000|1.0000
39|EQ Brick|0.2250|0.5488|0.3886|0.0000|0.5000|0.0000|1.0000
40|VOC Male|0.2350|0.3466|0.3141|0.0000|0.5000|0.0000|1.0000
41|VOC Female|0.2350|0.2968|0.6515|0.0000|0.5000|0.0000|1.0000
42|VOC Male2|0.2450|0.8634|0.3333|0.0000|0.5000|0.0000|1.0000
43|VOC Female2|0.2450|0.4699|0.8182|0.0000|0.5000|0.0000|1.0000
44|VOC Child|0.2350|0.1429|1.0000|0.0000|0.5000|0.0000|1.0000
45|VOC Child2|0.2450|0.2202|1.0000|0.0000|0.5000|0.0000|1.0000
46|VOC Monster1|0.2350|0.2156|0.0000|0.0000|0.5000|0.0000|1.0000
47|VOC Monster2|0.2450|0.1112|0.0000|0.0000|0.5000|0.0000|1.0000
48|VOC A|0.2550|0.3362|1.0000|0.0000|0.5000|0.0000|1.0000
49|VOC U|0.2650|0.1531|0.1180|0.0000|0.5000|0.0000|1.0000
50|VOC E|0.2750|0.7884|0.8722|0.0000|0.5000|0.0000|1.0000
51|VOC I|0.2850|0.5641|0.5859|0.0000|0.5000|0.0000|1.0000
52|VOC O|0.2950|0.1282|0.5389|0.0000|0.5000|0.0000|1.0000
53|REV Early Ref|0.3850|0.3040|0.0000|0.0000|0.5000|0.0000|0.3829
54|REV Small|0.3850|0.1705|0.7852|0.0000|0.5000|0.0000|0.4607
55|REV Medium|0.3950|0.5000|0.5000|0.0000|0.5000|0.0000|0.4833
56|REV Big|0.3950|0.7621|0.5106|0.0000|0.5000|0.0000|0.4171
57|REV Huge|0.3950|0.8845|0.8684|0.0000|0.5000|0.0000|0.4859
58|REV DubDelay|0.4050|0.2268|0.0000|0.0000|0.5000|0.0000|0.3704
59|REV Delay|0.4050|0.8580|0.5000|0.0000|0.5000|0.0000|0.2869
60|REV Echoes|0.3950|1.0000|0.0000|0.0000|0.5000|0.0000|0.3964
61|AM 1|0.4250|0.4754|1.0000|0.0000|0.5000|0.0000|1.0000
62|AM 2|0.4250|0.0000|0.4932|0.0000|0.5000|0.0000|1.0000
63|AM 3|0.4250|0.7892|0.6248|0.0150|0.6504|1.0000|1.0000
64|AM 4|0.4250|0.7562|1.0000|0.0000|0.5000|0.0000|1.0000
65|FM 1|0.4350|0.4538|0.8545|0.0000|0.5000|0.0000|1.0000
66|FM 2|0.4450|0.5683|0.5880|0.0000|0.5000|0.0000|0.5373
67|FM 3|0.4650|0.3201|0.9016|0.0000|0.5000|0.0000|1.0000
68|FM 4|0.4550|1.0000|0.5431|0.0000|0.5000|0.0000|1.0000
69|FM Scratch|0.4350|0.1052|0.0000|0.0150|0.5151|0.0000|1.0000
70|FM Shifter|0.4450|0.1679|0.0000|0.0000|0.5000|0.0000|1.0000
71|FM Bubble|0.4550|1.0000|0.0000|0.0000|0.5000|0.0000|0.4618
72|DIST Tube|0.0550|0.8141|0.2768|0.0250|1.0000|1.0000|1.0000
73|DIST Tube 2|0.3150|0.5683|0.4409|0.0250|1.0000|1.0000|1.0000
74|DIST Transistor|0.2250|0.5641|0.6512|0.0350|1.0000|1.0000|1.0000
75|DIST Clipper|0.0950|0.3333|0.0000|0.0550|0.5807|1.0000|1.0000
76|DIST Presence|0.2250|0.5969|0.4447|0.0450|1.0000|1.0000|1.0000
77|DIST Vocalic|0.2550|0.4850|1.0000|0.0450|1.0000|1.0000|1.0000
78|FX Resample|0.4150|0.5036|0.5000|0.0000|0.5000|0.0000|1.0000
79|FX Bitcrusher|0.0050|0.4821|0.0000|0.0650|0.6504|0.0000|1.0000
80|FX Telephone|0.2250|0.5321|0.3853|0.0250|0.4625|0.0000|1.0000
81|FX Resonator1|0.3750|0.2780|0.8733|0.0000|0.5000|0.0000|1.0000
82|FX Resonator2|0.3650|0.0000|0.4808|0.0000|0.5000|0.0000|1.0000
83|FX Resonator3|0.3450|0.0000|0.8582|0.0000|0.5000|0.0000|1.0000
84|FX Diffusser|0.3950|0.7017|0.0000|0.0000|0.5000|0.0000|1.0000
85|FX Scratch|0.4050|0.5231|0.5000|0.0000|0.5000|0.0000|1.0000
86|FX Hiss|0.1150|1.0000|0.0000|0.0650|0.5197|0.0000|1.0000
87|FX Waveshaper|0.0150|0.3575|0.0000|0.0750|1.0000|1.0000|0.7060
88|FX Poor Woofer|0.0250|0.1705|1.0000|0.0350|1.0000|0.0000|1.0000
89|FX FreqShift|0.0050|0.5704|0.0000|0.0850|1.0000|0.0000|1.0000
90|FX Exciter|0.1850|0.6182|1.0000|0.0850|1.0000|0.0000|0.6013
91|FX LoFi Digi|0.4150|0.4921|0.0000|0.0650|0.6603|1.0000|1.0000
92|FX LoFi Analog|0.2250|0.5656|0.2813|0.0250|1.0000|1.0000|1.0000
93|FX Wshape|0.1250|0.3333|1.0000|0.0750|0.7512|1.0000|1.0000
94|FX Transients|0.3850|0.0698|1.0000|0.0000|0.5000|0.0000|1.0000
95|SYN Generator1|0.1150|0.0000|1.0000|0.0750|1.0000|1.0000|1.0000
96|SYN Generator2|0.1450|0.0570|1.0000|0.0350|1.0000|1.0000|1.0000
97|SYN Generator3|0.1150|0.3551|1.0000|0.0550|0.6549|1.0000|1.0000
98|SYN Generator4|0.1150|0.2467|0.9373|0.0650|0.8333|1.0000|1.0000
99|default|0.0050|0.4986|0.5000|0.0000|0.5000|0.0000|1.0000
)";

// One parsed line. The values start at zero because the text gives only the first seven; the
// entries from index 7 on are never written and so stand for the documented 0 when all kParamCount
// values are compared.
struct DocumentedProgram {
    std::string name;
    float values[kParamCount] = {};
};

// Splits the text into lines and each line at its '|' signs, keeping the order of the text, so a
// record's position in the result is its program number. The check inside has to be an EXPECT: a
// googletest ASSERT returns without a value, which does not compile in a function that returns a
// vector.
std::vector<DocumentedProgram> documentedBank() {
    std::vector<DocumentedProgram> bank;
    std::istringstream in(kDocumentedBank);
    std::string line;
    while (std::getline(in, line)) {
        // The raw string begins with a line break, so the first line read is empty. Without this
        // skip std::stoi would get an empty field and throw.
        if (line.empty()) continue;
        std::istringstream fields(line);
        std::string field;
        std::getline(fields, field, '|');
        // The printed number must equal the count of records so far: the line starting with 22 is
        // right only when 22 records precede it. A line left out, doubled or moved is reported
        // here, at its own place.
        EXPECT_EQ(std::stoi(field), (int)bank.size());
        DocumentedProgram program;
        std::getline(fields, program.name, '|');
        // The count is tested before the read, so nothing is read after the seventh value. The
        // columns are stored by position: for program 0, 0.0150 goes to index 0 and 1.0000 to
        // index 6. A line that is too short ends the loop early and leaves its remaining values 0.
        for (int i = 0; i < 7 && std::getline(fields, field, '|'); ++i)
            program.values[i] = std::strtof(field.c_str(), nullptr);
        bank.push_back(program);
    }
    return bank;
}

TEST(FactoryBank, EveryProgramHasItsDocumentedNameAndValues) {
    std::vector<DocumentedProgram> bank = documentedBank();
    // Has to stop the test, not just report: the loop below indexes the parsed records up to
    // kProgramCount, and a shorter list would be read past its end.
    ASSERT_EQ(bank.size(), (size_t)kProgramCount);
    auto fx = makeEffect();
    for (int p = 0; p < kProgramCount; ++p) {
        const DocumentedProgram& documented = bank[(size_t)p];
        EXPECT_STREQ(factoryBank[p].name, documented.name.c_str()) << "program " << p;
        EXPECT_STREQ(fx->program(p).name.text().chars, documented.name.c_str()) << "program " << p;
        // Runs over every parameter, not just the seven in the text, so a nonzero value in one of
        // the others fails as well. The comparison is exact: strtof turns "0.5967" into the same
        // float as the literal 0.5967f, so a table entry with further digits that change the float
        // does not pass.
        for (int i = 0; i < kParamCount; ++i) {
            EXPECT_EQ(factoryBank[p].values[i], documented.values[i]) << p << "/" << i;
            EXPECT_EQ(fx->program(p).value(i), documented.values[i]) << p << "/" << i;
        }
    }
}

TEST(FactoryBank, NameFieldsEndInZeros) {
    auto fx = makeEffect();
    for (int p = 0; p < kProgramCount; ++p) {
        // Kept in a local so that the length and the bytes behind it come from the same text.
        const ProgramName::Text name = fx->program(p).name.text();
        size_t length = std::strlen(name.chars);
        // Strictly less, which leaves room for the terminator within kFactoryNameSize.
        ASSERT_LT(length, (size_t)kFactoryNameSize);
        // Starts at the terminator itself and goes on to the end of the larger program name field.
        // For "LP 30dB", seven characters long, bytes 7 and up must all be 0.
        for (size_t b = length; b < (size_t)kProgramNameSize; ++b)
            EXPECT_EQ(name.chars[b], 0) << "program " << p << " byte " << b;
    }
}

// Uses the parameter constants by name, while the comparison with the text goes by column
// position. If two of these constants were swapped, the positional comparison could still pass,
// but program 63, with DistRout 1 and Drive 0.6504, would fail here.
TEST(FactoryBank, SpotChecks) {
    EXPECT_STREQ(factoryBank[0].name, "LP 30dB");
    EXPECT_EQ(factoryBank[0].values[kParamFiltType], 0.015f);
    EXPECT_STREQ(factoryBank[22].name, "PHA Phaser1");
    EXPECT_EQ(factoryBank[22].values[kParamMix], 0.4813f);
    EXPECT_STREQ(factoryBank[63].name, "AM 3");
    EXPECT_EQ(factoryBank[63].values[kParamDistRout], 1.0f);
    EXPECT_EQ(factoryBank[63].values[kParamDrive], 0.6504f);
    // The name is compared letter by letter, so the double "s" is part of the expected value.
    EXPECT_STREQ(factoryBank[84].name, "FX Diffusser");
    EXPECT_STREQ(factoryBank[99].name, "default");
    EXPECT_EQ(factoryBank[99].values[kParamCutoff], 0.4986f);
}

}  // namespace
