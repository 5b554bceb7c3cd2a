/*
 * Holds the catalogue of parameters as one constant table and answers lookups on it. The label
 * arrays and short constants feed the table rows, and a row carries a parameter's range, default,
 * display format and storage place. find() turns an id into a row through an index that is built
 * once from the table, and storage() goes through find() and returns just the slot and scope.
 * displayUnitSuffix() stands apart from the table and maps a unit code to its text. The table is
 * const, so after the index has been built the lookups only read shared data.
 */
#include "ParameterCatalogue.h"

#include "ParameterValue.h"

#include <iterator>

namespace Velorix
{
namespace
{
// Short names keep the table below one aligned row per parameter.
constexpr int32_t Int = ParameterValue::Integer;
// Marks rows whose value can be fractional. Such rows hold the value in a base unit and leave the
// display form to the scale and dec columns: Chorus "Delay" holds 0.015, scale 1000 makes it 15,
// and dec 1 gives 15.0. Some Real rows still move in whole steps, such as Delay "Bits" with step
// 1, so the kind doesn't tell how fine the steps are.
constexpr int32_t Real = ParameterValue::Real;
// Marks rows whose values are picked from a set. The style doesn't promise labels: ids 26, 83, 86,
// 281 and 368 have this style together with noList, so code that shows a list row has to cope with
// an empty label list.
constexpr int32_t List = StyleList;
// Marks rows that move between min and max by the step column. The style doesn't rule out labels:
// "Shift 1" and "Shift 2" are Range rows that carry pitchShifts, so style and choices have to be
// read as two separate facts.
constexpr int32_t Range = StyleRange;
// Used both for list rows and for plain numbers. A row without a unit can still be scaled: Amp
// "Gain" holds 0 to 1 with scale 10, so its default 0.5 is shown as 5.0, and a step of 0.01 moves
// the shown number by 0.1.
constexpr int32_t noUnit = UnitNone;
// Decibel rows hold the value in decibels already, so their scale is 1. They use one decimal
// because their steps are 0.5 or 0.1; a finer step would need a larger dec value to be visible.
constexpr int32_t dB = UnitDecibel;
// Hertz rows hold the value in hertz with scale 1. Dec follows the step: "Lowcut" moves by 10 and
// needs no decimals, while a modulation "Speed" moves by 0.05 and needs two.
constexpr int32_t Hz = UnitHertz;
// These rows still hold hertz; only the display is in kilohertz. Their scale is 0.001, so the
// Cabinet "Rolloff" maximum of 20000 reads 20.0 and its step of 100 moves the display by 0.1.
// Limits, defaults and steps of a kHz row must therefore be written in hertz.
constexpr int32_t kHz = UnitKiloHertz;
// These rows hold seconds and are shown in milliseconds through scale 1000. The "1 Time" default
// of 0.425 reads 425 and its limits of 0.001 and 2.7 read 1 and 2700. A limit typed in
// milliseconds would be a thousand times too large.
constexpr int32_t mS = UnitMillisecond;
// Percent rows hold a fraction from 0 to 1 and reach the display through scale 100, so the Reverb
// "Decay" default of 0.4 reads 40 and the step of 0.01 is one percent. Limits written as 0 to 100
// would be scaled a second time.
constexpr int32_t pct = UnitPercent;
constexpr int32_t ratio = UnitRatio;
// Used by the Delay "Bits" row alone. That row is Real, but a step of 1 and dec 0 keep it to whole
// numbers between 8 and 32.
constexpr int32_t bits = UnitBits;
// Used by the phase rows, which run from 0 to 359 in steps of 1. The range stops at 359 because
// 360 degrees is the same phase as 0.
constexpr int32_t deg = UnitDegree;
// Used by "Tune 1" and "Tune 2" of the pitch shifter, ids 380 and 381. Their limits of -1200 and
// 1200 are one octave down and up, as a semitone is 100 cents. The neighbouring "Shift" rows count
// semitones, so the two kinds of row must not share limits.
constexpr int32_t cnt = UnitCents;
// Marks parameters without a storage place: ids 0, 81, 82 and 149. Their slot column is -1 as
// well, and storage() tests the scope to return an empty result for them. A new row of this kind
// should set both columns alike, so that -1 never travels on as a slot.
constexpr int32_t Nowhere = ScopeNone;
// Scope of values that belong to a preset. The slot column counts inside its scope, so a slot
// number means nothing without it: slot 27 is "Eff Sweep" in the preset scope and "PowerAmp" in
// the global scope.
constexpr int32_t Preset = ScopePreset;
// Scope of values outside the presets. A block can mix both scopes: Cabinet "Enable" is global
// while the other Cabinet rows belong to the preset. Scope therefore has to be read from the row
// and can't be worked out from the block number.
constexpr int32_t Global = ScopeGlobal;
// Empty label set for rows that show a number. Five list-style rows use it too; of these, "Param
// A" and "Param B" have both limits at -1, so their rows allow just that one value.
constexpr ChoiceLabels noList{};

// Choice labels, exactly as the unit shows them (leading spaces included).
// The lists of the amp model (ampModels), the cabinet (cabinets) and the
// footswitch presets (presetNames) are place-holders that the parameter map
// replaces with what the unit reports.
// clang-format off
constexpr const char* bypassedActive[] = { "  BYPASSED", "   ACTIVE" };
// Five labels for the range -1 to 3 of the Amp "Model" row. The first label belongs to the
// minimum, so a value's label sits at value - min: -1 gives "NONE" and 0 gives "amp0". A label
// list and the limits of its row must change together, or the labels shift against the values.
constexpr const char* ampModels[] = { "    NONE", "    amp0", "    amp1", "    amp2", "    amp3" };
// Shared by on/off rows in several blocks, among them "PowerAmp", "PngPong", "Tails" and
// "SpilOvr". Changing a text here changes it for all of them; offOn has the same two states with
// other words.
constexpr const char* disabledEnabled[] = { "  DISABLED", "  ENABLED" };
// The "Button" rows run from -1 to 23, which takes these 25 labels. Each switch has a pair, with
// the even value for NORMAL and the odd one for INVERSE: 0 and 1 are FS1, 2 and 3 are FS2. "FS-"
// stands between FS5 and FS6, so FS- NORMAL is 10 and FS6 NORMAL is 12. This differs from the
// order of the footswitch rows in the table, where "-" comes last, so a value can't be derived
// from the row order.
constexpr const char* buttonAssigns[] = {
    "    NONE", "FS1 NORMAL", "FS1 INVERSE", "FS2 NORMAL", "FS2 INVERSE", "FS3 NORMAL", "FS3 INVERSE", "FS4 NORMAL",
    "FS4 INVERSE", "FS5 NORMAL", "FS5 INVERSE", "FS- NORMAL", "FS- INVERSE", "FS6 NORMAL", "FS6 INVERSE",
    "FS7 NORMAL", "FS7 INVERSE", "FS8 NORMAL", "FS8 INVERSE", "FS9 NORMAL", "FS9 INVERSE", "FS0 NORMAL",
    "FS0 INVERSE", "FS+ NORMAL", "FS+ INVERSE",
};
// Belongs to a row with negative limits, -3 to -1. Counted from the minimum, -3 is "NONE", -2 is
// "FILTER ONLY" and the default of -1 is "MATCHED". Using the value itself as an array index would
// read in front of the array.
constexpr const char* cabinets[] = { "    NONE", "FILTER ONLY", "  MATCHED" };
// The Cabinet row that uses this list is called "Enable" but has four states, so it must not be
// treated as a boolean. The values combine like two bits: 1 is mains, 2 is aux, and the default of
// 3 is both.
constexpr const char* cabinetOutputs[] = { "    NONE", " MAINS ONLY", "  AUX ONLY", "BOTH OUTPUTS" };
// Five labels for values 0 to 4 of the Boost "Mode" row. With a minimum of 0, value and label
// index are the same, so a new mode has to be added at the end to leave existing values with their
// meaning.
constexpr const char* boostModes[] = { "  SCREAMER", " OVERDRIVE", " DISTORTION", "    FUZZ", "CLEAN BOOST" };
// Three labels for the Boost "Insert" row, giving the place of the boost relative to the effects
// and the equaliser. This block doesn't use prePost, so a value of 1 here means the middle
// position and not "POST".
constexpr const char* boostInserts[] = { "BOOST>FX>EQ", "FX>BOOST>EQ", "FX>EQ>BOOST" };
// Shared by the two-way "Insert" rows and by "Eff Insert". The default differs by block: the
// compressor and the pitch shifter start at 0, "PRE", and the other rows with this list start at
// 1, "POST". Boost, effects loop and volume have insert lists of their own.
constexpr const char* prePost[] = { "    PRE", "    POST" };
// Six labels for the range -1 to 4 of the Delay "Type" row. The minimum is "NONE", so the default
// of 0 is the second label, "DIGITAL", and 4 is "SOFT DIGITAL".
constexpr const char* echoTypes[] = {
    "    NONE", "  DIGITAL", "   ANALOG", " TAPE ECHO", " DARK TAPE", "SOFT DIGITAL",
};
// Value 0 is "PARALLEL" and 1 is "SERIES" here, the reverse of seriesParallel. The two lists can't
// replace each other, even though both contain the same two words.
constexpr const char* echoConfigs[] = { "  PARALLEL", "   SERIES", "   4 TAP" };
// Shared by the four "Tempo" rows of the Delay block, values 0 to 9. The list isn't sorted by note
// length: after "SEXTUPLETS" at 6 come "DOTTD QUARTR", "HALF" and "WHOLE" at 7 to 9. Sorting it
// would give other meanings to values 1 to 9, and code that compares note lengths can't compare
// the values instead.
constexpr const char* tempoDivisions[] = {
    "    OFF", "  QUARTER", "DOTTED 8THS", "  EIGHTHS", "  TRIPLETS", "   16THS", " SEXTUPLETS", "DOTTD QUARTR",
    "    HALF", "   WHOLE",
};
// The Delay "Buckets" value is a position in this list and not a size. From 1 on, the size halves
// with each step, so value n stands for 65536 >> (n - 1): 1 is 65536, 4 is 8192 and 10 is 128.
// Value 0 is "OFF" and has to be handled before using that formula.
constexpr const char* bucketSizes[] = {
    "    OFF", "   65536", "   32768", "   16384", "    8192", "    4096", "    2048", "    1024", "    512",
    "    256", "    128",
};
// Seven labels for values 0 to 6 of the Reverb "Type" row, whose default of 1 is "MEDIUM". The
// first three are sizes and the rest are other kinds of reverb, so a larger value doesn't mean a
// longer or larger reverb.
constexpr const char* reverbTypes[] = {
    "   SMALL", "   MEDIUM", "   LARGE", "   SPRING", "  SPRING 2", "   PLATE", "   CAVERN",
};
// Used by the three Flanger switches "ThruZero", "Invt FB" and "Invrt Mx", and by "MIDI Thru" and
// "Tuner Silent". All five start at 0, "OFF".
constexpr const char* offOn[] = { "    OFF", "    ON" };
// The "Stages" value is a position and not the number of stages. Value v stands for 2 * (v + 1)
// stages, so the default of 0 is 2 stages and the maximum of 5 is 12.
constexpr const char* phaserStages[] = { "     2", "     4", "     6", "     8", "    10", "    12" };
// Belongs to the Phaser row named "Type", id 253, which is a two-way choice and shares nothing but
// its name with the "Type" rows of other blocks. A row name isn't unique, so parameters have to be
// told apart by id.
constexpr const char* linearLog[] = { "   LINEAR", "    LOG" };
// Used by "Gate Setting" and "TapTmpo Mode", each of which chooses between a preset value and a
// global one. The two rows are themselves global, so the choice doesn't change with the preset.
// Value 0 is "PRESET" and is the default of both.
constexpr const char* presetGlobal[] = { "   PRESET", "   GLOBAL" };
// Labels of the Compressor "Mode" row, id 167. Its default of 0 is "STUDIO".
constexpr const char* studioPedal[] = { "   STUDIO", "    PEDAL" };
// Labels of the Compressor "Makeup" row, id 168. Value 1 means "AUTO" and not a plain "ON", which
// is why the row doesn't share offOn.
constexpr const char* offAuto[] = { "      OFF", "     AUTO" };
// Labels of the Compressor "Detect" row, id 169: the detector follows either peaks or the RMS
// level. The default of 0 is "PEAK".
constexpr const char* peakRms[] = { "     PEAK", "      RMS" };
// Four labels for the effects loop "Mode" row, whose default of 2 is "AUX INPUT/DI". The row is
// global, while the "Enable" and "Insert" rows of the same block are stored in the preset, so
// switching presets can move the loop but not change its mode.
constexpr const char* loopModes[] = { " MUTE SEND", "MUTE RETURN", "AUX INPUT/DI", " EXPRESSION" };
// Five positions in signal order, from the input at 0 to the output at 4. The default of 3 is
// "WITH POST-FX". The list is finer than prePost, so an insert value can't be copied from another
// block to this one.
constexpr const char* loopInserts[] = { "  AT INPUT", "WITH PRE-FX", " BEFORE AMP", "WITH POST-FX", " AT OUTPUT" };
// Labels of the effects loop "Mix" row, id 375, with "SERIES" at 0 as the default. Unlike the rows
// named "Mix" in the modulation blocks, which hold a fraction, this one is a choice between two
// routings.
constexpr const char* seriesParallel[] = { "   SERIES", "  PARALLEL" };
// Three labels for the Wah "Mode" row, id 311. The rows whose names start with T and those that
// start with LFO stand next to each other further down in the same block, and they keep their own
// values whatever the mode is.
constexpr const char* wahModes[] = { "   NORMAL", "   T-WAH", "  LFO WAH" };
// Labels of the Wah "Type" row, id 154. This short list is separate from filterTypes, where
// lowpass and bandpass have other values: 1 is "BANDPASS" here and "LOWPASS 1" there.
constexpr const char* wahTypes[] = { "  LOWPASS", "  BANDPASS" };
// Three labels for the Wah "Auto-Off" row, which is off by default. The row and its companions
// "Timer" and "Threshld" are global, unlike the rest of the Wah block, so one setting holds for
// all presets.
constexpr const char* autoOffModes[] = { "  DISABLED", " INACTIVITY", "    PARK" };
// Three positions for "Vol Insrt", with "AMP" between the other two. Value 1, the default, is
// therefore "AMP", while value 1 in prePost is "POST"; "POST" is 2 here.
constexpr const char* volumeInserts[] = { "    PRE", "    AMP", "    POST" };
// Labels of the "Vol Mode" row, id 361. The default of 0 is "NORMAL".
constexpr const char* volumeModes[] = { "   NORMAL", " AUTO SWELL" };
// Labels of the "Vol Env Src" row, id 365. pitchDetectInputs starts with the same text but has
// another second entry, so the two lists have to stay separate.
constexpr const char* envelopeSources[] = { "GUITAR INPUT", "VOLUME INPUT" };
// Thirteen labels for the range -1 to 11, shared by the pre-equaliser and the three parametric
// equalisers. The default of 0 is "GAIN ONLY", not "NONE", which is -1. The four first-order
// shapes take 1 to 4 and the second-order ones 5 to 8 in the same order, so adding 4 leads from
// "LOWPASS 1" to "LOWPASS 2".
constexpr const char* filterTypes[] = {
    "    NONE", " GAIN ONLY", " LOWPASS 1", " HIGHPASS 1", "LOW SHELF 1", "HIGH SHELF 1", " LOWPASS 2", " HIGHPASS 2",
    "LOW SHELF 2", "HIGH SHELF 2", "  BANDPASS", "   NOTCH", "  PEAKING",
};
// Forty-four labels for the range -1 to 42, shared by the footswitch rows. The label index is the
// value plus one: -1 is "PRESET ASSGN", 0 is "A<->B", and the default of 4 for footswitch 1 is
// "BOOST". An entry inserted in the middle moves every later meaning by one, so the limits and
// defaults of all footswitch rows have to be checked with it.
constexpr const char* footswitchModes[] = {
    "PRESET ASSGN", "   A<->B", "A/B<->BYPASS", "LOOP CONTROL", " ALL BYPASS", "   BOOST", "   EFFECT", "    ECHO",
    "   REVERB", " NOISE GATE", "    WAH", "   VOLUME", " GRAPHIC EQ", " PRE FILTER", "PARAMETRIC 1", "PARAMETRIC 2",
    "PARAMETRIC 3", " AMP BYPASS", " COMPRESSOR", " TAP TEMPO", " PRESET INC", " PRESET DEC", "   CHORUS",
    "  FLANGER", "   PHASER", "  TREMOLO", "PITCHSHIFTER", "  BANK +10", "  BANK -10", "  OFFSET 0", "  OFFSET 1",
    "  OFFSET 2", "  OFFSET 3", "  OFFSET 4", "  OFFSET 5", "  OFFSET 6", "  OFFSET 7", "  OFFSET 8", "  OFFSET 9",
    " OFFSET 1/6", " OFFSET 2/7", " OFFSET 3/8", " OFFSET 4/9", " OFFSET 5/0",
};
// Used by the "Preset A" and "Preset B" rows, which allow 0 to 127, while only five names are
// listed. A value can therefore lie beyond the end of this list, and a label lookup needs a bounds
// check. The names count from 001, so value 0 goes with "001".
constexpr const char* presetNames[] = {
    "001: Default", "002: Default", "003: Default", "004: Default", "005: Default",
};
// Five labels for the range -1 to 3 of "Eff Mode". The default of 1 is the third label, "CHORUS",
// because -1 takes the first. The same four effects also have blocks of their own, with separate
// ids and slots.
constexpr const char* effectModes[] = { "    NONE", "  TREMOLO", "   CHORUS", "  FLANGER", "   PHASER" };
// Shared by "Main Mode" and "Aux Mode", so both outputs offer the same four choices and each keeps
// its own value. "DUAL MONO L" and "DUAL MONO R" each name one side, whereas "MONO SUM L+R" joins
// both.
constexpr const char* outputModes[] = { "   STEREO", "MONO SUM L+R", "DUAL MONO L", "DUAL MONO R" };
// Four labels for the "Level Assign" row, id 175. "PHONES" is part of each choice; the values
// differ in whether the mains, the aux output, both or neither come with it.
constexpr const char* levelAssigns[] = { "ALL OUTPUTS", "MAINS+PHONES", " AUX+PHONES", "PHONES ONLY" };
// Eighteen labels for the range -1 to 16, used by "MIDI In" and "MIDI Out". The value is the
// channel number minus one: 0 is channel 1 and 15 is channel 16, as in the channel bits of a MIDI
// status byte. The ends are special: -1 is "OFF" and 16, the default of both rows, is "ALL
// (Omni)". Code that builds a status byte must sort out these two first.
constexpr const char* midiChannels[] = {
    "    OFF", " CHANNEL 1", " CHANNEL 2", " CHANNEL 3", " CHANNEL 4", " CHANNEL 5", " CHANNEL 6", " CHANNEL 7",
    " CHANNEL 8", " CHANNEL 9", " CHANNEL 10", " CHANNEL 11", " CHANNEL 12", " CHANNEL 13", " CHANNEL 14",
    " CHANNEL 15", " CHANNEL 16", " ALL (Omni)",
};
// Three labels for the "MIDI Clock" row, id 174. Input and output are exclusive choices of one
// value, so the row can't express both at once.
constexpr const char* midiClockModes[] = { "    OFF", "   INPUT", "   OUTPUT" };
// Chooses how presets are counted, from 0 or from 1, with 1 as the default. The preset rows of the
// table have limits of 0 and 127 in either case, so the choice must not be applied to the limits.
constexpr const char* presetIndexModes[] = { "   0-127", "   1-128" };
// Ten labels for the one labelled list row whose minimum is above zero: "Contrast" runs from 1 to
// 10. The default of 5 is at index 5 - 1 = 4, "LEVEL 5". Using the value as the index would show
// the next level and run past the end at 10.
constexpr const char* contrastLevels[] = {
    "  LEVEL 1", "  LEVEL 2", "  LEVEL 3", "  LEVEL 4", "  LEVEL 5", "  LEVEL 6", "  LEVEL 7", "  LEVEL 8",
    "  LEVEL 9", "  LEVEL 10",
};
// Three labels for the "Mode" row of the pitch shifter block, id 374. The block keeps "Shift",
// "Pedal", "Key" and "Interval" rows side by side, each with its own slot, so a change of mode
// doesn't overwrite their values.
constexpr const char* pitchModes[] = { "PITCHSHIFTER", "WHAMMO", "HARMONIZER" };
// Forty-nine labels for -24 to 24 semitones, so the index is the value plus 24: 0 is at 24, "+ 0
// (UNISON)", and 12 is at 36, "+12 (OCT UP)". "Shift 1" and "Shift 2" use the list although their
// style is Range. The "Heel" and "Toe" rows have the same limits but no labels.
constexpr const char* pitchShifts[] = {
    "-24 (OCT -8)", "-23 (7th -8)", "-22 (m7  -8)", "-21 (6th -8)", "-20 (m6  -8)", "-19 (5th -8)", "-18 (d 5 -8)",
    "-17 (4th -8)", "-16 (3rd -8)", "-15 (m3  -8)", "-14 (2nd -8)", "-13 (m2  -8)", "-12 (OCT DN)", "-11 (7th DN)",
    "-10 (m7  DN)", "- 9 (6th DN)", "- 8 (m6  DN)", "- 7 (5th DN)", "- 6 (d 5 DN)", "- 5 (4th DN)", "- 4 (3rd DN)",
    "- 3 (m3  DN)", "- 2 (2nd DN)", "- 1 (m2  DN)", "+ 0 (UNISON)", "+ 1 (m2  UP)", "+ 2 (2nd UP)", "+ 3 (m3  UP)",
    "+ 4 (3rd UP)", "+ 5 (4th UP)", "+ 6 (d 5 UP)", "+ 7 (5th UP)", "+ 8 (m6  UP)", "+ 9 (6th UP)", "+10 (m7  UP)",
    "+11 (7th UP)", "+12 (OCT UP)", "+13 (m 2 +8)", "+14 (2nd +8)", "+15 (m 3 +8)", "+16 (3rd +8)", "+17 (4th +8)",
    "+18 (d 5 +8)", "+19 (5th +8)", "+20 (m 6 +8)", "+21 (6th +8)", "+22 (m 7 +8)", "+23 (7th +8)", "+24 (OCT +8)",
};
// The natural notes come first, at 0 to 6, and the five others follow at 7 to 11. The value is
// therefore not a semitone count: 4 is G, seven semitones above C, while 7 is C#/Db, one semitone
// above it. Arithmetic on keys needs a conversion first.
constexpr const char* keys[] = { "C", "D", "E", "F", "G", "A", "B", "C#/Db", "D#/Eb", "F#/Gb", "G#/Ab", "A#/Bb" };
// Eighteen labels for values 0 to 17 of the "Scale" row, id 386. Value 0 is "MAJOR" and 17 is
// "CHROMATIC". The order follows no scale property, so the value is good for looking up a scale
// but not for comparing two.
constexpr const char* scales[] = {
    "MAJOR", "MINOR", "MAJ PENTATNC", "MIN PENTATNC", "HARMONIC MIN", "MELODIC MIN", "BLUES", "DOMINANT 7TH",
    "DORIAN", "PHRYGIAN", "LYDIAN", "MIXOLYDIAN", "LOCRIAN", "DIMINISHED", "AUGMENTED", "ALTERED", "WHOLE TONE",
    "CHROMATIC",
};
// Labels of the "Pitchdet" row, id 394, the choice of the signal in which the pitch is detected.
// The default of 0 is "GUITAR INPUT".
constexpr const char* pitchDetectInputs[] = { "GUITAR INPUT", "EFFECT INPUT" };
// clang-format on
} // namespace

// Returns the text that follows a shown number, by using the unit code as an index into a fixed
// table. The result is never null and points to a string literal, so it stays valid for the whole
// run and must not be freed. An unknown code gives the same empty text as code 0, which means a
// caller can't detect a bad code from the result.
const char* displayUnitSuffix(int32_t unit)
{
    // The position of a text is its unit code, so the order has to match the numeric values of the
    // Unit constants; a new unit needs its text at exactly its own number. The ratio text starts
    // with a space of its own and the others don't, which matters to code that puts a space
    // between number and suffix. Being static, the table isn't rebuilt on each call.
    static constexpr const char* suffixes[] = {"", "dB", "Hz", "kHz", "mS", "%", " : 1", "bits", "deg", "cnt"};
    // Accepts 0 to 9, as the table has ten entries, and follows the table if it grows. The
    // negative test is needed because the code is signed, and the cast keeps the comparison
    // signed: without it a size_t would turn -1 into a huge number and cause a sign-compare
    // warning.
    if (unit < 0 || unit >= int32_t(std::size(suffixes)))
        return "";
    // The check above guarantees an index inside the table. With code 1 this returns "dB", and
    // with code 6 it returns " : 1".
    return suffixes[unit];
}

namespace ParameterCatalogue
{
namespace
{
// Catalogue order: by block, then as the unit lists the parameters.
// clang-format off
const std::array<CatalogueRow, rowCount> catalogue = { {
//     id slot  sid  name               kind  0    min         max default  choices            style  unit block  scope  dec  scale    step pos  0
    // No block
    {   0,  -1,   0, "Bypass",          Int,  0,     0,          1,      1, bypassedActive,    List,  noUnit,  0, Nowhere, 0,     1,      1, -1, 0 },

    // Amp
    {   1,   0,   1, "Model",           Int,  0,    -1,          3,     -1, ampModels,         List,  noUnit,  1, Preset,  0,     1,      1,  0, 0 },
    {   2,   1,   2, "Enable",          Int,  0,     0,          1,      1, bypassedActive,    List,  noUnit,  1, Preset,  0,     1,      1,  1, 0 },
    {   3,   2,   3, "Gain",            Real, 0,     0,          1,    0.5, noList,            Range, noUnit,  1, Preset,  1,    10,   0.01,  2, 0 },
    {   4,   3,   4, "Bass",            Real, 0,     0,          1,    0.5, noList,            Range, noUnit,  1, Preset,  1,    10,   0.01,  3, 0 },
    {   5,   4,   5, "Mids",            Real, 0,     0,          1,    0.5, noList,            Range, noUnit,  1, Preset,  1,    10,   0.01,  4, 0 },
    {   6,   5,   6, "Treble",          Real, 0,     0,          1,    0.5, noList,            Range, noUnit,  1, Preset,  1,    10,   0.01,  5, 0 },
    {   7,   6,   7, "Presence",        Real, 0,     0,          1,    0.5, noList,            Range, noUnit,  1, Preset,  1,    10,   0.01,  6, 0 },
    {   8,   7,   8, "Master",          Real, 0,     0,          1,    0.5, noList,            Range, noUnit,  1, Preset,  1,    10,   0.01,  7, 0 },
    {   9,   8,   9, "Level",           Real, 0,   -24,         24,      0, noList,            Range, dB,      1, Preset,  1,     1,    0.5,  8, 0 },
    {  10,   9,  10, "Damping",         Real, 0,     0,          1,      1, noList,            Range, pct,     1, Preset,  0,   100,   0.01,  9, 0 },
    {  11,  10,  11, "Sag",             Real, 0,     0,          1,      0, noList,            Range, pct,     1, Preset,  0,   100,   0.01, -1, 0 },
    {  12,  27,  12, "PowerAmp",        Int,  0,     0,          1,      1, disabledEnabled,   List,  noUnit,  1, Global,  0,     1,      1, 10, 0 },
    { 263, 220, 263, "Button",          Int,  0,    -1,         23,     -1, buttonAssigns,     List,  noUnit,  1, Preset,  0,     1,      1, 11, 0 },

    // Cabinet
    {  13,  11,  13, "Cabinet",         Int,  0,    -3,         -1,     -1, cabinets,          List,  noUnit,  2, Preset,  0,     1,      1,  0, 0 },
    {  14,   0,  14, "Enable",          Int,  0,     0,          3,      3, cabinetOutputs,    List,  noUnit,  2, Global,  0,     1,      1,  1, 0 },
    {  15,  12,  15, "Rolloff",         Real, 0,  1000,      20000,  20000, noList,            Range, kHz,     2, Preset,  1, 0.001,    100,  2, 0 },
    {  16,  13,  16, "Peak Q",          Real, 0,   0.5,         10, 0.7071, noList,            Range, noUnit,  2, Preset,  1,     1,    0.1,  3, 0 },
    {  17,  14,  17, "Bottom",          Real, 0,   -12,         12,      0, noList,            Range, dB,      2, Preset,  1,     1,    0.5,  4, 0 },
    {  18,  15,  18, "Air",             Real, 0,   -12,         12,      0, noList,            Range, dB,      2, Preset,  1,     1,    0.5,  5, 0 },
    {  19,  79,  19, "Level",           Real, 0,   -24,         24,      0, noList,            Range, dB,      2, Preset,  1,     1,    0.5,  6, 0 },

    // Boost
    {  20,  16,  20, "Enable",          Int,  0,     0,          1,      0, bypassedActive,    List,  noUnit,  3, Preset,  0,     1,      1,  0, 0 },
    {  21,  17,  21, "Mode",            Int,  0,     0,          4,      0, boostModes,        List,  noUnit,  3, Preset,  0,     1,      1,  1, 0 },
    {  22,  18,  22, "Insert",          Int,  0,     0,          2,      0, boostInserts,      List,  noUnit,  3, Preset,  0,     1,      1,  2, 0 },
    {  23,  19,  23, "Drive",           Real, 0,     0,          1,    0.5, noList,            Range, pct,     3, Preset,  0,   100,   0.01,  3, 0 },
    {  24,  20,  24, "Tone",            Real, 0,     0,          1,    0.5, noList,            Range, pct,     3, Preset,  0,   100,   0.01,  4, 0 },
    {  25,  21,  25, "Level",           Real, 0,   -24,         12,      0, noList,            Range, dB,      3, Preset,  1,     1,    0.5,  5, 0 },
    { 264, 221, 264, "Button",          Int,  0,    -1,         23,     -1, buttonAssigns,     List,  noUnit,  3, Preset,  0,     1,      1,  6, 0 },

    // Delay
    {  35,  30,  35, "Enable",          Int,  0,     0,          1,      0, bypassedActive,    List,  noUnit,  4, Preset,  0,     1,      1,  0, 0 },
    {  37,  82,  37, "Insert",          Int,  0,     0,          1,      1, prePost,           List,  noUnit,  4, Preset,  0,     1,      1,  1, 0 },
    {  36,  29,  36, "Type",            Int,  0,    -1,          4,      0, echoTypes,         List,  noUnit,  4, Preset,  0,     1,      1,  2, 0 },
    { 191, 147, 191, "Config",          Int,  0,     0,          2,      0, echoConfigs,       List,  noUnit,  4, Preset,  0,     1,      1,  3, 0 },
    {  38,  31,  38, "Level",           Real, 0,   -40,         12,    -16, noList,            Range, dB,      4, Preset,  1,     1,    0.5,  4, 0 },
    {  44,  83,  44, "Width",           Real, 0,     0,          1,      1, noList,            Range, pct,     4, Preset,  0,   100,   0.01,  5, 0 },
    {  48,  80,  48, "Dry Lvl",         Real, 0,  -120,         12,      0, noList,            Range, dB,      4, Preset,  1,     1,    0.5,  6, 0 },
    { 355, 248, 355, "1 Tempo",         Int,  0,     0,          9,      0, tempoDivisions,    List,  noUnit,  4, Preset,  0,     1,      1,  7, 0 },
    {  39,  32,  39, "1 Time",          Real, 0, 0.001,        2.7,  0.425, noList,            Range, mS,      4, Preset,  0,  1000,  0.001,  8, 0 },
    {  40,  33,  40, "1 Fdbk",          Real, 0,     0,          1,      0, noList,            Range, pct,     4, Preset,  0,   100,   0.01,  9, 0 },
    { 194, 150, 194, "1 Mix",           Real, 0,  -120,         12,      0, noList,            Range, dB,      4, Preset,  1,     1,    0.5, 10, 0 },
    { 176, 132, 176, "1 Pan",           Real, 0,    -1,          1,      0, noList,            Range, noUnit,  4, Preset,  2,     1,    0.1, 11, 0 },
    { 190, 146, 190, "Lowcut",          Real, 0,    10,       2000,     10, noList,            Range, Hz,      4, Preset,  0,     1,     10, 12, 0 },
    { 189, 145, 189, "Highcut",         Real, 0,   100,      20000,  20000, noList,            Range, kHz,     4, Preset,  1, 0.001,    100, 13, 0 },
    {  45,  84,  45, "Flutter",         Real, 0,     0,          1,      0, noList,            Range, pct,     4, Preset,  0,   100,   0.01, 14, 0 },
    {  46,  85,  46, "FltrSpd",         Real, 0,   0.1,         10,      1, noList,            Range, Hz,      4, Preset,  2,     1,   0.05, 15, 0 },
    { 193, 152, 193, "Diffusn",         Real, 0,     0,          1,      0, noList,            Range, pct,     4, Preset,  0,   100,   0.01, 16, 0 },
    {  47,  87,  47, "Drive",           Real, 0,     0,          1,      0, noList,            Range, pct,     4, Preset,  0,   100,   0.01, 17, 0 },
    { 192, 148, 192, "Bits",            Real, 0,     8,         32,     32, noList,            Range, bits,    4, Preset,  0,     1,      1, 18, 0 },
    { 356, 249, 356, "2 Tempo",         Int,  0,     0,          9,      0, tempoDivisions,    List,  noUnit,  4, Preset,  0,     1,      1, 19, 0 },
    { 179, 135, 179, "2 Time",          Real, 0, 0.001,        2.7,  0.425, noList,            Range, mS,      4, Preset,  0,  1000,  0.001, 20, 0 },
    { 180, 136, 180, "2 Fdbk",          Real, 0,     0,          1,      0, noList,            Range, pct,     4, Preset,  0,   100,   0.01, 21, 0 },
    { 177, 133, 177, "2 Mix",           Real, 0,  -120,         12,   -120, noList,            Range, dB,      4, Preset,  1,     1,    0.5, 22, 0 },
    { 178, 134, 178, "2 Pan",           Real, 0,    -1,          1,      0, noList,            Range, noUnit,  4, Preset,  2,     1,    0.1, 23, 0 },
    { 357, 250, 357, "3 Tempo",         Int,  0,     0,          9,      0, tempoDivisions,    List,  noUnit,  4, Preset,  0,     1,      1, 24, 0 },
    { 183, 139, 183, "3 Time",          Real, 0, 0.001,        2.7,  0.425, noList,            Range, mS,      4, Preset,  0,  1000,  0.001, 25, 0 },
    { 184, 140, 184, "3 Fdbk",          Real, 0,     0,          1,      0, noList,            Range, pct,     4, Preset,  0,   100,   0.01, 26, 0 },
    { 181, 137, 181, "3 Mix",           Real, 0,  -120,         12,   -120, noList,            Range, dB,      4, Preset,  1,     1,    0.5, 27, 0 },
    { 182, 138, 182, "3 Pan",           Real, 0,    -1,          1,      0, noList,            Range, noUnit,  4, Preset,  2,     1,    0.1, 28, 0 },
    { 358, 251, 358, "4 Tempo",         Int,  0,     0,          9,      0, tempoDivisions,    List,  noUnit,  4, Preset,  0,     1,      1, 29, 0 },
    { 187, 143, 187, "4 Time",          Real, 0, 0.001,        2.7,  0.425, noList,            Range, mS,      4, Preset,  0,  1000,  0.001, 30, 0 },
    { 188, 144, 188, "4 Fdbk",          Real, 0,     0,          1,      0, noList,            Range, pct,     4, Preset,  0,   100,   0.01, 31, 0 },
    { 185, 141, 185, "4 Mix",           Real, 0,  -120,         12,   -120, noList,            Range, dB,      4, Preset,  1,     1,    0.5, 32, 0 },
    { 186, 142, 186, "4 Pan",           Real, 0,    -1,          1,      0, noList,            Range, noUnit,  4, Preset,  2,     1,    0.1, 33, 0 },
    { 195, 151, 195, "Buckets",         Int,  0,     0,         10,      0, bucketSizes,       List,  noUnit,  4, Preset,  0,     1,      1, 34, 0 },
    {  49, 113,  49, "Ducking",         Real, 0,  -120,          0,      0, noList,            Range, dB,      4, Preset,  1,     1,    0.5, 35, 0 },
    {  50, 114,  50, "Thrshld",         Real, 0,   -80,          0,    -40, noList,            Range, dB,      4, Preset,  1,     1,    0.5, 36, 0 },
    {  51, 115,  51, "Release",         Real, 0,  0.01,        2.5,    0.1, noList,            Range, mS,      4, Preset,  0,  1000,  0.001, 37, 0 },
    {  41,  34,  41, "PngPong",         Int,  0,     0,          1,      0, disabledEnabled,   List,  noUnit,  4, Preset,  0,     1,      1, 38, 0 },
    {  42,  35,  42, "Tails",           Int,  0,     0,          1,      1, disabledEnabled,   List,  noUnit,  4, Preset,  0,     1,      1, 39, 0 },
    {  43, 119,  43, "SpilOvr",         Int,  0,     0,          1,      0, disabledEnabled,   List,  noUnit,  4, Preset,  0,     1,      1, 40, 0 },
    { 359, 252, 359, "BPM",             Real, 0,    25,        300,    100, noList,            Range, noUnit,  4, Preset,  1,     1,    0.1, 41, 0 },
    { 265, 222, 265, "Button",          Int,  0,    -1,         23,     -1, buttonAssigns,     List,  noUnit,  4, Preset,  0,     1,      1, 42, 0 },

    // Reverb
    {  53,  36,  53, "Enable",          Int,  0,     0,          1,      0, bypassedActive,    List,  noUnit,  5, Preset,  0,     1,      1,  0, 0 },
    {  54,  88,  54, "Type",            Int,  0,     0,          6,      1, reverbTypes,       List,  noUnit,  5, Preset,  0,     1,      1,  1, 0 },
    {  55,  37,  55, "Level",           Real, 0,   -40,         12,    -19, noList,            Range, dB,      5, Preset,  1,     1,    0.5,  2, 0 },
    {  56,  38,  56, "Decay",           Real, 0,     0,          1,    0.4, noList,            Range, pct,     5, Preset,  0,   100,   0.01,  3, 0 },
    {  57,  89,  57, "LF Damp",         Real, 0,     0,          1,    0.5, noList,            Range, pct,     5, Preset,  0,   100,   0.01,  4, 0 },
    {  58,  39,  58, "HF Damp",         Real, 0,     0,          1,    0.6, noList,            Range, pct,     5, Preset,  0,   100,   0.01,  5, 0 },
    {  59,  40,  59, "Diffusn",         Real, 0,     0,          1,      1, noList,            Range, pct,     5, Preset,  0,   100,   0.01,  6, 0 },
    {  60,  41,  60, "Width",           Real, 0,     0,          1,      1, noList,            Range, pct,     5, Preset,  0,   100,   0.01,  7, 0 },
    {  61,  42,  61, "Predelay",        Real, 0,     0,        0.1,   0.04, noList,            Range, mS,      5, Preset,  0,  1000,  0.001,  8, 0 },
    {  62, 120,  62, "SpilOvr",         Int,  0,     0,          1,      0, disabledEnabled,   List,  noUnit,  5, Preset,  0,     1,      1,  9, 0 },
    {  63,  81,  63, "Dry Lvl",         Real, 0,  -120,         12,      0, noList,            Range, dB,      5, Preset,  1,     1,    0.5, 10, 0 },
    {  64, 116,  64, "Ducking",         Real, 0,  -120,          0,      0, noList,            Range, dB,      5, Preset,  1,     1,    0.5, 11, 0 },
    {  65, 117,  65, "Thrshld",         Real, 0,   -80,          0,    -40, noList,            Range, dB,      5, Preset,  1,     1,    0.5, 12, 0 },
    {  66, 118,  66, "Release",         Real, 0,  0.01,        2.5,    0.1, noList,            Range, mS,      5, Preset,  0,  1000,  0.001, 13, 0 },
    { 266, 223, 266, "Button",          Int,  0,    -1,         23,     -1, buttonAssigns,     List,  noUnit,  5, Preset,  0,     1,      1, 14, 0 },

    // Chorus
    { 204, 161, 204, "Enable",          Int,  0,     0,          1,      0, bypassedActive,    List,  noUnit,  6, Preset,  0,     1,      1,  0, 0 },
    { 200, 157, 200, "Insert",          Int,  0,     0,          1,      1, prePost,           List,  noUnit,  6, Preset,  0,     1,      1,  1, 0 },
    { 205, 162, 205, "Level",           Real, 0,   -40,         12,      0, noList,            Range, dB,      6, Preset,  1,     1,    0.5,  2, 0 },
    { 206, 163, 206, "Mix",             Real, 0,     0,          1,    0.5, noList,            Range, pct,     6, Preset,  0,   100,   0.01,  3, 0 },
    { 207, 164, 207, "Width",           Real, 0,     0,          1,      1, noList,            Range, pct,     6, Preset,  0,   100,   0.01,  4, 0 },
    { 208, 165, 208, "Speed",           Real, 0,   0.1,         30,    0.5, noList,            Range, Hz,      6, Preset,  2,     1,   0.05,  5, 0 },
    { 209, 166, 209, "Depth",           Real, 0,     0,          1,    0.5, noList,            Range, pct,     6, Preset,  0,   100,   0.01,  6, 0 },
    { 210, 167, 210, "Delay",           Real, 0,     0,       0.03,  0.015, noList,            Range, mS,      6, Preset,  1,  1000, 0.0005,  7, 0 },
    { 211, 168, 211, "Lowcut",          Real, 0,    10,       2000,     10, noList,            Range, Hz,      6, Preset,  0,     1,     10,  8, 0 },
    { 212, 169, 212, "Highcut",         Real, 0,   100,      20000,  20000, noList,            Range, kHz,     6, Preset,  1, 0.001,    100,  9, 0 },
    { 213, 171, 213, "Wave",            Real, 0,     0,          1,      1, noList,            Range, pct,     6, Preset,  0,   100,   0.01, 10, 0 },
    { 214, 170, 214, "Voices",          Int,  0,     1,          4,      1, noList,            Range, noUnit,  6, Preset,  0,     1,      1, 11, 0 },
    { 215, 172, 215, "Mix 1",           Real, 0,  -120,         12,      0, noList,            Range, dB,      6, Preset,  1,     1,    0.5, 12, 0 },
    { 216, 173, 216, "Pan 1",           Real, 0,    -1,          1,      0, noList,            Range, noUnit,  6, Preset,  2,     1,    0.1, 13, 0 },
    { 217, 174, 217, "Phase 1",         Real, 0,     0,        359,      0, noList,            Range, deg,     6, Preset,  0,     1,      1, 14, 0 },
    { 218, 175, 218, "Mix 2",           Real, 0,  -120,         12,   -120, noList,            Range, dB,      6, Preset,  1,     1,    0.5, 15, 0 },
    { 219, 176, 219, "Pan 2",           Real, 0,    -1,          1,      0, noList,            Range, noUnit,  6, Preset,  2,     1,    0.1, 16, 0 },
    { 220, 177, 220, "Phase 2",         Real, 0,     0,        359,      0, noList,            Range, deg,     6, Preset,  0,     1,      1, 17, 0 },
    { 221, 178, 221, "Mix 3",           Real, 0,  -120,         12,   -120, noList,            Range, dB,      6, Preset,  1,     1,    0.5, 18, 0 },
    { 222, 179, 222, "Pan 3",           Real, 0,    -1,          1,      0, noList,            Range, noUnit,  6, Preset,  2,     1,    0.1, 19, 0 },
    { 223, 180, 223, "Phase 3",         Real, 0,     0,        359,      0, noList,            Range, deg,     6, Preset,  0,     1,      1, 20, 0 },
    { 224, 181, 224, "Mix 4",           Real, 0,  -120,         12,   -120, noList,            Range, dB,      6, Preset,  1,     1,    0.5, 21, 0 },
    { 225, 182, 225, "Pan 4",           Real, 0,    -1,          1,      0, noList,            Range, noUnit,  6, Preset,  2,     1,    0.1, 22, 0 },
    { 226, 183, 226, "Phase 4",         Real, 0,     0,        359,      0, noList,            Range, deg,     6, Preset,  0,     1,      1, 23, 0 },
    { 267, 224, 267, "Button",          Int,  0,    -1,         23,     -1, buttonAssigns,     List,  noUnit,  6, Preset,  0,     1,      1, 24, 0 },

    // Flanger
    { 227, 184, 227, "Enable",          Int,  0,     0,          1,      0, bypassedActive,    List,  noUnit,  7, Preset,  0,     1,      1,  0, 0 },
    { 201, 158, 201, "Insert",          Int,  0,     0,          1,      1, prePost,           List,  noUnit,  7, Preset,  0,     1,      1,  1, 0 },
    { 228, 185, 228, "Level",           Real, 0,   -40,         12,      0, noList,            Range, dB,      7, Preset,  1,     1,    0.5,  2, 0 },
    { 229, 186, 229, "Mix",             Real, 0,     0,          1,    0.5, noList,            Range, pct,     7, Preset,  0,   100,   0.01,  3, 0 },
    { 230, 187, 230, "Width",           Real, 0,     0,          1,    0.5, noList,            Range, pct,     7, Preset,  0,   100,   0.01,  4, 0 },
    { 231, 188, 231, "Delay",           Real, 0,     0,       0.01,  0.005, noList,            Range, mS,      7, Preset,  2,  1000,  5e-05,  5, 0 },
    { 232, 189, 232, "Speed",           Real, 0,   0.1,         30,    0.5, noList,            Range, Hz,      7, Preset,  2,     1,   0.05,  6, 0 },
    { 233, 190, 233, "Sweep",           Real, 0,     0,          1,    0.5, noList,            Range, pct,     7, Preset,  0,   100,   0.01,  7, 0 },
    { 234, 191, 234, "Regen",           Real, 0,     0,          1,    0.5, noList,            Range, pct,     7, Preset,  0,   100,   0.01,  8, 0 },
    { 235, 192, 235, "Wave",            Real, 0,     0,          1,    0.5, noList,            Range, pct,     7, Preset,  0,   100,   0.01,  9, 0 },
    { 236, 193, 236, "Phase",           Real, 0,     0,        359,      0, noList,            Range, deg,     7, Preset,  0,     1,      1, 10, 0 },
    { 237, 194, 237, "Duty",            Real, 0,     0,          1,    0.5, noList,            Range, pct,     7, Preset,  0,   100,   0.01, 11, 0 },
    { 238, 195, 238, "ThruZero",        Int,  0,     0,          1,      0, offOn,             List,  noUnit,  7, Preset,  0,     1,      1, 12, 0 },
    { 239, 196, 239, "Invt FB",         Int,  0,     0,          1,      0, offOn,             List,  noUnit,  7, Preset,  0,     1,      1, 13, 0 },
    { 240, 197, 240, "Invrt Mx",        Int,  0,     0,          1,      0, offOn,             List,  noUnit,  7, Preset,  0,     1,      1, 14, 0 },
    { 268, 225, 268, "Button",          Int,  0,    -1,         23,     -1, buttonAssigns,     List,  noUnit,  7, Preset,  0,     1,      1, 15, 0 },

    // Phaser
    { 241, 198, 241, "Enable",          Int,  0,     0,          1,      0, bypassedActive,    List,  noUnit,  8, Preset,  0,     1,      1,  0, 0 },
    { 202, 159, 202, "Insert",          Int,  0,     0,          1,      1, prePost,           List,  noUnit,  8, Preset,  0,     1,      1,  1, 0 },
    { 242, 199, 242, "Level",           Real, 0,   -40,         12,      0, noList,            Range, dB,      8, Preset,  1,     1,    0.5,  2, 0 },
    { 243, 200, 243, "Depth",           Real, 0,     0,          1,    0.5, noList,            Range, pct,     8, Preset,  0,   100,   0.01,  3, 0 },
    { 244, 201, 244, "Width",           Real, 0,     0,          1,    0.5, noList,            Range, pct,     8, Preset,  0,   100,   0.01,  4, 0 },
    { 245, 202, 245, "Speed",           Real, 0,   0.1,         30,    0.5, noList,            Range, Hz,      8, Preset,  2,     1,   0.05,  5, 0 },
    { 246, 203, 246, "Sweep",           Real, 0,     0,          1,    0.5, noList,            Range, pct,     8, Preset,  0,   100,   0.01,  6, 0 },
    { 247, 204, 247, "Regen",           Real, 0,     0,          1,    0.5, noList,            Range, pct,     8, Preset,  0,   100,   0.01,  7, 0 },
    { 248, 205, 248, "Wave",            Real, 0,     0,          1,      1, noList,            Range, pct,     8, Preset,  0,   100,   0.01,  8, 0 },
    { 249, 206, 249, "Duty",            Real, 0,     0,          1,    0.5, noList,            Range, pct,     8, Preset,  0,   100,   0.01,  9, 0 },
    { 250, 207, 250, "Phase",           Real, 0,     0,        359,      0, noList,            Range, deg,     8, Preset,  0,     1,      1, 10, 0 },
    { 251, 208, 251, "Stages",          Int,  0,     0,          5,      0, phaserStages,      List,  noUnit,  8, Preset,  0,     1,      1, 11, 0 },
    { 252, 209, 252, "Base Frq",        Real, 0,    10,       1000,    100, noList,            Range, Hz,      8, Preset,  0,     1,     10, 12, 0 },
    { 253, 210, 253, "Type",            Int,  0,     0,          1,      0, linearLog,         List,  noUnit,  8, Preset,  0,     1,      1, 13, 0 },
    { 270, 227, 270, "Button",          Int,  0,    -1,         23,     -1, buttonAssigns,     List,  noUnit,  8, Preset,  0,     1,      1, 14, 0 },

    // Tremolo
    { 254, 211, 254, "Enable",          Int,  0,     0,          1,      0, bypassedActive,    List,  noUnit,  9, Preset,  0,     1,      1,  0, 0 },
    { 199, 156, 199, "Insert",          Int,  0,     0,          1,      1, prePost,           List,  noUnit,  9, Preset,  0,     1,      1,  1, 0 },
    { 255, 212, 255, "Level",           Real, 0,   -40,         12,      0, noList,            Range, dB,      9, Preset,  1,     1,    0.5,  2, 0 },
    { 257, 214, 257, "Depth",           Real, 0,     0,          1,    0.5, noList,            Range, pct,     9, Preset,  0,   100,   0.01,  3, 0 },
    { 261, 218, 261, "Width",           Real, 0,     0,          1,    0.5, noList,            Range, pct,     9, Preset,  0,   100,   0.01,  4, 0 },
    { 256, 213, 256, "Speed",           Real, 0,   0.1,         30,    0.5, noList,            Range, Hz,      9, Preset,  2,     1,   0.05,  5, 0 },
    { 258, 215, 258, "Wave",            Real, 0,     0,          1,    0.5, noList,            Range, pct,     9, Preset,  0,   100,   0.01,  6, 0 },
    { 259, 216, 259, "Duty",            Real, 0,     0,          1,    0.5, noList,            Range, pct,     9, Preset,  0,   100,   0.01,  7, 0 },
    { 260, 217, 260, "Phase",           Real, 0,     0,        359,      0, noList,            Range, deg,     9, Preset,  0,     1,      1,  8, 0 },
    { 262, 219, 262, "Taper",           Real, 0,     0,          1,    0.5, noList,            Range, pct,     9, Preset,  0,   100,   0.01,  9, 0 },
    { 269, 226, 269, "Button",          Int,  0,    -1,         23,     -1, buttonAssigns,     List,  noUnit,  9, Preset,  0,     1,      1, 10, 0 },

    // Noise gate
    {  67,  43,  67, "Gate",            Int,  0,     0,          1,      0, bypassedActive,    List,  noUnit, 10, Preset,  0,     1,      1,  0, 0 },
    { 369, 266, 369, "Gate Thresh",     Real, 0,   -80,          0,    -70, noList,            Range, dB,     10, Preset,  1,     1,    0.5,  1, 0 },
    { 372, 267, 372, "Gate Ratio",      Real, 0,     1,          5,      2, noList,            Range, noUnit, 10, Preset,  2,     1,   0.01,  2, 0 },
    { 370, 268, 370, "Gate Attack",     Real, 0,     0,       0.03,  0.001, noList,            Range, mS,     10, Preset,  1,  1000, 0.0001,  3, 0 },
    { 371, 269, 371, "Gate Release",    Real, 0,  0.01,          1,   0.03, noList,            Range, mS,     10, Preset,  0,  1000,  0.001,  4, 0 },
    { 373, 109, 373, "Gate Setting",    Int,  0,     0,          1,      0, presetGlobal,      List,  noUnit, 10, Global,  0,     1,      1,  5, 0 },
    {  68,   1,  68, "Global Thrsh",    Real, 0,   -80,          0,    -70, noList,            Range, dB,     10, Global,  1,     1,    0.5,  6, 0 },
    {  71,  40,  71, "Global Ratio",    Real, 0,     1,          5,      2, noList,            Range, noUnit, 10, Global,  2,     1,   0.01,  7, 0 },
    {  69,   2,  69, "Global Attak",    Real, 0,     0,       0.03,  0.001, noList,            Range, mS,     10, Global,  1,  1000, 0.0001,  8, 0 },
    {  70,   3,  70, "Global Rleas",    Real, 0,  0.01,          1,   0.03, noList,            Range, mS,     10, Global,  0,  1000,  0.001,  9, 0 },
    { 271, 228, 271, "Gate Button",     Int,  0,    -1,         23,     -1, buttonAssigns,     List,  noUnit, 10, Preset,  0,     1,      1, 10, 0 },

    // Compressor
    {  72,  90,  72, "Enable",          Int,  0,     0,          1,      0, bypassedActive,    List,  noUnit, 11, Preset,  0,     1,      1,  0, 0 },
    { 164, 122, 164, "Insert",          Int,  0,     0,          1,      0, prePost,           List,  noUnit, 11, Preset,  0,     1,      1,  1, 0 },
    { 167, 124, 167, "Mode",            Int,  0,     0,          1,      0, studioPedal,       List,  noUnit, 11, Preset,  0,     1,      1,  2, 0 },
    { 163, 121, 163, "Thrshld",         Real, 0,  -120,          0,    -40, noList,            Range, dB,     11, Preset,  1,     1,    0.5,  3, 0 },
    {  73, 125,  73, "Ratio",           Real, 0,     1,         20,      3, noList,            Range, ratio,  11, Preset,  1,     1,    0.1,  4, 0 },
    {  76,  92,  76, "Level",           Real, 0,   -12,         12,      0, noList,            Range, dB,     11, Preset,  1,     1,    0.5,  5, 0 },
    { 168, 126, 168, "Makeup",          Int,  0,     0,          1,      0, offAuto,           List,  noUnit, 11, Preset,  0,     1,      1,  6, 0 },
    {  74,  93,  74, "Attack",          Real, 0, 0.001,        0.3,   0.01, noList,            Range, mS,     11, Preset,  1,  1000,  0.001,  7, 0 },
    {  75,  94,  75, "Release",         Real, 0,  0.01,          2,      1, noList,            Range, mS,     11, Preset,  0,  1000,  0.005,  8, 0 },
    { 169, 127, 169, "Detect",          Int,  0,     0,          1,      0, peakRms,           List,  noUnit, 11, Preset,  0,     1,      1,  9, 0 },
    { 170, 128, 170, "Knee",            Real, 0,     0,         24,      0, noList,            Range, dB,     11, Preset,  1,     1,    0.1, 10, 0 },
    { 272, 229, 272, "Button",          Int,  0,    -1,         23,     -1, buttonAssigns,     List,  noUnit, 11, Preset,  0,     1,      1, 11, 0 },

    // Effects loop
    {  77,  44,  77, "Enable",          Int,  0,     0,          1,      0, bypassedActive,    List,  noUnit, 12, Preset,  0,     1,      1,  0, 0 },
    {  78,   5,  78, "Mode",            Int,  0,     0,          3,      2, loopModes,         List,  noUnit, 12, Global,  0,     1,      1,  1, 0 },
    { 310, 239, 310, "Insert",          Int,  0,     0,          4,      3, loopInserts,       List,  noUnit, 12, Preset,  0,     1,      1,  2, 0 },
    { 375, 110, 375, "Mix",             Int,  0,     0,          1,      0, seriesParallel,    List,  noUnit, 12, Global,  0,     1,      1,  3, 0 },
    {  79,   6,  79, "Snd Lvl",         Real, 0,   -24,         12,      0, noList,            Range, dB,     12, Global,  1,     1,    0.5,  4, 0 },
    {  80,   7,  80, "Ret Lvl",         Real, 0,   -24,         12,      0, noList,            Range, dB,     12, Global,  1,     1,    0.5,  5, 0 },
    {  81,  -1,  81, "Pedal A",         Real, 0,     0,          1,    0.5, noList,            Range, pct,    12, Nowhere, 0,   100,   0.01,  6, 0 },
    {  82,  -1,  82, "Pedal B",         Real, 0,     0,          1,    0.5, noList,            Range, pct,    12, Nowhere, 0,   100,   0.01,  7, 0 },
    {  83,  96,  83, "Param A",         Int,  0,    -1,         -1,     -1, noList,            List,  noUnit, 12, Preset,  0,     1,      1,  8, 0 },
    {  84,  98,  84, "Min A",           Real, 0,     0,          1,    0.5, noList,            Range, noUnit, 12, Preset,  1,    10,   0.01,  9, 0 },
    {  85,  99,  85, "Max A",           Real, 0,     0,          1,    0.5, noList,            Range, noUnit, 12, Preset,  2,     1,   0.01, 10, 0 },
    {  86,  97,  86, "Param B",         Int,  0,    -1,         -1,     -1, noList,            List,  noUnit, 12, Preset,  0,     1,      1, 11, 0 },
    {  87, 100,  87, "Min B",           Real, 0,     0,          1,    0.5, noList,            Range, noUnit, 12, Preset,  2,     1,   0.01, 12, 0 },
    {  88, 101,  88, "Max B",           Real, 0,     0,          1,    0.5, noList,            Range, noUnit, 12, Preset,  2,     1,   0.01, 13, 0 },
    {  89,  34,  89, "Heel A",          Real, 0,     0,          1,      0, noList,            Range, noUnit, 12, Global,  2,     1,   0.01, -1, 0 },
    {  90,  35,  90, "Toe A",           Real, 0,     0,          1,      1, noList,            Range, noUnit, 12, Global,  2,     1,   0.01, -1, 0 },
    {  91,  36,  91, "Heel B",          Real, 0,     0,          1,      0, noList,            Range, noUnit, 12, Global,  2,     1,   0.01, -1, 0 },
    {  92,  37,  92, "Toe B",           Real, 0,     0,          1,      1, noList,            Range, noUnit, 12, Global,  2,     1,   0.01, -1, 0 },
    { 280, 237, 280, "Button",          Int,  0,    -1,         23,     -1, buttonAssigns,     List,  noUnit, 12, Preset,  0,     1,      1, 14, 0 },

    // Wah
    { 150, 102, 150, "Enable",          Int,  0,     0,          1,      0, bypassedActive,    List,  noUnit, 13, Preset,  0,     1,      1,  0, 0 },
    { 311, 240, 311, "Mode",            Int,  0,     0,          2,      0, wahModes,          List,  noUnit, 13, Preset,  0,     1,      1,  1, 0 },
    { 151, 103, 151, "Pedal",           Real, 0,     0,          1,      0, noList,            Range, pct,    13, Preset,  0,   100,   0.01,  2, 0 },
    { 312, 241, 312, "Taper",           Real, 0,     0,          1,    0.5, noList,            Range, pct,    13, Preset,  0,   100,   0.01,  3, 0 },
    { 152, 104, 152, "Freq Min",        Real, 0,   100,       8000,    350, noList,            Range, kHz,    13, Preset,  2, 0.001,     50,  4, 0 },
    { 153, 105, 153, "Freq Max",        Real, 0,   100,       8000,   8000, noList,            Range, kHz,    13, Preset,  2, 0.001,     50,  5, 0 },
    { 154, 106, 154, "Type",            Int,  0,     0,          1,      0, wahTypes,          List,  noUnit, 13, Preset,  0,     1,      1,  6, 0 },
    { 155, 107, 155, "Q",               Real, 0,   0.5,         10,      2, noList,            Range, noUnit, 13, Preset,  1,     1,    0.1,  7, 0 },
    { 156, 108, 156, "Level",           Real, 0,   -24,         24,      0, noList,            Range, dB,     13, Preset,  1,     1,    0.5,  8, 0 },
    { 157,  31, 157, "Auto-Off",        Int,  0,     0,          2,      0, autoOffModes,      List,  noUnit, 13, Global,  0,     1,      1,  9, 0 },
    { 158,  32, 158, "Timer",           Real, 0,  0.01,          2,      1, noList,            Range, mS,     13, Global,  0,  1000,   0.01, 10, 0 },
    { 159,  33, 159, "Threshld",        Real, 0,     0,          1,    0.1, noList,            Range, pct,    13, Global,  0,   100,   0.01, 11, 0 },
    { 313, 242, 313, "TSense",          Real, 0,   -24,         24,      0, noList,            Range, dB,     13, Preset,  1,     1,    0.5, 12, 0 },
    { 314, 243, 314, "TAttack",         Real, 0, 0.001,        0.3,   0.01, noList,            Range, mS,     13, Preset,  1,  1000,  0.001, 13, 0 },
    { 315, 244, 315, "TRelease",        Real, 0,  0.01,          2,      1, noList,            Range, mS,     13, Preset,  0,  1000,  0.005, 14, 0 },
    { 316, 245, 316, "LFO Freq",        Real, 0,   0.1,         30,      2, noList,            Range, Hz,     13, Preset,  2,     1,   0.05, 15, 0 },
    { 317, 246, 317, "LFO Wave",        Real, 0,     0,          1,      0, noList,            Range, pct,    13, Preset,  0,   100,   0.01, 16, 0 },
    { 318, 247, 318, "LFO Duty",        Real, 0,     0,          1,    0.5, noList,            Range, pct,    13, Preset,  0,   100,   0.01, 17, 0 },
    { 278, 235, 278, "Button",          Int,  0,    -1,         23,     -1, buttonAssigns,     List,  noUnit, 13, Preset,  0,     1,      1, 18, 0 },

    // Volume pedal
    { 160, 109, 160, "Volume",          Int,  0,     0,          1,      0, bypassedActive,    List,  noUnit, 14, Preset,  0,     1,      1,  0, 0 },
    { 161, 110, 161, "Vol Insrt",       Int,  0,     0,          2,      1, volumeInserts,     List,  noUnit, 14, Preset,  0,     1,      1,  1, 0 },
    { 361, 253, 361, "Vol Mode",        Int,  0,     0,          1,      0, volumeModes,       List,  noUnit, 14, Preset,  0,     1,      1,  2, 0 },
    { 162, 111, 162, "Vol Pedal",       Real, 0,     0,          1,      1, noList,            Range, pct,    14, Preset,  0,   100,   0.01,  3, 0 },
    { 362, 254, 362, "Vol Taper",       Real, 0,     0,          1,   0.25, noList,            Range, pct,    14, Preset,  0,   100,   0.01,  4, 0 },
    { 363, 265, 363, "Vol Sens",        Real, 0,     0,          1,    0.5, noList,            Range, pct,    14, Preset,  0,   100,   0.01,  5, 0 },
    { 364, 264, 364, "Vol Attack",      Real, 0, 0.005,         10,    0.1, noList,            Range, mS,     14, Preset,  0,  1000,  0.005,  6, 0 },
    { 365, 258, 365, "Vol Env Src",     Int,  0,     0,          1,      0, envelopeSources,   List,  noUnit, 14, Preset,  0,     1,      1,  7, 0 },
    { 279, 236, 279, "Volume Buttn",    Int,  0,    -1,         23,     -1, buttonAssigns,     List,  noUnit, 14, Preset,  0,     1,      1,  8, 0 },

    // Graphic equaliser
    {  93,  45,  93, "Enable",          Int,  0,     0,          1,      0, bypassedActive,    List,  noUnit, 15, Preset,  0,     1,      1,  0, 0 },
    {  94,  46,  94, "Insert",          Int,  0,     0,          1,      1, prePost,           List,  noUnit, 15, Preset,  0,     1,      1,  1, 0 },
    {  95,  47,  95, "Level",           Real, 0,   -12,         12,      0, noList,            Range, dB,     15, Preset,  1,     1,    0.5,  2, 0 },
    {  96,  48,  96, "80Hz",            Real, 0,   -12,         12,      0, noList,            Range, dB,     15, Preset,  1,     1,    0.5,  3, 0 },
    {  97,  49,  97, "160Hz",           Real, 0,   -12,         12,      0, noList,            Range, dB,     15, Preset,  1,     1,    0.5,  4, 0 },
    {  98,  50,  98, "320Hz",           Real, 0,   -12,         12,      0, noList,            Range, dB,     15, Preset,  1,     1,    0.5,  5, 0 },
    {  99,  51,  99, "640Hz",           Real, 0,   -12,         12,      0, noList,            Range, dB,     15, Preset,  1,     1,    0.5,  6, 0 },
    { 100,  52, 100, "1.2K",            Real, 0,   -12,         12,      0, noList,            Range, dB,     15, Preset,  1,     1,    0.5,  7, 0 },
    { 101,  53, 101, "2.6K",            Real, 0,   -12,         12,      0, noList,            Range, dB,     15, Preset,  1,     1,    0.5,  8, 0 },
    { 102,  54, 102, "5.1K",            Real, 0,   -12,         12,      0, noList,            Range, dB,     15, Preset,  1,     1,    0.5,  9, 0 },
    { 273, 230, 273, "Buttn",           Int,  0,    -1,         23,     -1, buttonAssigns,     List,  noUnit, 15, Preset,  0,     1,      1, 10, 0 },

    // Pre-equaliser
    { 103,  56, 103, "Enable",          Int,  0,     0,          1,      0, bypassedActive,    List,  noUnit, 16, Preset,  0,     1,      1,  0, 0 },
    { 104,  55, 104, "Type",            Int,  0,    -1,         11,      0, filterTypes,       List,  noUnit, 16, Preset,  0,     1,      1,  1, 0 },
    { 105,  57, 105, "Level",           Real, 0,   -12,         12,      0, noList,            Range, dB,     16, Preset,  1,     1,    0.5,  2, 0 },
    { 106,  58, 106, "Freq",            Real, 0,    20,      20000,   1000, noList,            Range, kHz,    16, Preset,  2, 0.001,     50,  3, 0 },
    { 107,  59, 107, "Q",               Real, 0,   0.5,         10, 0.7071, noList,            Range, noUnit, 16, Preset,  1,     1,    0.1,  4, 0 },
    { 108,  60, 108, "LowCut",          Real, 0,    20,       1000,     45, noList,            Range, Hz,     16, Preset,  0,     1,      1,  5, 0 },
    { 274, 231, 274, "Button",          Int,  0,    -1,         23,     -1, buttonAssigns,     List,  noUnit, 16, Preset,  0,     1,      1,  6, 0 },

    // Parametric equaliser 1
    { 109,  62, 109, "Enable",          Int,  0,     0,          1,      0, bypassedActive,    List,  noUnit, 17, Preset,  0,     1,      1,  0, 0 },
    { 110,  61, 110, "Type",            Int,  0,    -1,         11,      0, filterTypes,       List,  noUnit, 17, Preset,  0,     1,      1,  1, 0 },
    { 111,  63, 111, "Insert",          Int,  0,     0,          1,      1, prePost,           List,  noUnit, 17, Preset,  0,     1,      1,  2, 0 },
    { 112,  64, 112, "Level",           Real, 0,   -12,         12,      0, noList,            Range, dB,     17, Preset,  1,     1,    0.1,  3, 0 },
    { 113,  65, 113, "Freq",            Real, 0,    20,      20000,   1000, noList,            Range, kHz,    17, Preset,  2, 0.001,     10,  4, 0 },
    { 114,  66, 114, "Q",               Real, 0,   0.5,         10, 0.7071, noList,            Range, noUnit, 17, Preset,  2,     1,   0.01,  5, 0 },
    { 275, 232, 275, "Button",          Int,  0,    -1,         23,     -1, buttonAssigns,     List,  noUnit, 17, Preset,  0,     1,      1,  6, 0 },

    // Parametric equaliser 2
    { 115,  68, 115, "Enable",          Int,  0,     0,          1,      0, bypassedActive,    List,  noUnit, 18, Preset,  0,     1,      1,  0, 0 },
    { 116,  67, 116, "Type",            Int,  0,    -1,         11,      0, filterTypes,       List,  noUnit, 18, Preset,  0,     1,      1,  1, 0 },
    { 117,  69, 117, "Insert",          Int,  0,     0,          1,      1, prePost,           List,  noUnit, 18, Preset,  0,     1,      1,  2, 0 },
    { 118,  70, 118, "Level",           Real, 0,   -12,         12,      0, noList,            Range, dB,     18, Preset,  1,     1,    0.1,  3, 0 },
    { 119,  71, 119, "Freq",            Real, 0,    20,      20000,   1000, noList,            Range, kHz,    18, Preset,  2, 0.001,     10,  4, 0 },
    { 120,  72, 120, "Q",               Real, 0,   0.5,         10, 0.7071, noList,            Range, noUnit, 18, Preset,  2,     1,   0.01,  5, 0 },
    { 276, 233, 276, "Button",          Int,  0,    -1,         23,     -1, buttonAssigns,     List,  noUnit, 18, Preset,  0,     1,      1,  6, 0 },

    // Parametric equaliser 3
    { 121,  74, 121, "Enable",          Int,  0,     0,          1,      0, bypassedActive,    List,  noUnit, 19, Preset,  0,     1,      1,  0, 0 },
    { 122,  73, 122, "Type",            Int,  0,    -1,         11,      0, filterTypes,       List,  noUnit, 19, Preset,  0,     1,      1,  1, 0 },
    { 123,  75, 123, "Insert",          Int,  0,     0,          1,      1, prePost,           List,  noUnit, 19, Preset,  0,     1,      1,  2, 0 },
    { 124,  76, 124, "Level",           Real, 0,   -12,         12,      0, noList,            Range, dB,     19, Preset,  1,     1,    0.1,  3, 0 },
    { 125,  77, 125, "Freq",            Real, 0,    20,      20000,   1000, noList,            Range, kHz,    19, Preset,  2, 0.001,     10,  4, 0 },
    { 126,  78, 126, "Q",               Real, 0,   0.5,         10, 0.7071, noList,            Range, noUnit, 19, Preset,  2,     1,   0.01,  5, 0 },
    { 277, 234, 277, "Button",          Int,  0,    -1,         23,     -1, buttonAssigns,     List,  noUnit, 19, Preset,  0,     1,      1,  6, 0 },

    // Footswitches and preset-level settings
    { 127,  11, 127, "Footswitch 1",    Int,  0,    -1,         42,      4, footswitchModes,   List,  noUnit, 21, Global,  0,     1,      1,  0, 0 },
    { 128,  12, 128, "FS1 Preset A",    Int,  0,     0,        127,      0, presetNames,       List,  noUnit, 21, Global,  0,     1,      1,  1, 0 },
    { 129,  13, 129, "FS1 Preset B",    Int,  0,     0,        127,      1, presetNames,       List,  noUnit, 21, Global,  0,     1,      1,  2, 0 },
    { 130,  14, 130, "Footswitch 2",    Int,  0,    -1,         42,      5, footswitchModes,   List,  noUnit, 21, Global,  0,     1,      1,  3, 0 },
    { 131,  15, 131, "FS2 Preset A",    Int,  0,     0,        127,      2, presetNames,       List,  noUnit, 21, Global,  0,     1,      1,  4, 0 },
    { 132,  16, 132, "FS2 Preset B",    Int,  0,     0,        127,      3, presetNames,       List,  noUnit, 21, Global,  0,     1,      1,  5, 0 },
    { 133,  17, 133, "Footswitch 3",    Int,  0,    -1,         42,      6, footswitchModes,   List,  noUnit, 21, Global,  0,     1,      1,  6, 0 },
    { 134,  18, 134, "FS3 Preset A",    Int,  0,     0,        127,      4, presetNames,       List,  noUnit, 21, Global,  0,     1,      1,  7, 0 },
    { 135,  19, 135, "FS3 Preset B",    Int,  0,     0,        127,      5, presetNames,       List,  noUnit, 21, Global,  0,     1,      1,  8, 0 },
    { 319,  71, 319, "Footswitch 4",    Int,  0,    -1,         42,      6, footswitchModes,   List,  noUnit, 21, Global,  0,     1,      1,  9, 0 },
    { 320,  72, 320, "FS4 Preset A",    Int,  0,     0,        127,      4, presetNames,       List,  noUnit, 21, Global,  0,     1,      1, 10, 0 },
    { 321,  73, 321, "FS4 Preset B",    Int,  0,     0,        127,      5, presetNames,       List,  noUnit, 21, Global,  0,     1,      1, 11, 0 },
    { 322,  74, 322, "Footswitch 5",    Int,  0,    -1,         42,      6, footswitchModes,   List,  noUnit, 21, Global,  0,     1,      1, 12, 0 },
    { 323,  75, 323, "FS5 Preset A",    Int,  0,     0,        127,      4, presetNames,       List,  noUnit, 21, Global,  0,     1,      1, 13, 0 },
    { 324,  76, 324, "FS5 Preset B",    Int,  0,     0,        127,      5, presetNames,       List,  noUnit, 21, Global,  0,     1,      1, 14, 0 },
    { 325,  77, 325, "Footswitch 6",    Int,  0,    -1,         42,     39, footswitchModes,   List,  noUnit, 21, Global,  0,     1,      1, 15, 0 },
    { 326,  78, 326, "FS6 Preset A",    Int,  0,     0,        127,      4, presetNames,       List,  noUnit, 21, Global,  0,     1,      1, 16, 0 },
    { 327,  79, 327, "FS6 Preset B",    Int,  0,     0,        127,      5, presetNames,       List,  noUnit, 21, Global,  0,     1,      1, 17, 0 },
    { 328,  80, 328, "Footswitch 7",    Int,  0,    -1,         42,     40, footswitchModes,   List,  noUnit, 21, Global,  0,     1,      1, 18, 0 },
    { 329,  81, 329, "FS7 Preset A",    Int,  0,     0,        127,      4, presetNames,       List,  noUnit, 21, Global,  0,     1,      1, 19, 0 },
    { 330,  82, 330, "FS7 Preset B",    Int,  0,     0,        127,      5, presetNames,       List,  noUnit, 21, Global,  0,     1,      1, 20, 0 },
    { 331,  83, 331, "Footswitch 8",    Int,  0,    -1,         42,     41, footswitchModes,   List,  noUnit, 21, Global,  0,     1,      1, 21, 0 },
    { 332,  84, 332, "FS8 Preset A",    Int,  0,     0,        127,      4, presetNames,       List,  noUnit, 21, Global,  0,     1,      1, 22, 0 },
    { 333,  85, 333, "FS8 Preset B",    Int,  0,     0,        127,      5, presetNames,       List,  noUnit, 21, Global,  0,     1,      1, 23, 0 },
    { 334,  86, 334, "Footswitch 9",    Int,  0,    -1,         42,     42, footswitchModes,   List,  noUnit, 21, Global,  0,     1,      1, 24, 0 },
    { 335,  87, 335, "FS9 Preset A",    Int,  0,     0,        127,      4, presetNames,       List,  noUnit, 21, Global,  0,     1,      1, 25, 0 },
    { 336,  88, 336, "FS9 Preset B",    Int,  0,     0,        127,      5, presetNames,       List,  noUnit, 21, Global,  0,     1,      1, 26, 0 },
    { 337,  89, 337, "Footswitch 0",    Int,  0,    -1,         42,     43, footswitchModes,   List,  noUnit, 21, Global,  0,     1,      1, 27, 0 },
    { 338,  90, 338, "FS0 Preset A",    Int,  0,     0,        127,      4, presetNames,       List,  noUnit, 21, Global,  0,     1,      1, 28, 0 },
    { 339,  91, 339, "FS0 Preset B",    Int,  0,     0,        127,      5, presetNames,       List,  noUnit, 21, Global,  0,     1,      1, 29, 0 },
    { 340,  92, 340, "Footswitch +",    Int,  0,    -1,         42,     25, footswitchModes,   List,  noUnit, 21, Global,  0,     1,      1, 30, 0 },
    { 341,  93, 341, "FS+ Preset A",    Int,  0,     0,        127,      4, presetNames,       List,  noUnit, 21, Global,  0,     1,      1, 31, 0 },
    { 342,  94, 342, "FS+ Preset B",    Int,  0,     0,        127,      5, presetNames,       List,  noUnit, 21, Global,  0,     1,      1, 32, 0 },
    { 343,  95, 343, "Footswitch -",    Int,  0,    -1,         42,     26, footswitchModes,   List,  noUnit, 21, Global,  0,     1,      1, 33, 0 },
    { 344,  96, 344, "FS- Preset A",    Int,  0,     0,        127,      4, presetNames,       List,  noUnit, 21, Global,  0,     1,      1, 34, 0 },
    { 345,  97, 345, "FS- Preset B",    Int,  0,     0,        127,      5, presetNames,       List,  noUnit, 21, Global,  0,     1,      1, 35, 0 },
    { 281, 238, 281, "Preset Versn",    Int,  0,     0, 4294967295,      0, noList,            List,  noUnit, 21, Preset,  0,     1,      1, -1, 0 },
    {  26,  23,  26, "FS FXEnable",     Int,  0,     0,       4096,      2, noList,            List,  noUnit, 21, Preset,  0,     1,      1, -1, 0 },
    {  28,  24,  28, "Eff Insert",      Int,  0,     0,          1,      1, prePost,           List,  noUnit, 21, Preset,  0,     1,      1, -1, 0 },
    {  27,  22,  27, "Eff Mode",        Int,  0,    -1,          3,      1, effectModes,       List,  noUnit, 21, Preset,  0,     1,      1, -1, 0 },
    {  29,  26,  29, "Eff Speed",       Real, 0,   0.1,         30,    0.5, noList,            Range, Hz,     21, Preset,  2,     1,   0.05, -1, 0 },
    {  30,  27,  30, "Eff Sweep",       Real, 0,     0,          1,    0.5, noList,            Range, pct,    21, Preset,  0,   100,   0.01, -1, 0 },
    {  31,  28,  31, "Eff Tweak A",     Real, 0,     0,          1,    0.5, noList,            Range, pct,    21, Preset,  0,   100,   0.01, -1, 0 },
    {  32,  95,  32, "Eff Tweak B",     Real, 0,     0,          1,    0.5, noList,            Range, pct,    21, Preset,  0,   100,   0.01, -1, 0 },
    {  33,  25,  33, "Eff Level",       Real, 0,   -40,         12,      0, noList,            Range, dB,     21, Preset,  1,     1,    0.5, -1, 0 },
    {  34, 112,  34, "Eff Wet Mix",     Real, 0,     0,          1,    0.5, noList,            Range, pct,    21, Preset,  0,   100,   0.01, -1, 0 },

    // Global settings
    { 136,   8, 136, "Main Level",      Real, 0,   -24,         12,      0, noList,            Range, dB,     22, Global,  1,     1,    0.1,  0, 0 },
    { 137,   9, 137, "Aux Level",       Real, 0,   -24,         12,      0, noList,            Range, dB,     22, Global,  1,     1,    0.1,  1, 0 },
    { 138,  10, 138, "Phones Level",    Real, 0,   -24,          0,      0, noList,            Range, dB,     22, Global,  1,     1,    0.1,  2, 0 },
    { 139,  25, 139, "Main Mode",       Int,  0,     0,          3,      0, outputModes,       List,  noUnit, 22, Global,  0,     1,      1,  3, 0 },
    { 140,  26, 140, "Aux Mode",        Int,  0,     0,          3,      0, outputModes,       List,  noUnit, 22, Global,  0,     1,      1,  4, 0 },
    { 175,  42, 175, "Level Assign",    Int,  0,     0,          3,      0, levelAssigns,      List,  noUnit, 22, Global,  0,     1,      1,  5, 0 },
    { 141,  24, 141, "Silenc Enabl",    Int,  0,     0,          1,      1, disabledEnabled,   List,  noUnit, 22, Global,  0,     1,      1, -1, 0 },
    { 142,  39, 142, "TapTmpo Mode",    Int,  0,     0,          1,      0, presetGlobal,      List,  noUnit, 22, Global,  0,     1,      1,  6, 0 },
    { 360, 107, 360, "Global BPM",      Real, 0,    25,        300,    100, noList,            Range, noUnit, 22, Global,  1,     1,    0.1,  7, 0 },
    { 143,  20, 143, "MIDI In",         Int,  0,    -1,         16,     16, midiChannels,      List,  noUnit, 22, Global,  0,     1,      1,  8, 0 },
    { 144,  21, 144, "MIDI Out",        Int,  0,    -1,         16,     16, midiChannels,      List,  noUnit, 22, Global,  0,     1,      1,  9, 0 },
    { 145,  22, 145, "MIDI Thru",       Int,  0,     0,          1,      0, offOn,             List,  noUnit, 22, Global,  0,     1,      1, 10, 0 },
    { 174,  41, 174, "MIDI Clock",      Int,  0,     0,          2,      0, midiClockModes,    List,  noUnit, 22, Global,  0,     1,      1, 11, 0 },
    { 146,  30, 146, "Preset Index",    Int,  0,     0,          1,      1, presetIndexModes,  List,  noUnit, 22, Global,  0,     1,      1, 12, 0 },
    { 368, 108, 368, "Default Prst",    Int,  0,    -1,        127,     -1, noList,            List,  noUnit, 22, Global,  0,     1,      1, 13, 0 },
    { 147,  29, 147, "Tuner Silent",    Int,  0,     0,          1,      0, offOn,             List,  noUnit, 22, Global,  0,     1,      1, 14, 0 },
    { 165,  38, 165, "Tuner Ref",       Real, 0,   430,        450,    440, noList,            Range, Hz,     22, Global,  1,     1,    0.1, 15, 0 },
    { 148,  23, 148, "Contrast",        Int,  0,     1,         10,      5, contrastLevels,    List,  noUnit, 22, Global,  0,     1,      1, 16, 0 },

    // No block
    { 149,  -1, 149, "   Level",        Real, 0,     0,          1,  0.031, noList,            Range, pct,     0, Nowhere, 0,   100,   0.01,  0, 0 },

    // MIDI CC assignments
    { 306,  67, 306, "CC Wah Pedal",    Int,  0,     0,        127,     21, noList,            Range, noUnit, 20, Global,  0,     1,      1,  0, 0 },
    { 307,  68, 307, "CC Vol Pedal",    Int,  0,     0,        127,     22, noList,            Range, noUnit, 20, Global,  0,     1,      1,  1, 0 },
    { 308,  69, 308, "CC Expresn A",    Int,  0,     0,        127,     23, noList,            Range, noUnit, 20, Global,  0,     1,      1,  2, 0 },
    { 309,  70, 309, "CC Expresn B",    Int,  0,     0,        127,     24, noList,            Range, noUnit, 20, Global,  0,     1,      1,  3, 0 },
    { 300,  61, 300, "CC Tap Tempo",    Int,  0,     0,        127,     18, noList,            Range, noUnit, 20, Global,  0,     1,      1,  4, 0 },
    { 282,  43, 282, "CC Bypass",       Int,  0,     0,        127,     80, noList,            Range, noUnit, 20, Global,  0,     1,      1,  5, 0 },
    { 283,  44, 283, "CC Loop",         Int,  0,     0,        127,     81, noList,            Range, noUnit, 20, Global,  0,     1,      1,  6, 0 },
    { 305,  66, 305, "CC Volume",       Int,  0,     0,        127,     20, noList,            Range, noUnit, 20, Global,  0,     1,      1,  7, 0 },
    { 304,  65, 304, "CC Wah",          Int,  0,     0,        127,     19, noList,            Range, noUnit, 20, Global,  0,     1,      1,  8, 0 },
    { 284,  45, 284, "CC Boost",        Int,  0,     0,        127,     82, noList,            Range, noUnit, 20, Global,  0,     1,      1,  9, 0 },
    { 285,  46, 285, "CC Effect",       Int,  0,     0,        127,     83, noList,            Range, noUnit, 20, Global,  0,     1,      1, 10, 0 },
    { 286,  47, 286, "CC Chorus",       Int,  0,     0,        127,     25, noList,            Range, noUnit, 20, Global,  0,     1,      1, 11, 0 },
    { 287,  48, 287, "CC Flanger",      Int,  0,     0,        127,     26, noList,            Range, noUnit, 20, Global,  0,     1,      1, 12, 0 },
    { 288,  49, 288, "CC Phaser",       Int,  0,     0,        127,     27, noList,            Range, noUnit, 20, Global,  0,     1,      1, 13, 0 },
    { 289,  50, 289, "CC Tremolo",      Int,  0,     0,        127,     28, noList,            Range, noUnit, 20, Global,  0,     1,      1, 14, 0 },
    { 290,  51, 290, "CC Echo",         Int,  0,     0,        127,     84, noList,            Range, noUnit, 20, Global,  0,     1,      1, 15, 0 },
    { 291,  52, 291, "CC Reverb",       Int,  0,     0,        127,     85, noList,            Range, noUnit, 20, Global,  0,     1,      1, 16, 0 },
    { 292,  53, 292, "CC Gate",         Int,  0,     0,        127,     86, noList,            Range, noUnit, 20, Global,  0,     1,      1, 17, 0 },
    { 299,  60, 299, "CC Compressr",    Int,  0,     0,        127,     17, noList,            Range, noUnit, 20, Global,  0,     1,      1, 18, 0 },
    { 293,  54, 293, "CC GraphicEQ",    Int,  0,     0,        127,     87, noList,            Range, noUnit, 20, Global,  0,     1,      1, 19, 0 },
    { 294,  55, 294, "CC PreFilter",    Int,  0,     0,        127,     12, noList,            Range, noUnit, 20, Global,  0,     1,      1, 20, 0 },
    { 295,  56, 295, "CC PEQ-1",        Int,  0,     0,        127,     88, noList,            Range, noUnit, 20, Global,  0,     1,      1, 21, 0 },
    { 296,  57, 296, "CC PEQ-2",        Int,  0,     0,        127,     89, noList,            Range, noUnit, 20, Global,  0,     1,      1, 22, 0 },
    { 297,  58, 297, "CC PEQ-3",        Int,  0,     0,        127,     90, noList,            Range, noUnit, 20, Global,  0,     1,      1, 23, 0 },
    { 298,  59, 298, "CC Amp",          Int,  0,     0,        127,     16, noList,            Range, noUnit, 20, Global,  0,     1,      1, 24, 0 },
    { 301,  62, 301, "CC FS1",          Int,  0,     0,        127,     13, noList,            Range, noUnit, 20, Global,  0,     1,      1, 25, 0 },
    { 302,  63, 302, "CC FS2",          Int,  0,     0,        127,     14, noList,            Range, noUnit, 20, Global,  0,     1,      1, 26, 0 },
    { 303,  64, 303, "CC FS3",          Int,  0,     0,        127,     12, noList,            Range, noUnit, 20, Global,  0,     1,      1, 27, 0 },
    { 346,  98, 346, "CC FS4",          Int,  0,     0,        127,     11, noList,            Range, noUnit, 20, Global,  0,     1,      1, 28, 0 },
    { 347,  99, 347, "CC FS5",          Int,  0,     0,        127,     10, noList,            Range, noUnit, 20, Global,  0,     1,      1, 29, 0 },
    { 348, 100, 348, "CC FS6",          Int,  0,     0,        127,      9, noList,            Range, noUnit, 20, Global,  0,     1,      1, 30, 0 },
    { 349, 101, 349, "CC FS7",          Int,  0,     0,        127,      8, noList,            Range, noUnit, 20, Global,  0,     1,      1, 31, 0 },
    { 350, 102, 350, "CC FS8",          Int,  0,     0,        127,      7, noList,            Range, noUnit, 20, Global,  0,     1,      1, 32, 0 },
    { 351, 103, 351, "CC FS9",          Int,  0,     0,        127,      6, noList,            Range, noUnit, 20, Global,  0,     1,      1, 33, 0 },
    { 352, 104, 352, "CC FS0",          Int,  0,     0,        127,      5, noList,            Range, noUnit, 20, Global,  0,     1,      1, 34, 0 },
    { 353, 105, 353, "CC FS+",          Int,  0,     0,        127,      4, noList,            Range, noUnit, 20, Global,  0,     1,      1, 35, 0 },
    { 354, 106, 354, "CC FS-",          Int,  0,     0,        127,      3, noList,            Range, noUnit, 20, Global,  0,     1,      1, 36, 0 },
    { 397, 111, 397, "CC Pitchshifter", Int,  0,     0,        127,     29, noList,            Range, noUnit, 20, Global,  0,     1,      1, 37, 0 },

    // Pitch shifter
    { 171, 129, 171, "Enable",          Int,  0,     0,          1,      0, bypassedActive,    List,  noUnit, 23, Preset,  0,     1,      1,  0, 0 },
    { 376, 272, 376, "Insert",          Int,  0,     0,          1,      0, prePost,           List,  noUnit, 23, Preset,  0,     1,      1,  1, 0 },
    { 374, 271, 374, "Mode",            Int,  0,     0,          2,      0, pitchModes,        List,  noUnit, 23, Preset,  0,     1,      1,  2, 0 },
    { 173, 131, 173, "Level",           Real, 0,   -40,         12,      0, noList,            Range, dB,     23, Preset,  1,     1,    0.5,  3, 0 },
    { 378, 274, 378, "Shift 1",         Int,  0,   -24,         24,      0, pitchShifts,       Range, noUnit, 23, Preset,  0,     1,      1,  4, 0 },
    { 379, 275, 379, "Shift 2",         Int,  0,   -24,         24,      0, pitchShifts,       Range, noUnit, 23, Preset,  0,     1,      1,  5, 0 },
    { 380, 276, 380, "Tune 1",          Int,  0, -1200,       1200,      0, noList,            Range, cnt,    23, Preset,  0,     1,      1,  6, 0 },
    { 381, 277, 381, "Tune 2",          Int,  0, -1200,       1200,      0, noList,            Range, cnt,    23, Preset,  0,     1,      1,  7, 0 },
    { 382, 278, 382, "Pedal",           Real, 0,     0,          1,    0.5, noList,            Range, pct,    23, Preset,  0,   100,   0.01,  8, 0 },
    { 383, 279, 383, "Heel",            Int,  0,   -24,         24,      0, noList,            Range, noUnit, 23, Preset,  0,     1,      1,  9, 0 },
    { 384, 280, 384, "Toe",             Int,  0,   -24,         24,      0, noList,            Range, noUnit, 23, Preset,  0,     1,      1, 10, 0 },
    { 385, 281, 385, "Key",             Int,  0,     0,         11,      0, keys,              List,  noUnit, 23, Preset,  0,     1,      1, 11, 0 },
    { 386, 282, 386, "Scale",           Int,  0,     0,         17,      0, scales,            List,  noUnit, 23, Preset,  0,     1,      1, 12, 0 },
    { 387, 283, 387, "Interval 1",      Int,  0,   -16,         16,      0, noList,            Range, noUnit, 23, Preset,  0,     1,      1, 13, 0 },
    { 388, 284, 388, "Interval 2",      Int,  0,   -16,         16,      0, noList,            Range, noUnit, 23, Preset,  0,     1,      1, 14, 0 },
    { 389, 285, 389, "Mix 1",           Real, 0,     0,          1,      1, noList,            Range, pct,    23, Preset,  0,   100,   0.01, 15, 0 },
    { 390, 286, 390, "Mix 2",           Real, 0,     0,          1,      1, noList,            Range, pct,    23, Preset,  0,   100,   0.01, 16, 0 },
    { 391, 287, 391, "Pan 1",           Real, 0,    -1,          1,      0, noList,            Range, noUnit, 23, Preset,  0,     1,   0.01, 17, 0 },
    { 392, 288, 392, "Pan 2",           Real, 0,    -1,          1,      0, noList,            Range, noUnit, 23, Preset,  0,     1,   0.01, 18, 0 },
    { 393, 289, 393, "Dry",             Real, 0,     0,          1,      1, noList,            Range, pct,    23, Preset,  0,   100,   0.01, 19, 0 },
    { 394, 290, 394, "Pitchdet",        Int,  0,     0,          1,      0, pitchDetectInputs, List,  noUnit, 23, Preset,  0,     1,      1, 20, 0 },
    { 377, 273, 377, "Button",          Int,  0,    -1,         23,     -1, buttonAssigns,     List,  noUnit, 23, Preset,  0,     1,      1, 23, 0 },
} };
// clang-format on

constexpr int32_t largestId = 397;

// Row index by id, -1 where no row has the id.
struct IdIndex
{
    // One entry for each id from 0 to largestId, hence the + 1: id 397 needs an array of 398. The
    // entries are signed so that -1 can mark an id without a row, and 16 bits are ample for row
    // numbers in the hundreds. The table isn't sorted by id, so a row number can't be taken from
    // the id: id 263 is row 13, between ids 12 and 13.
    std::array<int16_t, largestId + 1> rowOfId{};

