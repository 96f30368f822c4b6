// The SDL2 sound player as a module of its own, loaded by the program with its first sound.
#include "platform/sdl/SdlSoundPlayer.h"

extern "C" __attribute__((visibility("default"))) sumire::SoundPlayer* sumire_create_sound_player()
{
    return new sumire::SdlSoundPlayer;
}
