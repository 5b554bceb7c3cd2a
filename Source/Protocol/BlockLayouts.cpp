#include "BlockLayouts.h"

#include "ParameterIds.h"

#include <array>
#include <cstring>
#include <map>

namespace Velorix
{
// Rows are equal when kind, parameter and label text agree. Labels are compared by content,
// because equal texts may sit at different addresses.
bool operator==(const LayoutRow& a, const LayoutRow& b)
{
    // strcmp must not be given a null pointer, so when either label is null the pointers
    // themselves are compared, which is true only if both are null. Empty rows in the table below
    // have such null labels.
    const bool sameLabel =
        (a.label == nullptr || b.label == nullptr) ? a.label == b.label : std::strcmp(a.label, b.label) == 0;
    return a.kind == b.kind && a.paramId == b.paramId && sameLabel;
}

namespace
{
// Pairs a block type with its short name. blockShortName searches by block, so the entries may
// stand in any order, but with a duplicate block the earlier entry would win.
struct ShortName
{
    int32_t block;
    // Points to a string literal, which lives as long as the program, so the pointer can be handed
    // to callers without a copy.
    const char* name;
};

// clang-format off
constexpr ShortName shortNames[] = {
    { AmpBlock,           "Amp"   },
    { CabinetBlock,       "Cab"   },
    { BoostBlock,         "Bst"   },
    { DelayBlock,         "Echo"  },
    { ReverbBlock,        "Rev"   },
    { ChorusBlock,        "Cho"   },
    { FlangerBlock,       "Fla"   },
    { PhaserBlock,        "Pha"   },
    { TremoloBlock,       "Trem"  },
    { GateBlock,          "Gate"  },
    { CompressorBlock,    "Comp"  },
    { LoopBlock,          "Loop"  },
    { WahBlock,           "Wah"   },
    { VolumeBlock,        "Vol"   },
    { GraphicEQBlock,     "GEQ"   },
    { PreEQBlock,         "PreEQ" },
    { ParametricEQ1Block, "PEQ 1" },
    { ParametricEQ2Block, "PEQ 2" },
    { ParametricEQ3Block, "PEQ 3" },
    { PitchShifterBlock,  "Psh"   },
};
// clang-format on

// One row of a layout, with the block and the group (counted from 1) it
// belongs to; the rows of a group follow each other in display order.
struct LayoutEntry
{
    // The map key under which buildLayouts files the row. The numbers need not be consecutive: the
    // table goes from 19 to 23, so 20, 21 and 22 get no layout at all.
    int32_t block;
    // Must be at least 1, because buildLayouts subtracts 1 to get an index; a 0 would turn into a
    // huge one. A number left out within a block would leave an empty group in its layout, so
    // renumber the later groups when removing one.
    int32_t group;
    // The inner braces in the table give kind, parameter and label by position, so they must
    // follow the order LayoutRow expects.
    LayoutRow row;
};

constexpr int32_t Empty = LayoutEmpty;
constexpr int32_t Knob = LayoutKnob;
constexpr int32_t Menu = LayoutMenu;
constexpr int32_t Tempo = LayoutTempoMenu;
constexpr int32_t IntMenu = LayoutIntMenu;
// The parameter id of an empty place.
constexpr int32_t noParameter = 0;

using namespace ParameterId;

// clang-format off
constexpr LayoutEntry layoutTable[] = {
//  block              group  { kind     parameter                label }
    { AmpBlock,            1, { Menu,    ampEnable,               "Enable" } },
    { AmpBlock,            2, { Menu,    ampModel,                "Model" } },
    { AmpBlock,            2, { Menu,    ampPowerAmp,             "PowerAmp" } },
    { AmpBlock,            3, { Knob,    ampGain,                 "Gain" } },
    { AmpBlock,            3, { Knob,    ampMaster,               "Master" } },
    { AmpBlock,            3, { Knob,    ampBass,                 "Bass" } },
    { AmpBlock,            3, { Knob,    ampMids,                 "Mids" } },
    { AmpBlock,            3, { Knob,    ampTreble,               "Treble" } },
    { AmpBlock,            3, { Knob,    ampPresence,             "Presence" } },
    { AmpBlock,            4, { Knob,    ampLevel,                "Level" } },
    { AmpBlock,            4, { Knob,    ampDamping,              "Damping" } },

    { CabinetBlock,        1, { Menu,    cabinetEnable,           "Enable" } },
    { CabinetBlock,        2, { Menu,    cabinetChoice,           "Cabinet" } },
    { CabinetBlock,        3, { Knob,    cabinetLevel,            "Level" } },
    { CabinetBlock,        3, { Knob,    cabinetBottom,           "Bottom" } },
    { CabinetBlock,        3, { Knob,    cabinetAir,              "Air" } },
    { CabinetBlock,        3, { Knob,    cabinetRolloff,          "Rolloff" } },
    { CabinetBlock,        3, { Knob,    cabinetPeakQ,            "Peak Q" } },

    { BoostBlock,          1, { Menu,    boostEnable,             "Enable" } },
    { BoostBlock,          2, { Menu,    boostMode,               "Type" } },
    { BoostBlock,          3, { Knob,    boostDrive,              "Drive" } },
    { BoostBlock,          3, { Knob,    boostTone,               "Tone" } },
    { BoostBlock,          3, { Knob,    boostLevel,              "Level" } },

    { DelayBlock,          1, { Menu,    echoEnable,              "Enable" } },
    { DelayBlock,          2, { Menu,    echoType,                "Type" } },
    { DelayBlock,          2, { Menu,    echoConfig,              "Config" } },
    { DelayBlock,          3, { Knob,    echoLevel,               "Level" } },
    { DelayBlock,          3, { Knob,    echoDryLevel,            "Dry Level" } },
    { DelayBlock,          3, { Knob,    echoWidth,               "Width" } },
    { DelayBlock,          3, { Knob,    echoLowCut,              "Low Cut" } },
    { DelayBlock,          3, { Knob,    echoHighCut,             "High Cut" } },
    { DelayBlock,          3, { Knob,    echoBpm,                 "BPM" } },
    { DelayBlock,          4, { Knob,    echoMix1,                "Mix 1" } },
    { DelayBlock,          4, { Knob,    echoPan1,                "Pan 1" } },
    { DelayBlock,          4, { Knob,    echoTime1,               "Time 1" } },
    { DelayBlock,          4, { Knob,    echoFeedback1,           "Feedbk 1" } },
    { DelayBlock,          4, { Tempo,   echoTempo1,              "Tempo 1" } },
    { DelayBlock,          5, { Knob,    echoMix2,                "Mix 2" } },
    { DelayBlock,          5, { Knob,    echoPan2,                "Pan 2" } },
    { DelayBlock,          5, { Knob,    echoTime2,               "Time 2" } },
    { DelayBlock,          5, { Knob,    echoFeedback2,           "Feedbk 2" } },
    { DelayBlock,          5, { Tempo,   echoTempo2,              "Tempo 2" } },
    { DelayBlock,          6, { Knob,    echoMix3,                "Mix 3" } },
    { DelayBlock,          6, { Knob,    echoPan3,                "Pan 3" } },
    { DelayBlock,          6, { Knob,    echoTime3,               "Time 3" } },
    { DelayBlock,          6, { Knob,    echoFeedback3,           "Feedbk 3" } },
    { DelayBlock,          6, { Tempo,   echoTempo3,              "Tempo 3" } },
    { DelayBlock,          7, { Knob,    echoMix4,                "Mix 4" } },
    { DelayBlock,          7, { Knob,    echoPan4,                "Pan 4" } },
    { DelayBlock,          7, { Knob,    echoTime4,               "Time 4" } },
    { DelayBlock,          7, { Knob,    echoFeedback4,           "Feedbk 4" } },
    { DelayBlock,          7, { Tempo,   echoTempo4,              "Tempo 4" } },
    { DelayBlock,          8, { Menu,    echoBuckets,             "Buckets" } },
    { DelayBlock,          8, { Menu,    echoPingPong,            "Ping Pong" } },
    { DelayBlock,          9, { Menu,    echoTails,               "Tails" } },
    { DelayBlock,          9, { Menu,    echoSpillover,           "Spillover" } },
    { DelayBlock,         10, { Knob,    echoFlutter,             "Flutter" } },
    { DelayBlock,         10, { Knob,    echoFlutterSpeed,        "Flut. Spd" } },
    { DelayBlock,         10, { Knob,    echoDiffusion,           "Diffusion" } },
    { DelayBlock,         10, { Knob,    echoDrive,               "Drive" } },
    { DelayBlock,         10, { Knob,    echoBits,                "Bits" } },
    { DelayBlock,         11, { Knob,    echoDucking,             "Ducking" } },
    { DelayBlock,         11, { Knob,    echoThreshold,           "Threshold" } },
    { DelayBlock,         11, { Knob,    echoRelease,             "Release" } },

    { ReverbBlock,         1, { Menu,    reverbEnable,            "Enable" } },
    { ReverbBlock,         2, { Menu,    reverbType,              "Type" } },
    { ReverbBlock,         3, { Knob,    reverbLevel,             "Level" } },
    { ReverbBlock,         3, { Knob,    reverbDryLevel,          "Dry Level" } },
    { ReverbBlock,         3, { Knob,    reverbWidth,             "Width" } },
    { ReverbBlock,         3, { Knob,    reverbDecay,             "Decay" } },
    { ReverbBlock,         3, { Knob,    reverbLfDamp,            "LF Damp" } },
    { ReverbBlock,         3, { Knob,    reverbHfDamp,            "HF Damp" } },
    { ReverbBlock,         4, { Knob,    reverbPreDelay,          "PreDelay" } },
    { ReverbBlock,         4, { Knob,    reverbDiffusion,         "Diffusion" } },
    { ReverbBlock,         5, { Knob,    reverbDucking,           "Ducking" } },
    { ReverbBlock,         5, { Knob,    reverbThreshold,         "Threshold" } },
    { ReverbBlock,         5, { Knob,    reverbRelease,           "Release" } },
    { ReverbBlock,         6, { Menu,    reverbSpillover,         "Spillover" } },

    { ChorusBlock,         1, { Menu,    chorusEnable,            "Enable" } },
    { ChorusBlock,         2, { Knob,    chorusLevel,             "Level" } },
    { ChorusBlock,         2, { Knob,    chorusMix,               "Mix" } },
    { ChorusBlock,         2, { Knob,    chorusWidth,             "Width" } },
    { ChorusBlock,         2, { Knob,    chorusSpeed,             "Speed" } },
    { ChorusBlock,         2, { Knob,    chorusDepth,             "Depth" } },
    { ChorusBlock,         3, { Knob,    chorusDelay,             "Delay" } },
    { ChorusBlock,         3, { Knob,    chorusWave,              "Wave" } },
    { ChorusBlock,         3, { Knob,    chorusLowCut,            "Low Cut" } },
    { ChorusBlock,         3, { Knob,    chorusHighCut,           "High Cut" } },
    { ChorusBlock,         4, { IntMenu, chorusVoices,            "Voices" } },
    { ChorusBlock,         5, { Knob,    chorusMix1,              "Mix 1" } },
    { ChorusBlock,         5, { Knob,    chorusMix2,              "Mix 2" } },
    { ChorusBlock,         5, { Knob,    chorusMix3,              "Mix 3" } },
    { ChorusBlock,         5, { Knob,    chorusMix4,              "Mix 4" } },
    { ChorusBlock,         6, { Knob,    chorusPan1,              "Pan 1" } },
    { ChorusBlock,         6, { Knob,    chorusPan2,              "Pan 2" } },
    { ChorusBlock,         6, { Knob,    chorusPan3,              "Pan 3" } },
    { ChorusBlock,         6, { Knob,    chorusPan4,              "Pan 4" } },
    { ChorusBlock,         7, { Knob,    chorusPhase1,            "Phase 1" } },
    { ChorusBlock,         7, { Knob,    chorusPhase2,            "Phase 2" } },
    { ChorusBlock,         7, { Knob,    chorusPhase3,            "Phase 3" } },
    { ChorusBlock,         7, { Knob,    chorusPhase4,            "Phase 4" } },

    { FlangerBlock,        1, { Menu,    flangerEnable,           "Enable" } },
    { FlangerBlock,        2, { Menu,    flangerThruZero,         "Thru Zero" } },
    { FlangerBlock,        3, { Knob,    flangerLevel,            "Level" } },
    { FlangerBlock,        3, { Knob,    flangerMix,              "Mix" } },
    { FlangerBlock,        3, { Knob,    flangerWidth,            "Width" } },
    { FlangerBlock,        3, { Knob,    flangerSpeed,            "Speed" } },
    { FlangerBlock,        3, { Knob,    flangerSweep,            "Sweep" } },
    { FlangerBlock,        3, { Knob,    flangerRegen,            "Regen" } },
    { FlangerBlock,        4, { Knob,    flangerDelay,            "Delay" } },
    { FlangerBlock,        4, { Knob,    flangerWave,             "Wave" } },
    { FlangerBlock,        4, { Knob,    flangerPhase,            "Phase" } },
    { FlangerBlock,        4, { Knob,    flangerDuty,             "Duty" } },
    { FlangerBlock,        5, { Menu,    flangerInvertMix,        "Invert Mix" } },
    { FlangerBlock,        5, { Menu,    flangerInvertFeedback,   "Invert Fdbk" } },

    { PhaserBlock,         1, { Menu,    phaserEnable,            "Enable" } },
    { PhaserBlock,         2, { Menu,    phaserStages,            "Stages" } },
    { PhaserBlock,         2, { Menu,    phaserType,              "Type" } },
    { PhaserBlock,         3, { Knob,    phaserLevel,             "Level" } },
    { PhaserBlock,         3, { Knob,    phaserDepth,             "Depth" } },
    { PhaserBlock,         3, { Knob,    phaserWidth,             "Width" } },
    { PhaserBlock,         3, { Knob,    phaserSpeed,             "Speed" } },
    { PhaserBlock,         3, { Knob,    phaserSweep,             "Sweep" } },
    { PhaserBlock,         3, { Knob,    phaserRegen,             "Regen" } },
    { PhaserBlock,         4, { Knob,    phaserWave,              "Wave" } },
    { PhaserBlock,         4, { Knob,    phaserDuty,              "Duty" } },
    { PhaserBlock,         4, { Knob,    phaserPhase,             "Phase" } },
    { PhaserBlock,         4, { Knob,    phaserBaseFrequency,     "Base Freq" } },

    { TremoloBlock,        1, { Menu,    tremoloEnable,           "Enable" } },
    { TremoloBlock,        2, { Knob,    tremoloLevel,            "Level" } },
    { TremoloBlock,        2, { Knob,    tremoloDepth,            "Depth" } },
    { TremoloBlock,        2, { Knob,    tremoloWidth,            "Width" } },
    { TremoloBlock,        2, { Knob,    tremoloSpeed,            "Speed" } },
    { TremoloBlock,        2, { Knob,    tremoloTaper,            "Taper" } },
    { TremoloBlock,        3, { Knob,    tremoloWave,             "Wave" } },
    { TremoloBlock,        3, { Knob,    tremoloPhase,            "Phase" } },
    { TremoloBlock,        3, { Knob,    tremoloDuty,             "Duty" } },

    { GateBlock,           1, { Menu,    gateEnable,              "Enable" } },
    { GateBlock,           2, { Knob,    gateThreshold,           "Threshold" } },
    { GateBlock,           2, { Knob,    gateRatio,               "Ratio" } },
    { GateBlock,           2, { Knob,    gateAttack,              "Attack" } },
    { GateBlock,           2, { Knob,    gateRelease,             "Release" } },
    { GateBlock,           3, { Menu,    gateSetting,             "Setting" } },
    { GateBlock,           4, { Knob,    gateGlobalThreshold,     "Global Threshold" } },
    { GateBlock,           4, { Knob,    gateGlobalRatio,         "Global Ratio" } },
    { GateBlock,           4, { Knob,    gateGlobalAttack,        "Global Attack" } },
    { GateBlock,           4, { Knob,    gateGlobalRelease,       "Global Release" } },

    { CompressorBlock,     1, { Menu,    compressorEnable,        "Enable" } },
    { CompressorBlock,     2, { Menu,    compressorMode,          "Mode" } },
    { CompressorBlock,     3, { Knob,    compressorThreshold,     "Threshold" } },
    { CompressorBlock,     3, { Knob,    compressorRatio,         "Ratio" } },
    { CompressorBlock,     3, { Knob,    compressorLevel,         "Level" } },
    { CompressorBlock,     3, { Knob,    compressorAttack,        "Attack" } },
    { CompressorBlock,     3, { Knob,    compressorRelease,       "Release" } },
    { CompressorBlock,     3, { Knob,    compressorKnee,          "Knee" } },
    { CompressorBlock,     4, { Menu,    compressorMakeup,        "Makeup" } },
    { CompressorBlock,     4, { Menu,    compressorDetector,      "Detector" } },

    { LoopBlock,           1, { Menu,    loopEnable,              "Enable" } },
    { LoopBlock,           1, { Menu,    loopMode,                "Mode" } },
    { LoopBlock,           2, { Menu,    loopMix,                 "Mix" } },
    { LoopBlock,           2, { Knob,    loopSendLevel,           "Send Lvl" } },
    { LoopBlock,           2, { Knob,    loopReturnLevel,         "Return Lvl" } },
    { LoopBlock,           3, { Menu,    loopAssignA,             "Param A" } },
    { LoopBlock,           3, { Knob,    loopMinA,                "Min A" } },
    { LoopBlock,           3, { Knob,    loopMaxA,                "Max A" } },
    { LoopBlock,           4, { Menu,    loopAssignB,             "Param B" } },
    { LoopBlock,           4, { Knob,    loopMinB,                "Min B" } },
    { LoopBlock,           4, { Knob,    loopMaxB,                "Max B" } },

    { WahBlock,            1, { Menu,    wahEnable,               "Enable" } },
    { WahBlock,            2, { Menu,    wahMode,                 "Mode" } },
    { WahBlock,            2, { Menu,    wahType,                 "Type" } },
    { WahBlock,            3, { Knob,    wahPedal,                "Pedal" } },
    { WahBlock,            3, { Knob,    wahTaper,                "Taper" } },
    { WahBlock,            3, { Knob,    wahFrequencyMin,         "Freq Min" } },
    { WahBlock,            3, { Knob,    wahFrequencyMax,         "Freq Max" } },
    { WahBlock,            3, { Knob,    wahQ,                    "Q" } },
    { WahBlock,            3, { Knob,    wahLevel,                "Level" } },
    { WahBlock,            4, { Knob,    wahTSense,               "T.Sense" } },
    { WahBlock,            4, { Knob,    wahTAttack,              "T.Attack" } },
    { WahBlock,            4, { Knob,    wahTRelease,             "T.Release" } },
    { WahBlock,            5, { Knob,    wahLfoFrequency,         "LFO Freq" } },
    { WahBlock,            5, { Knob,    wahLfoWave,              "LFO Wave" } },
    { WahBlock,            5, { Knob,    wahLfoDuty,              "LFO Duty" } },
    { WahBlock,            6, { Menu,    wahAutoOff,              "Auto Off" } },
    { WahBlock,            6, { Knob,    wahThreshold,            "Threshold" } },
    { WahBlock,            6, { Knob,    wahTimer,                "Timer" } },

    { VolumeBlock,         1, { Menu,    volumeEnable,            "Enable" } },
    { VolumeBlock,         2, { Menu,    volumeMode,              "Mode" } },
    { VolumeBlock,         2, { Menu,    volumeEnvelopeSource,    "Env.Src" } },
    { VolumeBlock,         3, { Knob,    volumePedal,             "Pedal" } },
    { VolumeBlock,         3, { Knob,    volumeTaper,             "Taper" } },
    { VolumeBlock,         3, { Empty,   noParameter,             nullptr } },
    { VolumeBlock,         3, { Knob,    volumeSense,             "Sense" } },
    { VolumeBlock,         3, { Knob,    volumeAttack,            "Attack" } },

    { GraphicEQBlock,      1, { Menu,    graphicEQEnable,         "Enable" } },
    { GraphicEQBlock,      2, { Knob,    graphicEQ80Hz,           "80" } },
    { GraphicEQBlock,      2, { Knob,    graphicEQ160Hz,          "160" } },
    { GraphicEQBlock,      2, { Knob,    graphicEQ320Hz,          "320" } },
    { GraphicEQBlock,      2, { Knob,    graphicEQ640Hz,          "640" } },
    { GraphicEQBlock,      2, { Empty,   noParameter,             nullptr } },
    { GraphicEQBlock,      2, { Knob,    graphicEQLevel,          "Level" } },
    { GraphicEQBlock,      3, { Knob,    graphicEQ1200Hz,         "1.2k" } },
    { GraphicEQBlock,      3, { Knob,    graphicEQ2600Hz,         "2.6k" } },
    { GraphicEQBlock,      3, { Knob,    graphicEQ5100Hz,         "5.1k" } },

    { PreEQBlock,          1, { Menu,    preEQEnable,             "Enable" } },
    { PreEQBlock,          2, { Menu,    preEQType,               "Type" } },
    { PreEQBlock,          3, { Knob,    preEQLevel,              "Level" } },
    { PreEQBlock,          3, { Knob,    preEQFrequency,          "Freq" } },
    { PreEQBlock,          3, { Knob,    preEQQ,                  "Q" } },
    { PreEQBlock,          3, { Knob,    preEQLowCut,             "LowCut" } },

    { ParametricEQ1Block,  1, { Menu,    parametricEQ1Enable,     "Enable" } },
    { ParametricEQ1Block,  2, { Menu,    parametricEQ1Type,       "Type" } },
    { ParametricEQ1Block,  3, { Knob,    parametricEQ1Level,      "Level" } },
    { ParametricEQ1Block,  3, { Knob,    parametricEQ1Frequency,  "Freq" } },
    { ParametricEQ1Block,  3, { Knob,    parametricEQ1Q,          "Q" } },

    { ParametricEQ2Block,  1, { Menu,    parametricEQ2Enable,     "Enable" } },
    { ParametricEQ2Block,  2, { Menu,    parametricEQ2Type,       "Type" } },
    { ParametricEQ2Block,  3, { Knob,    parametricEQ2Level,      "Level" } },
    { ParametricEQ2Block,  3, { Knob,    parametricEQ2Frequency,  "Freq" } },
    { ParametricEQ2Block,  3, { Knob,    parametricEQ2Q,          "Q" } },

    { ParametricEQ3Block,  1, { Menu,    parametricEQ3Enable,     "Enable" } },
    { ParametricEQ3Block,  2, { Menu,    parametricEQ3Type,       "Type" } },
    { ParametricEQ3Block,  3, { Knob,    parametricEQ3Level,      "Level" } },
    { ParametricEQ3Block,  3, { Knob,    parametricEQ3Frequency,  "Freq" } },
    { ParametricEQ3Block,  3, { Knob,    parametricEQ3Q,          "Q" } },

    { PitchShifterBlock,   1, { Menu,    pitchShifterEnable,      "Enable" } },
    { PitchShifterBlock,   2, { Menu,    pitchShifterMode,        "Mode" } },
    { PitchShifterBlock,   2, { Menu,    pitchShifterPitchDetect, "Pitch Detect" } },
    { PitchShifterBlock,   3, { Knob,    pitchShifterLevel,       "Level" } },
    { PitchShifterBlock,   3, { Knob,    pitchShifterDry,         "DryMix" } },
    { PitchShifterBlock,   3, { Knob,    pitchShifterHeel,        "Heel" } },
    { PitchShifterBlock,   3, { Knob,    pitchShifterToe,         "Toe" } },
    { PitchShifterBlock,   4, { Menu,    pitchShifterKey,         "Key" } },
    { PitchShifterBlock,   4, { Menu,    pitchShifterScale,       "Scale" } },
    { PitchShifterBlock,   5, { Knob,    pitchShifterInterval1,   "Interval 1" } },
    { PitchShifterBlock,   5, { Knob,    pitchShifterMix1,        "Mix 1" } },
    { PitchShifterBlock,   5, { Knob,    pitchShifterPan1,        "Pan 1" } },
    { PitchShifterBlock,   6, { Knob,    pitchShifterInterval2,   "Interval 2" } },
    { PitchShifterBlock,   6, { Knob,    pitchShifterMix2,        "Mix 2" } },
    { PitchShifterBlock,   6, { Knob,    pitchShifterPan2,        "Pan 2" } },
    { PitchShifterBlock,   7, { Knob,    pitchShifterTune1,       "Tune 1" } },
    { PitchShifterBlock,   7, { Menu,    pitchShifterShift1,      "Shift 1" } },
    { PitchShifterBlock,   8, { Knob,    pitchShifterTune2,       "Tune 2" } },
    { PitchShifterBlock,   8, { Menu,    pitchShifterShift2,      "Shift 2" } },
};
// clang-format on

std::map<int32_t, BlockLayout> buildLayouts()
{
    // A std::map keeps its keys sorted, which gives blockTypesWithLayout its ascending order
    // whatever the order of blocks in the table.
    std::map<int32_t, BlockLayout> layouts;
    // Rows are taken in table order, and that becomes their order within a group. Moving a row
    // inside its group therefore changes the layout, while moving a whole group does not, since
    // its number decides its place.
    for (const LayoutEntry& entry : layoutTable)
    {
        // The first row of a block creates its empty layout here and later rows find the same one,
        // so a block is in the map only if it has at least one row.
        auto& groups = layouts[entry.block].groups;
        // The vector grows to the highest group number met so far and does not shrink. For block
        // 1, "Enable" grows it from 0 to 1 and "Model" from 1 to 2, while "PowerAmp", also in
        // group 2, leaves it alone. Without the size test, a row of a lower group would cut off
        // the later groups.
        if (groups.size() < size_t(entry.group))
            groups.resize(size_t(entry.group));
        // Groups count from 1 and the vector from 0, so "PowerAmp" of group 2 is appended to
        // groups[1], behind "Model". The resize above makes sure that this index exists.
        groups[size_t(entry.group - 1)].push_back(entry.row);
    }
    return layouts;
}

// The one way to reach the built map. Because the map is made inside the function, it is ready
// even when the first call comes from the initialisation of another static object.
const std::map<int32_t, BlockLayout>& layouts()
{
    // C++ runs this initialiser once, even if several threads make the first call together. The
    // map is const from then on, so it can be read without a lock.
    static const std::map<int32_t, BlockLayout> built = buildLayouts();
    // The result has to stay a reference: with a copy, the pointers that blockLayout returns would
    // point into a temporary.
    return built;
}
} // namespace

// Returns null for a block without an entry, so callers must test the result before using it as
// text.
const char* blockShortName(int32_t block)
{
    for (const ShortName& entry : shortNames)
        if (entry.block == block)
            return entry.name;
    return nullptr;
}

// The returned pointer leads into the shared map. It stays valid until the program's static
// objects are destroyed, and the caller must not delete it.
const BlockLayout* blockLayout(int32_t block)
{
    // find leaves the map unchanged for an unknown number, where the map's operator[] would add an
    // empty layout and could not be used on a const map.
    const auto found = layouts().find(block);
    // Block 23 yields its layout of eight groups, block 20 yields null.
    return found == layouts().end() ? nullptr : &found->second;
}

// The list is derived from the map, so a block added to layoutTable shows up here without a
// further change.
const std::vector<int32_t>& blockTypesWithLayout()
{
    // Built once and kept, so the returned reference stays valid between calls. The initialiser
    // calls layouts(), which builds the map first if nothing has asked for it yet.
    static const std::vector<int32_t> types = []
    {
        std::vector<int32_t> result;
        // Only the key is used. The map runs through its keys in ascending order, which gives 1 to
        // 19 and then 23 for the present table.
        for (const auto& [block, layout] : layouts())
            result.push_back(block);
        return result;
    }();
    return types;
}
} // namespace Velorix
