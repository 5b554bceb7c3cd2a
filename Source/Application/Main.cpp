/*
 * Hands the application class to JUCE, whose macro supplies the entry point.
 */
#include "VelorixApplication.h"

START_JUCE_APPLICATION(Velorix::VelorixApplication)
