#pragma once

#include <cstdint>

// Every parameter of the catalogue by name, so that tables and pages say
// which parameter they mean: one row per catalogue row, in catalogue order,
// giving the name, the parameter id, the block and the catalogue's own name
// of the parameter. The block and catalogue name only serve the check that
// ties each name to its catalogue row (ParameterIdsTest), so that a wrong
// or renumbered id cannot go unnoticed.
//
// X(name, id, block, catalogue name)
// clang-format off
#define VELORIX_PARAMETER_IDS(X) \
    /* name                      id  block               catalogue name */   \
    X(bypass,                     0, NoBlock,            "Bypass")           \
    X(ampModel,                   1, AmpBlock,           "Model")            \
    X(ampEnable,                  2, AmpBlock,           "Enable")           \
    X(ampGain,                    3, AmpBlock,           "Gain")             \
    X(ampBass,                    4, AmpBlock,           "Bass")             \
    X(ampMids,                    5, AmpBlock,           "Mids")             \
    X(ampTreble,                  6, AmpBlock,           "Treble")           \
    X(ampPresence,                7, AmpBlock,           "Presence")         \
    X(ampMaster,                  8, AmpBlock,           "Master")           \
    X(ampLevel,                   9, AmpBlock,           "Level")            \
    X(ampDamping,                10, AmpBlock,           "Damping")          \
    X(ampSag,                    11, AmpBlock,           "Sag")              \
    X(ampPowerAmp,               12, AmpBlock,           "PowerAmp")         \
    X(ampButton,                263, AmpBlock,           "Button")           \
    X(cabinetChoice,             13, CabinetBlock,       "Cabinet")          \
    X(cabinetEnable,             14, CabinetBlock,       "Enable")           \
    X(cabinetRolloff,            15, CabinetBlock,       "Rolloff")          \
    X(cabinetPeakQ,              16, CabinetBlock,       "Peak Q")           \
    X(cabinetBottom,             17, CabinetBlock,       "Bottom")           \
    X(cabinetAir,                18, CabinetBlock,       "Air")              \
    X(cabinetLevel,              19, CabinetBlock,       "Level")            \
    X(boostEnable,               20, BoostBlock,         "Enable")           \
    X(boostMode,                 21, BoostBlock,         "Mode")             \
    X(boostInsert,               22, BoostBlock,         "Insert")           \
    X(boostDrive,                23, BoostBlock,         "Drive")            \
    X(boostTone,                 24, BoostBlock,         "Tone")             \
    X(boostLevel,                25, BoostBlock,         "Level")            \
    X(boostButton,              264, BoostBlock,         "Button")           \
    X(echoEnable,                35, DelayBlock,         "Enable")           \
    X(echoInsert,                37, DelayBlock,         "Insert")           \
    X(echoType,                  36, DelayBlock,         "Type")             \
    X(echoConfig,               191, DelayBlock,         "Config")           \
    X(echoLevel,                 38, DelayBlock,         "Level")            \
    X(echoWidth,                 44, DelayBlock,         "Width")            \
    X(echoDryLevel,              48, DelayBlock,         "Dry Lvl")          \
    X(echoTempo1,               355, DelayBlock,         "1 Tempo")          \
    X(echoTime1,                 39, DelayBlock,         "1 Time")           \
    X(echoFeedback1,             40, DelayBlock,         "1 Fdbk")           \
    X(echoMix1,                 194, DelayBlock,         "1 Mix")            \
    X(echoPan1,                 176, DelayBlock,         "1 Pan")            \
    X(echoLowCut,               190, DelayBlock,         "Lowcut")           \
    X(echoHighCut,              189, DelayBlock,         "Highcut")          \
    X(echoFlutter,               45, DelayBlock,         "Flutter")          \
    X(echoFlutterSpeed,          46, DelayBlock,         "FltrSpd")          \
    X(echoDiffusion,            193, DelayBlock,         "Diffusn")          \
    X(echoDrive,                 47, DelayBlock,         "Drive")            \
    X(echoBits,                 192, DelayBlock,         "Bits")             \
    X(echoTempo2,               356, DelayBlock,         "2 Tempo")          \
    X(echoTime2,                179, DelayBlock,         "2 Time")           \
    X(echoFeedback2,            180, DelayBlock,         "2 Fdbk")           \
    X(echoMix2,                 177, DelayBlock,         "2 Mix")            \
    X(echoPan2,                 178, DelayBlock,         "2 Pan")            \
    X(echoTempo3,               357, DelayBlock,         "3 Tempo")          \
    X(echoTime3,                183, DelayBlock,         "3 Time")           \
    X(echoFeedback3,            184, DelayBlock,         "3 Fdbk")           \
    X(echoMix3,                 181, DelayBlock,         "3 Mix")            \
    X(echoPan3,                 182, DelayBlock,         "3 Pan")            \
    X(echoTempo4,               358, DelayBlock,         "4 Tempo")          \
    X(echoTime4,                187, DelayBlock,         "4 Time")           \
    X(echoFeedback4,            188, DelayBlock,         "4 Fdbk")           \
    X(echoMix4,                 185, DelayBlock,         "4 Mix")            \
    X(echoPan4,                 186, DelayBlock,         "4 Pan")            \
    X(echoBuckets,              195, DelayBlock,         "Buckets")          \
    X(echoDucking,               49, DelayBlock,         "Ducking")          \
    X(echoThreshold,             50, DelayBlock,         "Thrshld")          \
    X(echoRelease,               51, DelayBlock,         "Release")          \
    X(echoPingPong,              41, DelayBlock,         "PngPong")          \
    X(echoTails,                 42, DelayBlock,         "Tails")            \
    X(echoSpillover,             43, DelayBlock,         "SpilOvr")          \
    X(echoBpm,                  359, DelayBlock,         "BPM")              \
    X(echoButton,               265, DelayBlock,         "Button")           \
    X(reverbEnable,              53, ReverbBlock,        "Enable")           \
    X(reverbType,                54, ReverbBlock,        "Type")             \
    X(reverbLevel,               55, ReverbBlock,        "Level")            \
    X(reverbDecay,               56, ReverbBlock,        "Decay")            \
    X(reverbLfDamp,              57, ReverbBlock,        "LF Damp")          \
    X(reverbHfDamp,              58, ReverbBlock,        "HF Damp")          \
    X(reverbDiffusion,           59, ReverbBlock,        "Diffusn")          \
    X(reverbWidth,               60, ReverbBlock,        "Width")            \
    X(reverbPreDelay,            61, ReverbBlock,        "Predelay")         \
    X(reverbSpillover,           62, ReverbBlock,        "SpilOvr")          \
    X(reverbDryLevel,            63, ReverbBlock,        "Dry Lvl")          \
    X(reverbDucking,             64, ReverbBlock,        "Ducking")          \
    X(reverbThreshold,           65, ReverbBlock,        "Thrshld")          \
    X(reverbRelease,             66, ReverbBlock,        "Release")          \
    X(reverbButton,             266, ReverbBlock,        "Button")           \
    X(chorusEnable,             204, ChorusBlock,        "Enable")           \
    X(chorusInsert,             200, ChorusBlock,        "Insert")           \
    X(chorusLevel,              205, ChorusBlock,        "Level")            \
    X(chorusMix,                206, ChorusBlock,        "Mix")              \
    X(chorusWidth,              207, ChorusBlock,        "Width")            \
    X(chorusSpeed,              208, ChorusBlock,        "Speed")            \
    X(chorusDepth,              209, ChorusBlock,        "Depth")            \
    X(chorusDelay,              210, ChorusBlock,        "Delay")            \
    X(chorusLowCut,             211, ChorusBlock,        "Lowcut")           \
    X(chorusHighCut,            212, ChorusBlock,        "Highcut")          \
    X(chorusWave,               213, ChorusBlock,        "Wave")             \
    X(chorusVoices,             214, ChorusBlock,        "Voices")           \
    X(chorusMix1,               215, ChorusBlock,        "Mix 1")            \
    X(chorusPan1,               216, ChorusBlock,        "Pan 1")            \
    X(chorusPhase1,             217, ChorusBlock,        "Phase 1")          \
    X(chorusMix2,               218, ChorusBlock,        "Mix 2")            \
    X(chorusPan2,               219, ChorusBlock,        "Pan 2")            \
    X(chorusPhase2,             220, ChorusBlock,        "Phase 2")          \
    X(chorusMix3,               221, ChorusBlock,        "Mix 3")            \
    X(chorusPan3,               222, ChorusBlock,        "Pan 3")            \
    X(chorusPhase3,             223, ChorusBlock,        "Phase 3")          \
    X(chorusMix4,               224, ChorusBlock,        "Mix 4")            \
    X(chorusPan4,               225, ChorusBlock,        "Pan 4")            \
    X(chorusPhase4,             226, ChorusBlock,        "Phase 4")          \
    X(chorusButton,             267, ChorusBlock,        "Button")           \
    X(flangerEnable,            227, FlangerBlock,       "Enable")           \
    X(flangerInsert,            201, FlangerBlock,       "Insert")           \
    X(flangerLevel,             228, FlangerBlock,       "Level")            \
    X(flangerMix,               229, FlangerBlock,       "Mix")              \
    X(flangerWidth,             230, FlangerBlock,       "Width")            \
    X(flangerDelay,             231, FlangerBlock,       "Delay")            \
    X(flangerSpeed,             232, FlangerBlock,       "Speed")            \
    X(flangerSweep,             233, FlangerBlock,       "Sweep")            \
    X(flangerRegen,             234, FlangerBlock,       "Regen")            \
    X(flangerWave,              235, FlangerBlock,       "Wave")             \
    X(flangerPhase,             236, FlangerBlock,       "Phase")            \
    X(flangerDuty,              237, FlangerBlock,       "Duty")             \
    X(flangerThruZero,          238, FlangerBlock,       "ThruZero")         \
    X(flangerInvertFeedback,    239, FlangerBlock,       "Invt FB")          \
    X(flangerInvertMix,         240, FlangerBlock,       "Invrt Mx")         \
    X(flangerButton,            268, FlangerBlock,       "Button")           \
    X(phaserEnable,             241, PhaserBlock,        "Enable")           \
    X(phaserInsert,             202, PhaserBlock,        "Insert")           \
    X(phaserLevel,              242, PhaserBlock,        "Level")            \
    X(phaserDepth,              243, PhaserBlock,        "Depth")            \
    X(phaserWidth,              244, PhaserBlock,        "Width")            \
    X(phaserSpeed,              245, PhaserBlock,        "Speed")            \
    X(phaserSweep,              246, PhaserBlock,        "Sweep")            \
    X(phaserRegen,              247, PhaserBlock,        "Regen")            \
    X(phaserWave,               248, PhaserBlock,        "Wave")             \
    X(phaserDuty,               249, PhaserBlock,        "Duty")             \
    X(phaserPhase,              250, PhaserBlock,        "Phase")            \
    X(phaserStages,             251, PhaserBlock,        "Stages")           \
    X(phaserBaseFrequency,      252, PhaserBlock,        "Base Frq")         \
    X(phaserType,               253, PhaserBlock,        "Type")             \
    X(phaserButton,             270, PhaserBlock,        "Button")           \
    X(tremoloEnable,            254, TremoloBlock,       "Enable")           \
    X(tremoloInsert,            199, TremoloBlock,       "Insert")           \
    X(tremoloLevel,             255, TremoloBlock,       "Level")            \
    X(tremoloDepth,             257, TremoloBlock,       "Depth")            \
    X(tremoloWidth,             261, TremoloBlock,       "Width")            \
    X(tremoloSpeed,             256, TremoloBlock,       "Speed")            \
    X(tremoloWave,              258, TremoloBlock,       "Wave")             \
    X(tremoloDuty,              259, TremoloBlock,       "Duty")             \
    X(tremoloPhase,             260, TremoloBlock,       "Phase")            \
    X(tremoloTaper,             262, TremoloBlock,       "Taper")            \
    X(tremoloButton,            269, TremoloBlock,       "Button")           \
    X(gateEnable,                67, GateBlock,          "Gate")             \
    X(gateThreshold,            369, GateBlock,          "Gate Thresh")      \
    X(gateRatio,                372, GateBlock,          "Gate Ratio")       \
    X(gateAttack,               370, GateBlock,          "Gate Attack")      \
    X(gateRelease,              371, GateBlock,          "Gate Release")     \
    X(gateSetting,              373, GateBlock,          "Gate Setting")     \
    X(gateGlobalThreshold,       68, GateBlock,          "Global Thrsh")     \
    X(gateGlobalRatio,           71, GateBlock,          "Global Ratio")     \
    X(gateGlobalAttack,          69, GateBlock,          "Global Attak")     \
    X(gateGlobalRelease,         70, GateBlock,          "Global Rleas")     \
    X(gateButton,               271, GateBlock,          "Gate Button")      \
    X(compressorEnable,          72, CompressorBlock,    "Enable")           \
    X(compressorInsert,         164, CompressorBlock,    "Insert")           \
    X(compressorMode,           167, CompressorBlock,    "Mode")             \
    X(compressorThreshold,      163, CompressorBlock,    "Thrshld")          \
    X(compressorRatio,           73, CompressorBlock,    "Ratio")            \
    X(compressorLevel,           76, CompressorBlock,    "Level")            \
    X(compressorMakeup,         168, CompressorBlock,    "Makeup")           \
    X(compressorAttack,          74, CompressorBlock,    "Attack")           \
    X(compressorRelease,         75, CompressorBlock,    "Release")          \
    X(compressorDetector,       169, CompressorBlock,    "Detect")           \
    X(compressorKnee,           170, CompressorBlock,    "Knee")             \
    X(compressorButton,         272, CompressorBlock,    "Button")           \
    X(loopEnable,                77, LoopBlock,          "Enable")           \
    X(loopMode,                  78, LoopBlock,          "Mode")             \
    X(loopInsert,               310, LoopBlock,          "Insert")           \
    X(loopMix,                  375, LoopBlock,          "Mix")              \
    X(loopSendLevel,             79, LoopBlock,          "Snd Lvl")          \
    X(loopReturnLevel,           80, LoopBlock,          "Ret Lvl")          \
    X(loopPedalA,                81, LoopBlock,          "Pedal A")          \
    X(loopPedalB,                82, LoopBlock,          "Pedal B")          \
    X(loopAssignA,               83, LoopBlock,          "Param A")          \
    X(loopMinA,                  84, LoopBlock,          "Min A")            \
    X(loopMaxA,                  85, LoopBlock,          "Max A")            \
    X(loopAssignB,               86, LoopBlock,          "Param B")          \
    X(loopMinB,                  87, LoopBlock,          "Min B")            \
    X(loopMaxB,                  88, LoopBlock,          "Max B")            \
    X(loopHeelA,                 89, LoopBlock,          "Heel A")           \
    X(loopToeA,                  90, LoopBlock,          "Toe A")            \
    X(loopHeelB,                 91, LoopBlock,          "Heel B")           \
    X(loopToeB,                  92, LoopBlock,          "Toe B")            \
    X(loopButton,               280, LoopBlock,          "Button")           \
    X(wahEnable,                150, WahBlock,           "Enable")           \
    X(wahMode,                  311, WahBlock,           "Mode")             \
    X(wahPedal,                 151, WahBlock,           "Pedal")            \
    X(wahTaper,                 312, WahBlock,           "Taper")            \
    X(wahFrequencyMin,          152, WahBlock,           "Freq Min")         \
    X(wahFrequencyMax,          153, WahBlock,           "Freq Max")         \
    X(wahType,                  154, WahBlock,           "Type")             \
    X(wahQ,                     155, WahBlock,           "Q")                \
    X(wahLevel,                 156, WahBlock,           "Level")            \
    X(wahAutoOff,               157, WahBlock,           "Auto-Off")         \
    X(wahTimer,                 158, WahBlock,           "Timer")            \
    X(wahThreshold,             159, WahBlock,           "Threshld")         \
    X(wahTSense,                313, WahBlock,           "TSense")           \
    X(wahTAttack,               314, WahBlock,           "TAttack")          \
    X(wahTRelease,              315, WahBlock,           "TRelease")         \
    X(wahLfoFrequency,          316, WahBlock,           "LFO Freq")         \
    X(wahLfoWave,               317, WahBlock,           "LFO Wave")         \
    X(wahLfoDuty,               318, WahBlock,           "LFO Duty")         \
    X(wahButton,                278, WahBlock,           "Button")           \
    X(volumeEnable,             160, VolumeBlock,        "Volume")           \
    X(volumeInsert,             161, VolumeBlock,        "Vol Insrt")        \
    X(volumeMode,               361, VolumeBlock,        "Vol Mode")         \
    X(volumePedal,              162, VolumeBlock,        "Vol Pedal")        \
    X(volumeTaper,              362, VolumeBlock,        "Vol Taper")        \
    X(volumeSense,              363, VolumeBlock,        "Vol Sens")         \
    X(volumeAttack,             364, VolumeBlock,        "Vol Attack")       \
    X(volumeEnvelopeSource,     365, VolumeBlock,        "Vol Env Src")      \
    X(volumeButton,             279, VolumeBlock,        "Volume Buttn")     \
    X(graphicEQEnable,           93, GraphicEQBlock,     "Enable")           \
    X(graphicEQInsert,           94, GraphicEQBlock,     "Insert")           \
    X(graphicEQLevel,            95, GraphicEQBlock,     "Level")            \
    X(graphicEQ80Hz,             96, GraphicEQBlock,     "80Hz")             \
    X(graphicEQ160Hz,            97, GraphicEQBlock,     "160Hz")            \
    X(graphicEQ320Hz,            98, GraphicEQBlock,     "320Hz")            \
    X(graphicEQ640Hz,            99, GraphicEQBlock,     "640Hz")            \
    X(graphicEQ1200Hz,          100, GraphicEQBlock,     "1.2K")             \
    X(graphicEQ2600Hz,          101, GraphicEQBlock,     "2.6K")             \
    X(graphicEQ5100Hz,          102, GraphicEQBlock,     "5.1K")             \
    X(graphicEQButton,          273, GraphicEQBlock,     "Buttn")            \
    X(preEQEnable,              103, PreEQBlock,         "Enable")           \
    X(preEQType,                104, PreEQBlock,         "Type")             \
    X(preEQLevel,               105, PreEQBlock,         "Level")            \
    X(preEQFrequency,           106, PreEQBlock,         "Freq")             \
    X(preEQQ,                   107, PreEQBlock,         "Q")                \
    X(preEQLowCut,              108, PreEQBlock,         "LowCut")           \
    X(preEQButton,              274, PreEQBlock,         "Button")           \
    X(parametricEQ1Enable,      109, ParametricEQ1Block, "Enable")           \
    X(parametricEQ1Type,        110, ParametricEQ1Block, "Type")             \
    X(parametricEQ1Insert,      111, ParametricEQ1Block, "Insert")           \
    X(parametricEQ1Level,       112, ParametricEQ1Block, "Level")            \
    X(parametricEQ1Frequency,   113, ParametricEQ1Block, "Freq")             \
    X(parametricEQ1Q,           114, ParametricEQ1Block, "Q")                \
    X(parametricEQ1Button,      275, ParametricEQ1Block, "Button")           \
    X(parametricEQ2Enable,      115, ParametricEQ2Block, "Enable")           \
    X(parametricEQ2Type,        116, ParametricEQ2Block, "Type")             \
    X(parametricEQ2Insert,      117, ParametricEQ2Block, "Insert")           \
    X(parametricEQ2Level,       118, ParametricEQ2Block, "Level")            \
    X(parametricEQ2Frequency,   119, ParametricEQ2Block, "Freq")             \
    X(parametricEQ2Q,           120, ParametricEQ2Block, "Q")                \
    X(parametricEQ2Button,      276, ParametricEQ2Block, "Button")           \
    X(parametricEQ3Enable,      121, ParametricEQ3Block, "Enable")           \
    X(parametricEQ3Type,        122, ParametricEQ3Block, "Type")             \
    X(parametricEQ3Insert,      123, ParametricEQ3Block, "Insert")           \
    X(parametricEQ3Level,       124, ParametricEQ3Block, "Level")            \
    X(parametricEQ3Frequency,   125, ParametricEQ3Block, "Freq")             \
    X(parametricEQ3Q,           126, ParametricEQ3Block, "Q")                \
    X(parametricEQ3Button,      277, ParametricEQ3Block, "Button")           \
    X(footswitch1Mode,          127, FootswitchGroup,    "Footswitch 1")     \
    X(footswitch1PresetA,       128, FootswitchGroup,    "FS1 Preset A")     \
    X(footswitch1PresetB,       129, FootswitchGroup,    "FS1 Preset B")     \
    X(footswitch2Mode,          130, FootswitchGroup,    "Footswitch 2")     \
    X(footswitch2PresetA,       131, FootswitchGroup,    "FS2 Preset A")     \
    X(footswitch2PresetB,       132, FootswitchGroup,    "FS2 Preset B")     \
    X(footswitch3Mode,          133, FootswitchGroup,    "Footswitch 3")     \
    X(footswitch3PresetA,       134, FootswitchGroup,    "FS3 Preset A")     \
    X(footswitch3PresetB,       135, FootswitchGroup,    "FS3 Preset B")     \
    X(footswitch4Mode,          319, FootswitchGroup,    "Footswitch 4")     \
    X(footswitch4PresetA,       320, FootswitchGroup,    "FS4 Preset A")     \
    X(footswitch4PresetB,       321, FootswitchGroup,    "FS4 Preset B")     \
    X(footswitch5Mode,          322, FootswitchGroup,    "Footswitch 5")     \
    X(footswitch5PresetA,       323, FootswitchGroup,    "FS5 Preset A")     \
    X(footswitch5PresetB,       324, FootswitchGroup,    "FS5 Preset B")     \
    X(footswitch6Mode,          325, FootswitchGroup,    "Footswitch 6")     \
    X(footswitch6PresetA,       326, FootswitchGroup,    "FS6 Preset A")     \
    X(footswitch6PresetB,       327, FootswitchGroup,    "FS6 Preset B")     \
    X(footswitch7Mode,          328, FootswitchGroup,    "Footswitch 7")     \
    X(footswitch7PresetA,       329, FootswitchGroup,    "FS7 Preset A")     \
    X(footswitch7PresetB,       330, FootswitchGroup,    "FS7 Preset B")     \
    X(footswitch8Mode,          331, FootswitchGroup,    "Footswitch 8")     \
    X(footswitch8PresetA,       332, FootswitchGroup,    "FS8 Preset A")     \
    X(footswitch8PresetB,       333, FootswitchGroup,    "FS8 Preset B")     \
    X(footswitch9Mode,          334, FootswitchGroup,    "Footswitch 9")     \
    X(footswitch9PresetA,       335, FootswitchGroup,    "FS9 Preset A")     \
    X(footswitch9PresetB,       336, FootswitchGroup,    "FS9 Preset B")     \
    X(footswitch0Mode,          337, FootswitchGroup,    "Footswitch 0")     \
    X(footswitch0PresetA,       338, FootswitchGroup,    "FS0 Preset A")     \
    X(footswitch0PresetB,       339, FootswitchGroup,    "FS0 Preset B")     \
    X(footswitchUpMode,         340, FootswitchGroup,    "Footswitch +")     \
    X(footswitchUpPresetA,      341, FootswitchGroup,    "FS+ Preset A")     \
    X(footswitchUpPresetB,      342, FootswitchGroup,    "FS+ Preset B")     \
    X(footswitchDownMode,       343, FootswitchGroup,    "Footswitch -")     \
    X(footswitchDownPresetA,    344, FootswitchGroup,    "FS- Preset A")     \
    X(footswitchDownPresetB,    345, FootswitchGroup,    "FS- Preset B")     \
    X(presetVersion,            281, FootswitchGroup,    "Preset Versn")     \
    X(footswitchFXEnable,        26, FootswitchGroup,    "FS FXEnable")      \
    X(effectInsert,              28, FootswitchGroup,    "Eff Insert")       \
    X(effectMode,                27, FootswitchGroup,    "Eff Mode")         \
    X(effectSpeed,               29, FootswitchGroup,    "Eff Speed")        \
    X(effectSweep,               30, FootswitchGroup,    "Eff Sweep")        \
    X(effectTweakA,              31, FootswitchGroup,    "Eff Tweak A")      \
    X(effectTweakB,              32, FootswitchGroup,    "Eff Tweak B")      \
    X(effectLevel,               33, FootswitchGroup,    "Eff Level")        \
    X(effectWetMix,              34, FootswitchGroup,    "Eff Wet Mix")      \
    X(globalMainLevel,          136, GlobalGroup,        "Main Level")       \
    X(globalAuxLevel,           137, GlobalGroup,        "Aux Level")        \
    X(globalPhonesLevel,        138, GlobalGroup,        "Phones Level")     \
    X(globalMainMode,           139, GlobalGroup,        "Main Mode")        \
    X(globalAuxMode,            140, GlobalGroup,        "Aux Mode")         \
    X(globalLevelAssign,        175, GlobalGroup,        "Level Assign")     \
    X(globalSilenceEnable,      141, GlobalGroup,        "Silenc Enabl")     \
    X(globalTapTempoMode,       142, GlobalGroup,        "TapTmpo Mode")     \
    X(globalBpm,                360, GlobalGroup,        "Global BPM")       \
    X(globalMidiIn,             143, GlobalGroup,        "MIDI In")          \
    X(globalMidiOut,            144, GlobalGroup,        "MIDI Out")         \
    X(globalMidiThru,           145, GlobalGroup,        "MIDI Thru")        \
    X(globalMidiClock,          174, GlobalGroup,        "MIDI Clock")       \
    X(globalPresetIndex,        146, GlobalGroup,        "Preset Index")     \
    X(globalDefaultPreset,      368, GlobalGroup,        "Default Prst")     \
    X(globalTunerSilent,        147, GlobalGroup,        "Tuner Silent")     \
    X(globalTunerReference,     165, GlobalGroup,        "Tuner Ref")        \
    X(globalContrast,           148, GlobalGroup,        "Contrast")         \
    X(unscopedLevel,            149, NoBlock,            "   Level")         \
    X(midiCCWahPedal,           306, MidiCCGroup,        "CC Wah Pedal")     \
    X(midiCCVolumePedal,        307, MidiCCGroup,        "CC Vol Pedal")     \
    X(midiCCExpressionA,        308, MidiCCGroup,        "CC Expresn A")     \
    X(midiCCExpressionB,        309, MidiCCGroup,        "CC Expresn B")     \
    X(midiCCTapTempo,           300, MidiCCGroup,        "CC Tap Tempo")     \
    X(midiCCBypass,             282, MidiCCGroup,        "CC Bypass")        \
    X(midiCCLoop,               283, MidiCCGroup,        "CC Loop")          \
    X(midiCCVolume,             305, MidiCCGroup,        "CC Volume")        \
    X(midiCCWah,                304, MidiCCGroup,        "CC Wah")           \
    X(midiCCBoost,              284, MidiCCGroup,        "CC Boost")         \
    X(midiCCEffect,             285, MidiCCGroup,        "CC Effect")        \
    X(midiCCChorus,             286, MidiCCGroup,        "CC Chorus")        \
    X(midiCCFlanger,            287, MidiCCGroup,        "CC Flanger")       \
    X(midiCCPhaser,             288, MidiCCGroup,        "CC Phaser")        \
    X(midiCCTremolo,            289, MidiCCGroup,        "CC Tremolo")       \
    X(midiCCEcho,               290, MidiCCGroup,        "CC Echo")          \
    X(midiCCReverb,             291, MidiCCGroup,        "CC Reverb")        \
    X(midiCCGate,               292, MidiCCGroup,        "CC Gate")          \
    X(midiCCCompressor,         299, MidiCCGroup,        "CC Compressr")     \
    X(midiCCGraphicEQ,          293, MidiCCGroup,        "CC GraphicEQ")     \
    X(midiCCPreFilter,          294, MidiCCGroup,        "CC PreFilter")     \
    X(midiCCParametricEQ1,      295, MidiCCGroup,        "CC PEQ-1")         \
    X(midiCCParametricEQ2,      296, MidiCCGroup,        "CC PEQ-2")         \
    X(midiCCParametricEQ3,      297, MidiCCGroup,        "CC PEQ-3")         \
    X(midiCCAmp,                298, MidiCCGroup,        "CC Amp")           \
    X(midiCCFootswitch1,        301, MidiCCGroup,        "CC FS1")           \
    X(midiCCFootswitch2,        302, MidiCCGroup,        "CC FS2")           \
    X(midiCCFootswitch3,        303, MidiCCGroup,        "CC FS3")           \
    X(midiCCFootswitch4,        346, MidiCCGroup,        "CC FS4")           \
    X(midiCCFootswitch5,        347, MidiCCGroup,        "CC FS5")           \
    X(midiCCFootswitch6,        348, MidiCCGroup,        "CC FS6")           \
    X(midiCCFootswitch7,        349, MidiCCGroup,        "CC FS7")           \
    X(midiCCFootswitch8,        350, MidiCCGroup,        "CC FS8")           \
    X(midiCCFootswitch9,        351, MidiCCGroup,        "CC FS9")           \
    X(midiCCFootswitch0,        352, MidiCCGroup,        "CC FS0")           \
    X(midiCCFootswitchUp,       353, MidiCCGroup,        "CC FS+")           \
    X(midiCCFootswitchDown,     354, MidiCCGroup,        "CC FS-")           \
    X(midiCCPitchShifter,       397, MidiCCGroup,        "CC Pitchshifter")  \
    X(pitchShifterEnable,       171, PitchShifterBlock,  "Enable")           \
    X(pitchShifterInsert,       376, PitchShifterBlock,  "Insert")           \
    X(pitchShifterMode,         374, PitchShifterBlock,  "Mode")             \
    X(pitchShifterLevel,        173, PitchShifterBlock,  "Level")            \
    X(pitchShifterShift1,       378, PitchShifterBlock,  "Shift 1")          \
    X(pitchShifterShift2,       379, PitchShifterBlock,  "Shift 2")          \
    X(pitchShifterTune1,        380, PitchShifterBlock,  "Tune 1")           \
    X(pitchShifterTune2,        381, PitchShifterBlock,  "Tune 2")           \
    X(pitchShifterPedal,        382, PitchShifterBlock,  "Pedal")            \
    X(pitchShifterHeel,         383, PitchShifterBlock,  "Heel")             \
    X(pitchShifterToe,          384, PitchShifterBlock,  "Toe")              \
    X(pitchShifterKey,          385, PitchShifterBlock,  "Key")              \
    X(pitchShifterScale,        386, PitchShifterBlock,  "Scale")            \
    X(pitchShifterInterval1,    387, PitchShifterBlock,  "Interval 1")       \
    X(pitchShifterInterval2,    388, PitchShifterBlock,  "Interval 2")       \
    X(pitchShifterMix1,         389, PitchShifterBlock,  "Mix 1")            \
    X(pitchShifterMix2,         390, PitchShifterBlock,  "Mix 2")            \
    X(pitchShifterPan1,         391, PitchShifterBlock,  "Pan 1")            \
    X(pitchShifterPan2,         392, PitchShifterBlock,  "Pan 2")            \
    X(pitchShifterDry,          393, PitchShifterBlock,  "Dry")              \
    X(pitchShifterPitchDetect,  394, PitchShifterBlock,  "Pitchdet")         \
    X(pitchShifterButton,       377, PitchShifterBlock,  "Button")

// clang-format on

namespace Velorix::ParameterId
{
#define VELORIX_DECLARE_PARAMETER_ID(name, id, block, catalogueName) constexpr int32_t name = id;
VELORIX_PARAMETER_IDS(VELORIX_DECLARE_PARAMETER_ID)
#undef VELORIX_DECLARE_PARAMETER_ID
} // namespace Velorix::ParameterId
