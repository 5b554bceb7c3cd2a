/*
 * Gives each piece of artwork a fixed number, running from 1 to 59 without gaps. An image with an
 * Off and an On look takes two neighbouring ids, Off first, so On is Off plus one. The values are
 * written out, not counted, so an id put in the middle means renumbering those after it.
 */
#pragma once

namespace Velorix
{
// The image ids of the artwork by what they show (see ImageRegistry for the
// pack names).
namespace ImageId
{
// The backgrounds follow the page order of the keyboard shortcuts: Edit, Footswitches, MIDI CC,
// Cabinets, Global, Backup.
constexpr int editBackground = 1;
constexpr int footswitchBackground = 2;
constexpr int midiCCBackground = 3;
constexpr int cabinetsBackground = 4;
constexpr int globalBackground = 5;
constexpr int backupBackground = 6;
constexpr int browserLineSeparationBar = 7;
constexpr int browserSelectedBar = 8;
constexpr int mainDialFilm = 9;
constexpr int effectDialFilm = 10;
// The tabs keep that page order in steps of two: page n, counted from 0, has its Off id at 11 +
// 2n, so Cabinets, page 3, has 17 and 18.
constexpr int editTabOff = 11;
constexpr int editTabOn = 12;
constexpr int footswitchTabOff = 13;
constexpr int footswitchTabOn = 14;
constexpr int midiCCTabOff = 15;
constexpr int midiCCTabOn = 16;
constexpr int cabinetsTabOff = 17;
constexpr int cabinetsTabOn = 18;
constexpr int globalTabOff = 19;
constexpr int globalTabOn = 20;
constexpr int backupTabOff = 21;
constexpr int backupTabOn = 22;
constexpr int fileOff = 23;
constexpr int fileOn = 24;
constexpr int closeOff = 25;
constexpr int closeOn = 26;
constexpr int maximiseOff = 27;
constexpr int maximiseOn = 28;
constexpr int minimiseOff = 29;
constexpr int minimiseOn = 30;
constexpr int saveAsOff = 31;
constexpr int saveAsOn = 32;
constexpr int chainDarkGreyBlock = 33;
constexpr int chainLightGreyBlock = 34;
constexpr int readoutBox = 35;
constexpr int readoutArrowLeftOff = 36;
constexpr int readoutArrowLeftOn = 37;
constexpr int readoutArrowRightOff = 38;
constexpr int readoutArrowRightOn = 39;
constexpr int readoutBoxShort = 40;
// Three states here instead of an Off and On pair.
constexpr int footswitchNotAssigned = 41;
constexpr int footswitchAssigned = 42;
constexpr int footswitchInverted = 43;
constexpr int minusOff = 44;
constexpr int minusOn = 45;
constexpr int plusOff = 46;
constexpr int plusOn = 47;
constexpr int loadUserCabinetOff = 48;
constexpr int loadUserCabinetOn = 49;
// Not to be confused with the Backup page's tab, which has ids 21 and 22.
constexpr int backupOff = 50;
constexpr int backupOn = 51;
constexpr int restoreOff = 52;
constexpr int restoreOn = 53;
constexpr int presetArrowLeftOff = 54;
constexpr int presetArrowLeftOn = 55;
constexpr int presetArrowRightOff = 56;
constexpr int presetArrowRightOn = 57;
// The save images registered a second time for the preset manager button.
constexpr int managerButtonOff = 58;
constexpr int managerButtonOn = 59;
} // namespace ImageId
} // namespace Velorix