    // Fills the index in two passes, first marking all ids as absent and then entering the rows.
    // It reads catalogue, which is why the table is defined above it in the same source file.
    IdIndex()
    {
        // The braces on the member leave zeros, and zero is a valid row number, that of "Bypass".
        // Without this fill, an id that no row uses, such as 52, would be found as "Bypass". It
        // has to run before the loop, since afterwards it would wipe the entries.
        rowOfId.fill(-1);
        // Walks the table in row order and writes each row number under the id of that row. The
        // write has no bounds check, so ids must lie between 0 and largestId; a row with a higher
        // id needs largestId raised along with it. Ids must also be unique: with a duplicate the
        // later row would replace the earlier one, which lookups could then no longer reach.
        for (size_t i = 0; i < catalogue.size(); ++i)
            rowOfId[size_t(catalogue[i].id)] = int16_t(i);
    }
};

// Gives access to the single index and puts off building it until the first lookup. Callers go
// through this function instead of a global object, so the index can't be read before its
// constructor has run.
const IdIndex& idIndex()
{
    // A function-local static is constructed once, on the first pass through this line, and C++11
    // and later make other threads wait while that happens. As the object is const, later calls
    // can read it from several threads without a lock.
    static const IdIndex index;
    return index;
}
} // namespace

// Hands out the whole table for code that walks all parameters, in row order and not by id. It
// returns a reference, so nothing is copied and pointers to rows stay valid for the run. rowCount
// has to match the number of written rows: too small a count doesn't compile, and too large a
// count leaves unwritten elements at the end, whose ids would also enter the index.
const std::array<CatalogueRow, rowCount>& rows()
{
    return catalogue;
}

// Looks up a row by id in constant time, with one read from the index in place of a search. It
// returns null for an id outside the range and for a gap inside it, so callers have to test the
// result. The pointer refers to the table itself: it stays valid for the run, isn't owned by the
// caller and gives no write access.
const CatalogueRow* find(int32_t id)
{
    // Must come before the array access, because std::array doesn't check the index in operator[].
    // The negative test also protects the cast to size_t below, which would turn -1 into a huge
    // index. Testing first has the side effect that an id out of range doesn't cause the index to
    // be built.
    if (id < 0 || id > largestId)
        return nullptr;
    // The first call that gets here builds the index. An id within the range may still have no
    // row, so the value can be -1 and has to be tested before it is used as a position.
    const int16_t row = idIndex().rowOfId[size_t(id)];
    // The sign test separates gaps from rows: id 52 has no row and gives null, while id 263 yields
    // 13 and so the address of the Amp "Button" row. Row 0 is a valid result, so the test has to
    // be for less than zero and not for zero.
    return row < 0 ? nullptr : &catalogue[size_t(row)];
}

// Tells where the value of a parameter is kept, as a slot together with its scope. Both are
// needed, as slot 0 is the Amp "Model" in the preset scope and the Cabinet "Enable" in the global
// one. The result is empty when there is no such place, so callers have to check it before reading
// the slot.
std::optional<ParameterStorage> storage(int32_t id)
{
    // Relies on find() for the range check and for gaps between ids, so any id may be passed in,
    // including a negative one.
    const CatalogueRow* row = find(id);
    // Two different cases end in the same empty result: an unknown id, such as 52, and a known
    // parameter without storage, such as id 0, "Bypass". A caller that has to tell them apart can
    // ask find() first. The null test stands on the left so that the scope isn't read through a
    // null pointer.
    if (row == nullptr || row->scope == ScopeNone)
        return std::nullopt;
    // Copies the two columns out of the row, so the result doesn't depend on the table. For id 14
    // this gives slot 0 with the global scope, and for id 263 slot 220 with the preset scope.
    return ParameterStorage{row->slot, row->scope};
}
} // namespace ParameterCatalogue
} // namespace Velorix
