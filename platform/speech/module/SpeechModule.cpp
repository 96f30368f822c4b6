// The voices as a module of their own, loaded by the program with the first text it speaks.
#include "platform/speech/SpeechVoices.h"

extern "C" __attribute__((visibility("default"))) sumire::SpeechEngine* sumire_create_speech_engine()
{
    return new sumire::SpeechVoices;
}
