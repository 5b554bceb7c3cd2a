// The AIFF reader on any file: a failure code, or the frames the file holds
// and the converter can use, at a supported rate.
#include "AiffReader.h"
#include "ImpulseReaderCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Velorix::Fuzz::InputFile file(".aif");
    Velorix::ImpulseAudio audio;
    const int code = Velorix::readAiffFile(file.write(data, size), audio);
    Velorix::Fuzz::checkImpulseRead(code, audio, size);
    return 0;
}
