// SDL_mixer's functions as the engine and its tests call them, forwarded to
// the library opened on first use (see engine/core/LateLibrary.h). A function
// not listed here fails the link: add it below in the same way.
#include <SDL_mixer.h>

#include "engine/core/LateLibrary.h"

#define MIXER(name) LATE_FUNCTION(engine::MixerLibrary(), name)

extern "C" {

int Mix_Init(int flags) { return MIXER(Mix_Init)(flags); }
void Mix_Quit(void) { MIXER(Mix_Quit)(); }
int Mix_OpenAudio(int frequency, Uint16 format, int channels, int chunksize) {
    return MIXER(Mix_OpenAudio)(frequency, format, channels, chunksize);
}
void Mix_CloseAudio(void) { MIXER(Mix_CloseAudio)(); }
int Mix_QuerySpec(int* frequency, Uint16* format, int* channels) {
    return MIXER(Mix_QuerySpec)(frequency, format, channels);
}
int Mix_AllocateChannels(int numchans) { return MIXER(Mix_AllocateChannels)(numchans); }

Mix_Chunk* Mix_LoadWAV_RW(SDL_RWops* src, int freesrc) { return MIXER(Mix_LoadWAV_RW)(src, freesrc); }
Mix_Chunk* Mix_LoadWAV(const char* file) { return MIXER(Mix_LoadWAV)(file); }
void Mix_FreeChunk(Mix_Chunk* chunk) { MIXER(Mix_FreeChunk)(chunk); }

int Mix_PlayChannel(int channel, Mix_Chunk* chunk, int loops) { return MIXER(Mix_PlayChannel)(channel, chunk, loops); }
int Mix_HaltChannel(int channel) { return MIXER(Mix_HaltChannel)(channel); }
void Mix_Pause(int channel) { MIXER(Mix_Pause)(channel); }
void Mix_Resume(int channel) { MIXER(Mix_Resume)(channel); }
int Mix_Paused(int channel) { return MIXER(Mix_Paused)(channel); }
int Mix_Playing(int channel) { return MIXER(Mix_Playing)(channel); }
int Mix_Volume(int channel, int volume) { return MIXER(Mix_Volume)(channel, volume); }

}  // extern "C"
